#pragma once
// What every mode of the desktop program shares: the command-line options and
// the host that builds the engine with its desktop services (preference store
// in the data folder, device, resources, game configuration) and registers
// the game's scenes. The window loop, the screenshot mode and the driver all
// run the game through one AppHost.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"

namespace app {

// The simulated ad network's behaviour, chosen with --ads.
enum class AdsMode { Fill, NoFill, FailOpen };

// "fill", "nofill" or "fail-open"; nothing for any other text.
std::optional<AdsMode> parseAdsMode(const std::string& text);
const char* adsModeName(AdsMode mode);

// Which SDL renderer draws the window, chosen with --renderer: the GPU's,
// SDL's own software renderer, or (auto) the GPU's unless its driver is a
// software rasterizer, where SDL's software renderer starts faster and
// takes less memory.
enum class RendererChoice { Auto, Gpu, Software };

// "auto", "gpu" or "software"; nothing for any other text.
std::optional<RendererChoice> parseRendererChoice(const std::string& text);

struct AppOptions {
    // Build index or name of the first scene; empty: the title scene when it
    // is registered, else the match.
    std::string scene;
    // Seed of the shared random generator; without one every run differs.
    std::optional<std::uint64_t> seed;
    // Folder for preferences and every other file the game writes; empty:
    // the platform's per-user folder.
    std::filesystem::path dataDir;
    bool driver = false;
    // Screenshot mode: run headless for `screenshotAfter` seconds of game
    // time, write the frame to this PNG and end.
    std::filesystem::path screenshotPath;
    float screenshotAfter = 0.0f;
    // Remote configuration source: a file path, an http(s) URL, or "none".
    std::string remoteConfig;
    std::string houseAdHost;
    AdsMode ads = AdsMode::Fill;
    RendererChoice renderer = RendererChoice::Auto;
};

class AppHost {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kScreenWidth = 720.0f;
    static constexpr float kScreenHeight = 1280.0f;

    // Headless hosts (driver, screenshot, tests) never open a browser or
    // rumble a device: those requests are only logged.
    enum class Mode { Window, Headless };

    // Throws engine::PreferenceStoreError when the data folder cannot be
    // created or written, and GameConfigError when the game configuration is
    // unusable. Loads no scene.
    AppHost(AppOptions options, Mode mode);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    engine::Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }
    Mode mode() const { return mode_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& resourcesRoot() const { return resourcesRoot_; }
    std::uint64_t seed() const { return seed_; }

    // The build index `--scene` names (an index or a name), or the default.
    // Throws engine::SceneNotFoundError for an unknown scene.
    int startSceneIndex() const;
    // Requests the start scene and runs the frame that loads it.
    void loadStartScene();

    // One frame of `delta` seconds of unscaled time.
    void frame(float delta = kFrame);
    // Whole frames of kFrame until `seconds` of unscaled time passed; returns
    // how many ran.
    int step(float seconds);

    bool quitRequested() const;
    // Saves the preference store, as a normal exit does.
    void saveForExit();

private:
    AppOptions options_;
    Mode mode_;
    std::filesystem::path dataDir_;
    std::filesystem::path resourcesRoot_;
    std::uint64_t seed_ = 0;
    std::unique_ptr<engine::Engine> engine_;
};

// The per-user data folder SDL chooses for the game (created when missing);
// empty when SDL cannot tell one.
std::filesystem::path defaultDataDir();

} // namespace app
