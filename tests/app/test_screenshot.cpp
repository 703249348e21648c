// The offscreen renderer draws the engine's UI where the engine says it is:
// y up in the engine, y down in the picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "app/Screenshot.h"
#include "engine/ui/ui.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Tests build their scene under one shared canvas and then sample the picture through pixelAt. The
// first successful sample fixes the picture, so the whole scene must be in place before it.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas_ = &engine_.createObject("Canvas");
        canvas_->addComponent<RectTransform>();
        canvas_->addComponent<Canvas>();
    }

    // Takes the rectangle in engine coordinates, with x and y as its lower-left corner: anchors
    // and pivot all sit at (0, 0). With both anchors at one point, sizeDelta is the full size.
    Image& box(const char* name, Rect screen, Color colour) {
        SceneObject& o = engine_.createObject(name, canvas_);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.sizeDelta = {screen.width, screen.height};
        rt.setAnchoredPosition({screen.x, screen.y});
        auto& image = o.addComponent<Image>();
        image.color = colour;
        return image;
    }

    // Renders and returns the pixel at (x, y) of the picture (top-left origin).
    SDL_Color pixelAt(int x, int y) {
        // Renders once per test and keeps the decoded picture, so later samples are cheap but
        // don't see later changes to the scene. If loading fails, surface_ stays null and the next
        // call tries again.
        if (!surface_) {
            engine_.frame(1.0f / 60);
            std::string error;
            EXPECT_TRUE(app::renderToPng(engine_, path_.string(), &error)) << error;
            SDL_Surface* loaded = IMG_Load(path_.string().c_str());
            if (!loaded) {
                ADD_FAILURE() << "cannot read back " << path_ << ": " << IMG_GetError();
                return {};
            }
            // RGBA32 puts the bytes in memory as red, green, blue, alpha on any byte order, which
            // the indexing of p below relies on.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
        // A point outside the picture gives an all-zero colour, alpha included.
        if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
        // Rows are pitch bytes apart, which can be more than width * 4.
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    void TearDown() override {
        if (surface_) SDL_FreeSurface(surface_);
    }

    // The height of 1280 is what the tests subtract from to turn an engine y into a picture row.
    Engine engine_{EngineOptions{{720, 1280}, 1}};
    SceneObject* canvas_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    // The picture goes into a private folder per test: the suites run in
    // parallel and may run more than once.
    testsupport::TempDir dir_{"zandri-screenshot"};
    // Must stay declared after dir_, since members are initialised in declaration order and this
    // one reads dir_.
    std::filesystem::path path_ = dir_.path() / "screenshot.png";
};

bool isRed(SDL_Color c) { return c.r > 200 && c.g < 40 && c.b < 40; }

TEST_F(ScreenshotTest, LowerLeftOfTheEngineIsLowerLeftOfThePicture) {
    box("Red", {0, 0, 200, 200}, Color::rgb(255, 0, 0));
    // The box covers picture rows 1080 to 1279, so row 1180 is inside it. Row 100 would be red
    // instead if y were not flipped.
    EXPECT_TRUE(isRed(pixelAt(100, 1180)));
    EXPECT_FALSE(isRed(pixelAt(100, 100)));
    EXPECT_EQ(pixelAt(100, 100).a, 255); // the picture is opaque
}

TEST_F(ScreenshotTest, LaterSiblingsDrawAboveAndGroupsFade) {
    box("Under", {100, 100, 200, 200}, Color::rgb(255, 0, 0));
    box("Over", {200, 100, 200, 200}, Color::rgb(0, 0, 255));
    Image& faded = box("Faded", {500, 100, 200, 200}, Color::rgb(255, 255, 255));
    faded.gameObject().addComponent<CanvasGroup>().alpha = 0.0f;
    // Under spans x 100 to 300 and Over 200 to 400, so x = 250 lies in both; engine y = 200 is the
    // middle of each.
    const SDL_Color overlap = pixelAt(250, 1280 - 200);
    EXPECT_GT(overlap.b, 200);
    EXPECT_LT(overlap.r, 40);
    EXPECT_LT(pixelAt(600, 1280 - 200).r, 60); // fully faded: only the backdrop
}

TEST_F(ScreenshotTest, HorizontalFillShowsOnlyTheFilledPart) {
    Image& bar = box("Bar", {100, 600, 400, 40}, Color::rgb(255, 0, 0));
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillOrigin = Image::Left;
    bar.setFillAmount(0.5f);
    // The bar runs from x = 100 to 500, and half of it filled from the left ends at 300: 200 is
    // inside the fill, 400 beyond it.
    EXPECT_TRUE(isRed(pixelAt(200, 1280 - 620)));
    EXPECT_FALSE(isRed(pixelAt(400, 1280 - 620)));
}

TEST_F(ScreenshotTest, MasksClipTheirChildren) {
    Image& frame = box("Frame", {100, 100, 100, 100}, Color::rgb(0, 0, 0));
    frame.gameObject().addComponent<Mask>();
    SceneObject& child = engine_.createObject("Wide", &frame.gameObject());
    auto& rt = child.addComponent<RectTransform>();
    rt.setAnchorsStretch();
    rt.sizeDelta = {400, 0}; // 200 px wider than the mask on each side
    child.addComponent<Image>().color = Color::rgb(255, 0, 0);
    EXPECT_TRUE(isRed(pixelAt(150, 1280 - 150)));
    // The child reaches x = 400, but the mask ends at 200, so only clipping keeps 250 from being
    // red.
    EXPECT_FALSE(isRed(pixelAt(250, 1280 - 150)));
}

TEST_F(ScreenshotTest, TextIsDrawnInsideItsRectangle) {
    SceneObject& o = engine_.createObject("Label", canvas_);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {300, 100};
    rt.setAnchoredPosition({0, 0});
    auto& text = o.addComponent<Text>();
    text.text = "WW";
    text.fontSize = 60;
    text.alignment = Alignment::MiddleCenter;
    int inside = 0, outside = 0;
    // Samples every second pixel of the label's 300 x 100 rectangle, 7,500 points in all, and
    // counts the bright ones.
    for (int y = 1280 - 100; y < 1280; y += 2)
        for (int x = 0; x < 300; x += 2) inside += pixelAt(x, y).r > 128;
    // Stops 10 rows above the label's top edge and samples every eighth pixel across the full
    // width.
    for (int y = 0; y < 1280 - 110; y += 8)
        for (int x = 0; x < 720; x += 8) outside += pixelAt(x, y).r > 128;
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST(Screenshot, UnwritablePathIsAnErrorNotACrash) {
    Engine engine;
    std::string error;
    // The folder is absent, so the file can't be created; the message has to name the path.
    EXPECT_FALSE(app::renderToPng(engine, "/nonexistent-folder/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

} // namespace
