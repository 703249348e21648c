#pragma once
// Renders the engine's current UI into a PNG file without a display: a
// software renderer on an in-memory surface of the engine's screen size.
#include <string>

#include "engine/engine.h"
#include "engine/math.h"

namespace app {

// Draws what the engine would show now and writes it to `path`. Returns false
// and, when `error` is given, a sentence naming the problem (missing font,
// unwritable file) instead of throwing.
bool renderToPng(engine::Engine& engine, const std::string& path, std::string* error);
// The same as a window of `windowSize` pixels shows it: the screen scaled to
// fit, with bars beside or above it, art and text painted at that scale.
bool renderToPng(engine::Engine& engine, const std::string& path, std::string* error, engine::Vec2 windowSize);

} // namespace app
