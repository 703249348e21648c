// The background tune made a block at a time sounds like the whole loop made
// at once: whatever the blocks' sizes, across the loop's end and after a
// restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/Synth.h"

namespace {

constexpr int kRate = 8000; // the same tune; fewer samples to compare

// The largest difference, sample by sample, between `got` and the whole loop
// starting at `offset`.
int largestDifference(const std::vector<std::int16_t>& got, const std::vector<std::int16_t>& loop, std::size_t offset) {
    int worst = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        worst = std::max(worst, std::abs(got[i] - loop[(offset + i) % loop.size()]));
    return worst;
}

TEST(MusicStream, BlocksOfAnySizeGiveTheWholeLoopAndGoRoundItsEnd) {
    const std::vector<std::int16_t> whole = app::synthesizeClip(app::kMusicClip, kRate);
    app::MusicStream stream(kRate);
    ASSERT_EQ(stream.loopLength(), whole.size());
    ASSERT_GT(*std::max_element(whole.begin(), whole.end()), 3000) << "the tune is not silent";

    // Odd block sizes, so that blocks begin in the middle of notes, the
    // phasor's 1,024-sample steps and the loop's end; one and a half loops.
    const std::size_t sizes[] = {1, 511, 1024, 3, 4097, 10000, 777};
    std::vector<std::int16_t> got;
    for (std::size_t k = 0; got.size() < whole.size() * 3 / 2; ++k) {
        std::vector<std::int16_t> block(sizes[k % std::size(sizes)]);
        stream.generate(block.data(), block.size());
        got.insert(got.end(), block.begin(), block.end());
    }
    // The same sums in float, started afresh at a block's first sample: at
    // most a rounding step apart in 16 bits. Notes of the last bar ring on
    // past the loop's end (hundreds of steps loud), so a seam that dropped
    // them shows here too.
    EXPECT_LE(largestDifference(got, whole, 0), 2);

    stream.restart();
    EXPECT_EQ(stream.position(), 0u);
    std::vector<std::int16_t> again(4000);
    stream.generate(again.data(), again.size());
    EXPECT_LE(largestDifference(again, whole, 0), 2);
}

} // namespace
