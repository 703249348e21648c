// Coordinate conversion between the window, SDL and the engine's screen, and
// the outline of filled images.
#include <gtest/gtest.h>

#include "app/Coords.h"
#include "app/Renderer.h"
#include "engine/ui/image.h"

namespace {

using engine::Vec2;

struct WindowPoint {
    Vec2 window, windowSize, expected;
};

TEST(Coords, WindowPointsLandOnTheLetterboxedScreen) {
    const Vec2 logical{720, 1280};
    const WindowPoint cases[] = {
        {{0, 0}, {720, 1280}, {0, 1280}},     // top-left is the screen's top
        {{720, 1280}, {720, 1280}, {720, 0}}, // bottom-right is the origin's row
        {{360, 640}, {360, 640}, {720, 0}},   // half-size window scales by two
        {{180, 320}, {360, 640}, {360, 640}},
        {{500, 640}, {1000, 1280}, {360, 640}}, // wide window: bars left and right
        {{140, 0}, {1000, 1280}, {0, 1280}},    // the screen starts after the 140 px bar
        {{0, 0}, {1000, 1280}, {-140, 1280}},   // on the bar: outside the screen
        {{360, 160}, {720, 1600}, {360, 1280}}, // tall window: bars above and below
    };
    for (const auto& c : cases) {
        const Vec2 got = app::windowToScreen(c.window, c.windowSize, logical);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.window.x << "," << c.window.y;
    }
}

TEST(Coords, RectanglesFlipAroundTheScreenHeight) {
    const app::SdlRectF r = app::toSdlRect({10, 20, 30, 40}, 1280);
    EXPECT_FLOAT_EQ(r.x, 10);
    EXPECT_FLOAT_EQ(r.y, 1280 - 60); // the engine rect's top edge is SDL's y
    EXPECT_FLOAT_EQ(r.w, 30);
    EXPECT_FLOAT_EQ(r.h, 40);
}

TEST(Coords, RotatedQuadMapsFractionsThroughItsCorners) {
    // A 100 x 50 rectangle turned a quarter counter-clockwise about the origin.
    const app::Quad q{{Vec2{0, 0}, Vec2{-50, 0}, Vec2{-50, 100}, Vec2{0, 100}}};
    EXPECT_FLOAT_EQ(q.width(), 100);
    EXPECT_FLOAT_EQ(q.height(), 50);
    const Vec2 p = q.at(1, 1);
    EXPECT_FLOAT_EQ(p.x, -50);
    EXPECT_FLOAT_EQ(p.y, 100);
}

TEST(PixelScale, RoundsToQuartersWithinLimits) {
    EXPECT_FLOAT_EQ(app::pixelScaleFor({720, 1280}, {720, 1280}), 1.0f);
    EXPECT_FLOAT_EQ(app::pixelScaleFor({1440, 2560}, {720, 1280}), 2.0f);
    EXPECT_FLOAT_EQ(app::pixelScaleFor({1000, 1280}, {720, 1280}), 1.0f); // height decides
    EXPECT_FLOAT_EQ(app::pixelScaleFor({10, 10}, {720, 1280}), 0.25f);
    EXPECT_FLOAT_EQ(app::pixelScaleFor({0, 0}, {0, 0}), 1.0f);
}

using Method = engine::Image::FillMethod;

TEST(FillShape, EmptyAndFullAmounts) {
    for (int method = 0; method < 3; ++method) {
        EXPECT_TRUE(app::fillShape(method, 0, true, 0).empty());
        EXPECT_TRUE(app::fillShape(method, 0, true, -1).empty());
        EXPECT_EQ(app::fillShape(method, 0, true, 1).size(), 4u);
    }
}

TEST(FillShape, LinearFillsStartAtTheirOrigin) {
    const auto left = app::fillShape(static_cast<int>(Method::Horizontal), engine::Image::Left, true, 0.3f);
    const auto right = app::fillShape(static_cast<int>(Method::Horizontal), engine::Image::Right, true, 0.3f);
    const auto top = app::fillShape(static_cast<int>(Method::Vertical), engine::Image::Top, true, 0.25f);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_FLOAT_EQ(left[0].x, 0.0f);
    EXPECT_FLOAT_EQ(left[1].x, 0.3f);
    EXPECT_FLOAT_EQ(right[0].x, 0.7f);
    EXPECT_FLOAT_EQ(right[1].x, 1.0f);
    EXPECT_FLOAT_EQ(top[0].y, 0.75f);
    EXPECT_FLOAT_EQ(top[2].y, 1.0f);
}

TEST(FillShape, RadialSweepsFromItsOriginInTheChosenDirection) {
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        Vec2 start, end;
        std::size_t points;
    };
    const Case cases[] = {
        // From the bottom, a quarter clockwise ends on the left edge.
        {engine::Image::RadialBottom, true, 0.25f, {0.5f, 0}, {0, 0.5f}, 4},
        {engine::Image::RadialBottom, false, 0.25f, {0.5f, 0}, {1, 0.5f}, 4},
        {engine::Image::RadialTop, true, 0.5f, {0.5f, 1}, {0.5f, 0}, 5},
        {engine::Image::RadialRight, false, 0.125f, {1, 0.5f}, {1, 1}, 3},
    };
    for (const auto& c : cases) {
        const auto fan = app::fillShape(static_cast<int>(Method::Radial360), c.origin, c.clockwise, c.amount);
        ASSERT_GE(fan.size(), 3u);
        EXPECT_FLOAT_EQ(fan[0].x, 0.5f); // the fan's hub is the centre
        EXPECT_FLOAT_EQ(fan[0].y, 0.5f);
        EXPECT_NEAR(fan[1].x, c.start.x, 1e-5);
        EXPECT_NEAR(fan[1].y, c.start.y, 1e-5);
        EXPECT_NEAR(fan.back().x, c.end.x, 1e-5);
        EXPECT_NEAR(fan.back().y, c.end.y, 1e-5);
        // Every corner passed on the way is part of the outline.
        EXPECT_EQ(fan.size(), c.points) << "origin " << c.origin << " amount " << c.amount;
    }
}

} // namespace
