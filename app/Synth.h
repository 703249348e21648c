#pragma once
// The game's sounds, synthesised by the program: short tones for the event
// sounds, a ticking loop for the turn timer and a soft background tune that
// loops without a seam. Every clip is mono, signed 16-bit.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Clip names the scenes use, the short ones first (they are made first).
inline constexpr const char* kClipNames[] = {"tap",       "chips",       "timer",      "pack",
                                             "call",      "your_turn",   "you_win",    "other_win",
                                             "pro_limit", "card_landed", "line_score", "music"};

// The samples of a named clip at `sampleRate`; empty for an unknown name.
std::vector<std::int16_t> synthesizeClip(const std::string& name, int sampleRate);

} // namespace app
