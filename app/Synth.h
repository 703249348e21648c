#pragma once
// The game's sounds, synthesised by the program: short tones for the event
// sounds, a ticking loop for the turn timer and a soft background tune that
// loops without a seam. Every clip is mono, signed 16-bit. The tune is not
// kept whole: MusicStream makes it as it plays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Clip names of the short sounds the scenes use, made whole before they play.
inline constexpr const char* kClipNames[] = {"tap",       "chips",       "timer",     "pack",
                                             "call",      "your_turn",   "you_win",   "other_win",
                                             "pro_limit", "card_landed", "line_score"};
// The background tune's clip name; it is streamed (MusicStream).
inline constexpr const char* kMusicClip = "music";

// The samples of a named clip at `sampleRate`; empty for an unknown name.
// "music" gives the whole loop at once (what MusicStream plays, for checks).
std::vector<std::int16_t> synthesizeClip(const std::string& name, int sampleRate);

// The background tune made a block at a time, as a sound device asks for it:
// the same loop as synthesizeClip("music") without holding its 16 seconds of
// samples. Only the notes sounding in a block are worked out for it, each
// from its own start, so blocks of any size join without a seam, and so do
// the loop's end and start.
class MusicStream {
public:
    explicit MusicStream(int sampleRate);

    // Writes the next `count` samples of the loop, going round at its end.
    void generate(std::int16_t* out, std::size_t count);
    // Back to the start of the loop.
    void restart() { position_ = 0; }
    std::size_t position() const { return position_; }
    // Samples in one pass of the loop.
    std::size_t loopLength() const { return length_; }

private:
    struct Note {
        std::size_t first = 0; // sample where it starts, within the loop
        std::size_t count = 0; // samples it lasts (it may run past the loop's end)
        float length = 0;      // seconds, for the fade at its end
        float freq = 0, gain = 0, decay = 0, attack = 0, octave = 0;
    };
    void mixNote(const Note& note, std::size_t from, std::size_t to, std::size_t into);

    int rate_;
    std::size_t length_ = 1;
    std::size_t position_ = 0;
    std::vector<Note> notes_;
    std::vector<float> block_; // the block being mixed, reused
};

} // namespace app
