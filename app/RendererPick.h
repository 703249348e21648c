#pragma once
// Chooses and creates the SDL renderer of the window (--renderer). With a
// real GPU the accelerated renderer suits best; where the GL driver is a
// rasterizer that runs on the CPU (no GPU, a virtual display), SDL's own
// software renderer starts several times faster and takes a fraction of the
// memory, so `auto` takes it there.
#include <string>
#include <string_view>

#include "app/AppHost.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {
class Log;
}

namespace app {

// True for the GL renderer text (GL_RENDERER) of a rasterizer that runs on
// the CPU: "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "SwiftShader", ...
bool isSoftwareRasterizer(std::string_view glRenderer);

// Creates the window's renderer as `choice` asks, logging which one it is
// and why; nullptr (SDL's error set) when none can be made. A GPU renderer
// that cannot be made falls back to the software one.
SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererChoice choice, engine::Log& log);

} // namespace app
