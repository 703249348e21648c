// zandri in a web page: the browser's counterpart of main.cpp. The page's
// script (web/page.js) has already mounted the saved data folder and turned
// the address's query into the command line (?scene=match&seed=7 gives
// --scene match --seed 7). The window loop runs one frame per animation frame
// of the page and returns to the browser in between.
#include <emscripten/emscripten.h>

#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/AppHost.h"
#include "app/Cli.h"
#include "app/Modes.h"
#include "app/WindowLoop.h"
#include "engine/prefs.h"
#include "game/GameConfig.h"

// The page's hooks (web/page.js); each does nothing where the page has none.
EM_JS(void, pageShowProblem, (const char* text), {
    if (Module.showProblem) Module.showProblem(UTF8ToString(text));
});
EM_JS(void, pageFirstFrameDrawn, (), {
    if (Module.firstFrameDrawn) Module.firstFrameDrawn();
});
EM_JS(void, pageFrameTimes, (double frames, double cpuMs), {
    Module.frames = frames;
    Module.frameCpuMs = cpuMs;
});
EM_JS(void, pageGameEnded, (), {
    if (Module.gameEnded) Module.gameEnded();
});

namespace {

// Everything the page's frames use. It lives on the heap for the page's
// lifetime: main() returns to the browser before the first frame runs.
struct Game {
    std::unique_ptr<app::AppHost> host;
    std::unique_ptr<app::WindowLoop> loop;
    double frameMs = 0; // time spent in runFrame(), summed since the page began
    long frames = 0;
};

Game* game = nullptr;

// Shows `text` on the page in place of the game (web/page.js).
void showProblem(const std::string& text) {
    std::cerr << "zandri: " << text << "\n";
    pageShowProblem(text.c_str());
}

void runFrame(void*) {
    const double start = emscripten_get_now();
    const bool running = game->loop->runFrame();
    const double spent = emscripten_get_now() - start;
    if (game->frames++ == 0) pageFirstFrameDrawn();
    game->frameMs += spent;
    pageFrameTimes(static_cast<double>(game->frames), game->frameMs);
    if (!running) {
        emscripten_cancel_main_loop();
        game->host->saveForExit();
        pageGameEnded();
    }
}

} // namespace

// Called by the page when it is hidden or left: the settings are written as
// a normal exit writes them, and the page then copies the folder to storage.
extern "C" EMSCRIPTEN_KEEPALIVE void zandriSaveNow() {
    if (game && game->host) game->host->saveForExit();
}

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const app::CliResult cli = app::parseCommandLine(argc, argv);
    if (!cli.run) {
        (cli.exitCode == 0 ? std::cout : std::cerr) << cli.message;
        if (cli.exitCode != 0) showProblem(cli.message);
        return cli.exitCode;
    }
    game = new Game;
    try {
        game->host = std::make_unique<app::AppHost>(cli.options, app::AppHost::Mode::Window);
        game->host->startSceneIndex(); // an unknown scene fails before anything opens
        app::WindowLoop::Options options;
        options.requireVisibleDisplay = false;
        options.openAudioAfterFirstFrame = true;
        // The page keeps its data folder in the browser's storage: no megabytes of pictures there.
        options.artCache = false;
        options.started = started;
        int exitCode = 0;
        game->loop = app::WindowLoop::open(*game->host, options, exitCode);
        if (!game->loop) {
            showProblem("the game cannot draw in this browser (WebGL is unavailable or turned off).");
            return exitCode;
        }
    } catch (const engine::PreferenceStoreError& e) {
        showProblem(e.what());
        return app::kExitEnvironment;
    } catch (const GameConfigError& e) {
        showProblem(e.what());
        return app::kExitEnvironment;
    } catch (const engine::SceneNotFoundError& e) {
        showProblem(std::string("scene: ") + e.what());
        return 2;
    }
    // 0: at the page's own refresh rate; true: main() does not return here.
    emscripten_set_main_loop_arg(runFrame, nullptr, 0, true);
    return 0;
}
