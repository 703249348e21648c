// The match screen painted as windows of other sizes show it (narrow,
// landscape, tiny): the seats' names stay inside their own rectangles, so a
// name never wraps into the score beneath it, whatever the scale rounds to.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Coords.h"
#include "app/Screenshot.h"
#include "engine/headless_runner.h"
#include "engine/ui/ui.h"
#include "game/match/ZandriManager.h"
#include "game/shell/ProcessState.h"
#include "game/shell/TitleScreen.h"
#include "scenes/MatchScene.h"
#include "scenes/SceneCatalog.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Owns its surface and frees it when it goes out of scope, so it is filled and passed by
// reference, not copied.
struct Picture {
    SDL_Surface* surface = nullptr;
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    // Reads a pixel as one 32-bit value, which relies on the four-byte format that render converts
    // to. The coordinates aren't checked.
    Uint32 at(int x, int y) const {
        return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                                                x * 4);
    }
};

// Paints the engine's current state to a PNG for the given window size and reads it back into out.
// On any failure it returns false and leaves out without a surface.
bool render(Engine& engine, const std::filesystem::path& path, Vec2 window, Picture& out) {
    std::string error;
    if (!app::renderToPng(engine, path.string(), &error, window)) {
        ADD_FAILURE() << error;
        return false;
    }
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return false;
    // A loaded PNG may have another pixel layout, so both pictures are brought to one format
    // before they are compared.
    out.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return out.surface != nullptr;
}

struct WindowCase {
    const char* title;
    Vec2 window;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.title; }

class MatchInWindows : public ::testing::TestWithParam<WindowCase> {
protected:
    // The static settings must be in place before the scene loads. The scene then runs for one
    // second before a test reads its panels.
    MatchInWindows() {
        TitleScreen::NoOfPlayers = 4;
        TitleScreen::ISAION = false;
        scenes::registerGameScenes(engine_);
        runner_.loadScene(scenes::kMatchSceneIndex);
        runner_.runFor(1.0f);
    }
    // The settings and the manager are static and would carry over into the next window's test.
    // This body runs while the engine still exists.
    ~MatchInWindows() override { Zandri::ResetProcessState(); }

    // Declared before the runner, which holds on to it: members are built in this order and
    // destroyed in reverse.
    Engine engine_{EngineOptions{{720, 1280}, 3}};
    HeadlessRunner runner_{engine_};
    testsupport::TempDir dir_{"zandri-match-windows"};
};

TEST_P(MatchInWindows, SeatNamesStayInsideTheirRectangles) {
    const WindowCase& c = GetParam();
    std::vector<Text*> names;
    for (const auto& panel : Zandri::ZandriManager::Instance->UIPlayer) names.push_back(panel->txtPlayerName.get());
    names.push_back(Zandri::ZandriManager::Instance->CurrentPlayerUI->txtPlayerName.get());
    std::vector<Rect> boxes;
    for (Text* name : names) {
        ASSERT_NE(name, nullptr);
        // An empty name would draw nothing and leave its rectangle untested.
        ASSERT_FALSE(name->text.empty());
        boxes.push_back(name->rectTransform().screenRect());
    }

    // The names are the only difference between the two pictures.
    Picture with, without;
    ASSERT_TRUE(render(engine_, dir_.path() / "with.png", c.window, with));
    for (Text* name : names) name->text.clear();
    ASSERT_TRUE(render(engine_, dir_.path() / "without.png", c.window, without));

    const app::Letterbox box = app::letterboxFor(c.window, engine_.screenSize());
    // Measured in screen units, so it grows as the window shrinks: at 180 x 320 the scale is 0.25
    // and the slack 1.5 / 0.25 + 1 = 7, at 1440 x 2560 it is 1.75.
    const float slack = 1.5f / box.scale + 1; // a pixel of smoothing either side
    int changed = 0, outside = 0;
    for (int y = 0; y < with.surface->h; ++y)
        for (int x = 0; x < with.surface->w; ++x) {
            if (with.at(x, y) == without.at(x, y)) continue;
            ++changed;
            const float sx = (static_cast<float>(x) + 0.5f - box.offset.x) / box.scale;
            // Picture rows count down from the top while screen y counts up, hence the
            // subtraction. In the 180 x 320 window row 0 has its centre at 0.5, which maps to 1280
            // - 0.5 / 0.25 = 1278.
            const float sy = engine_.screenSize().y - (static_cast<float>(y) + 0.5f - box.offset.y) / box.scale;
            bool inside = false;
            // Lying in any one of the rectangles is enough; a pixel isn't traced to the name that
            // drew it.
            for (const Rect& r : boxes)
                inside |= sx >= r.x - slack && sx <= r.x + r.width + slack && sy >= r.y - slack &&
                          sy <= r.y + r.height + slack;
            outside += !inside;
        }
    // Without this, two identical pictures would pass the next check with nothing compared.
    EXPECT_GT(changed, 0) << "the names were drawn";
    EXPECT_EQ(outside, 0) << "pixels of a name outside its rectangle";
}

INSTANTIATE_TEST_SUITE_P(Windows, MatchInWindows,
                         ::testing::Values(WindowCase{"as_designed", {720, 1280}}, WindowCase{"narrow", {300, 1000}},
                                           WindowCase{"landscape", {1280, 720}}, WindowCase{"tiny", {180, 320}},
                                           WindowCase{"large", {1440, 2560}}),
                         [](const auto& param) { return std::string(param.param.title); });

} // namespace
