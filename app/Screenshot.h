#pragma once
// Renders the engine's current UI into a PNG file without a display: a
// software renderer on an in-memory surface of the engine's screen size.
#include <string>

#include "engine/engine.h"

namespace app {

// Draws what the engine would show now and writes it to `path`. Returns false
// and, when `error` is given, a sentence naming the problem (missing font,
// unwritable file) instead of throwing.
bool renderToPng(engine::Engine& engine, const std::string& path, std::string* error);

} // namespace app
