// Pictures painted small (the felt, plain full-screen fills) and stretched
// with filtering, as the renderer draws them, look like the same pictures
// painted at full size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/Art.h"
#include "app/Fonts.h"

namespace {

// The largest difference in any channel between two pictures of one size.
int largestDifference(SDL_Surface& a, SDL_Surface& b) {
    int worst = 0;
    for (int y = 0; y < a.h; ++y) {
        const auto* pa = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* pb = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < a.w * 4; ++x) worst = std::max(worst, std::abs(pa[x] - pb[x]));
    }
    return worst;
}

TEST(ArtDetail, SmallPaintingsStretchedLookLikeFullOnes) {
    app::Fonts fonts;
    struct Case {
        const char* name;
        bool fullScreen;
        int tolerance;
    };
    for (const Case& c : {Case{"ui_table_background", true, 2}, Case{"ui_dim", true, 0}, Case{"", true, 0}}) {
        const float detail = app::artDetail(c.name, c.fullScreen);
        EXPECT_LT(detail, 1.0f) << c.name;
        const int w = 720, h = 1280;
        app::SurfacePtr full = app::paintArt(c.name, w, h, 1.0f, c.fullScreen, fonts);
        app::SurfacePtr small = app::paintArt(c.name, std::max(1, static_cast<int>(w * detail)),
                                              std::max(1, static_cast<int>(h * detail)), detail, c.fullScreen, fonts);
        app::SurfacePtr stretched = app::makeSurface(w, h);
        ASSERT_TRUE(full && small && stretched);
        ASSERT_EQ(SDL_SoftStretchLinear(small.get(), nullptr, stretched.get(), nullptr), 0) << SDL_GetError();
        EXPECT_LE(largestDifference(*full, *stretched), c.tolerance) << c.name;
    }
    // Pictures with edges and text are painted at their full size.
    for (const char* name : {"card_A_Heart", "card_back", "ui_button_green", "ui_cell", "ui_panel"})
        EXPECT_EQ(app::artDetail(name, false), 1.0f) << name;
    EXPECT_EQ(app::artDetail("ui_button_green", true), 1.0f) << "a full-width button keeps its edges";
}

} // namespace
