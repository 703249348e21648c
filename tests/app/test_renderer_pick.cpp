/*
 * Runs a table of OpenGL renderer strings through app::isSoftwareRasterizer and compares each
 * answer with the expected one.
 */
#include <gtest/gtest.h>

#include "app/RendererPick.h"

namespace {

TEST(RendererPick, TellsCpuRasterizersFromGpus) {
    // Both llvmpipe and the radeonsi GPU row contain "LLVM", and "Mesa" appears on both sides, so
    // neither word alone can decide.
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(app::isSoftwareRasterizer(c.glRenderer), c.software) << c.glRenderer;
}

} // namespace
