#pragma once
// The game's sounds, synthesised at start-up: short tones for the event
// sounds, a ticking loop for the turn timer and a soft background tune that
// loops without a seam. Samples are interleaved signed 16-bit stereo.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Clip names the scenes use.
inline constexpr const char* kClipNames[] = {"tap",       "chips",     "timer",     "pack",
                                             "call",      "your_turn", "you_win",   "other_win",
                                             "pro_limit", "music",     "card_landed", "line_score"};

// The samples of a named clip at `sampleRate`; empty for an unknown name.
std::vector<std::int16_t> synthesizeClip(const std::string& name, int sampleRate);

} // namespace app
