/*
 * Brings the game up on the desktop and then hands it time. The constructor settles the data
 * folder and the seed before it builds the engine, because the store, the device and the platform
 * options take the folder and the engine takes the seed; it registers the scenes last.
 * startSceneIndex searches that registered list, and loadStartScene passes its answer to the
 * engine. From then on frame and step advance the same engine, until saveForExit stores what
 * should outlive the run.
 */
#include "app/AppHost.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <system_error>

#include "app/DesktopDevice.h"
#include "engine/headless_runner.h"
#include "engine/install_layout.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "game/GameConfig.h"
#include "game/match/ZandriManager.h"
#include "platform/control.h"
#include "scenes/SceneCatalog.h"

namespace app {

namespace {

// Two 32-bit draws make one 64-bit seed: the first is shifted into the upper half and the second
// fills the lower.
std::uint64_t freshSeed() {
    std::random_device entropy;
    return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}

// Tells whether text can go through std::stoi without throwing. Nine digits at most reach
// 999999999, which fits a 32-bit int; ten digits might not. Empty text and signs are refused.
bool allDigits(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

std::optional<AdsMode> parseAdsMode(const std::string& text) {
    if (text == "fill") return AdsMode::Fill;
    if (text == "nofill") return AdsMode::NoFill;
    if (text == "fail-open") return AdsMode::FailOpen;
    return std::nullopt;
}

std::optional<RendererChoice> parseRendererChoice(const std::string& text) {
    if (text == "auto") return RendererChoice::Auto;
    if (text == "gpu") return RendererChoice::Gpu;
    if (text == "software") return RendererChoice::Software;
    return std::nullopt;
}

const char* adsModeName(AdsMode mode) {
    switch (mode) {
    case AdsMode::Fill: return "fill";
    case AdsMode::NoFill: return "nofill";
    case AdsMode::FailOpen: return "fail-open";
    }
    // Reached only by a value outside the enumerators; it falls back to the default mode of
    // AppOptions.
    return "fill";
}

std::filesystem::path defaultDataDir() {
    char* path = SDL_GetPrefPath("Zandri", "Zandri");
    if (!path) return {};
    std::filesystem::path out(path);
    // SDL hands the string over to the caller, so it is released here, after the path object has
    // taken its own copy.
    SDL_free(path);
    return out;
}

AppHost::AppHost(AppOptions options, Mode mode) : options_(std::move(options)), mode_(mode) {
    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    if (dataDir_.empty())
        throw engine::PreferenceStoreError("(per-user data folder)",
                                           "the system names no per-user data folder; choose one with --data-dir");
    resourcesRoot_ = engine::bundledDataDir() / "assets";
    // A given seed is used as it is, zero included, since the test is whether the option is set.
    seed_ = options_.seed ? *options_.seed : freshSeed();

    // The installed configuration, or the file ZANDRI_CONFIG names.
    (void)GameConfig::current(); // fail at start-up, not in the middle of a match

    engine::EngineOptions engineOptions;
    engineOptions.screenSize = {kScreenWidth, kScreenHeight};
    engineOptions.seed = seed_;
    engine_ = std::make_unique<engine::Engine>(engineOptions);
    engine_->log().setEchoToStderr(true);

    // The store creates the folder; PreferenceStoreError names it when it cannot.
    engine_->setPrefs(std::make_unique<engine::PreferenceStore>(dataDir_, engine_->log()));
    engine_->setDevice(std::make_unique<DesktopDevice>(engine_->log(), dataDir_, mode_ == Mode::Headless));
    engine_->setResources(std::make_unique<engine::Resources>(resourcesRoot_));

    // The simulated SDKs read their options before the first scene loads.
    platform::PlatformOptions platformOptions;
    platformOptions.dataDir = dataDir_;
    platformOptions.remoteConfigSource = options_.remoteConfig;
    platformOptions.houseAdHost = options_.houseAdHost;
    platformOptions.adsMode = adsModeName(options_.ads);
    platform::configure(platformOptions);

    registerGameScenes(*engine_);
}

AppHost::~AppHost() = default;

int AppHost::startSceneIndex() const {
    const auto& scenes = engine_->scenes();
    const std::string& wanted = options_.scene;
    // Two passes over the list let the title scene win wherever it stands; a single pass would
    // return whichever of the two was registered first.
    if (wanted.empty()) {
        for (const auto& s : scenes)
            if (s.name == "title") return s.buildIndex;
        for (const auto& s : scenes)
            if (s.name == "match") return s.buildIndex;
        if (!scenes.empty()) return scenes.front().buildIndex;
        throw engine::SceneNotFoundError("no scene is registered");
    }
    // A scene matches by name or by index, and the first match in list order wins. allDigits
    // stands before std::stoi so that a name such as "title" is never converted.
    for (const auto& s : scenes)
        if (s.name == wanted || (allDigits(wanted) && s.buildIndex == std::stoi(wanted))) return s.buildIndex;
    std::string known;
    for (const auto& s : scenes) known += (known.empty() ? "" : ", ") + std::to_string(s.buildIndex) + " " + s.name;
    throw engine::SceneNotFoundError("no scene \"" + wanted + "\"; the scenes are: " + known);
}

void AppHost::loadStartScene() {
    engine_->loadScene(startSceneIndex());
    frame();
}

void AppHost::frame(float delta) { engine_->frame(delta); }

int AppHost::step(float seconds) { return engine::HeadlessRunner(*engine_).runFor(seconds, kFrame); }

bool AppHost::quitRequested() const { return engine_->device().quitRequested(); }

void AppHost::saveForExit() {
    // A match in progress is kept for the next start.
    if (Zandri::ZandriManager* match = Zandri::ZandriManager::Instance.get()) match->SaveMatchInProgress();
    engine_->prefs().save();
}

} // namespace app
