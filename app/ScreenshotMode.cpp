#include <iostream>

#include "app/AppHost.h"
#include "app/Modes.h"
#include "app/Screenshot.h"

namespace app {

int runScreenshot(AppHost& host) {
    host.loadStartScene();
    // Game time follows the time scale, so a paused game would never reach
    // the wanted time; an hour of frames past it ends the wait regardless.
    engine::Engine& engine = host.engine();
    const double until = engine.time().timePrecise() + host.options().screenshotAfter;
    const double giveUp = engine.time().unscaledTimePrecise() + host.options().screenshotAfter + 3600.0;
    while (engine.time().timePrecise() + 1e-6 < until && engine.time().unscaledTimePrecise() < giveUp &&
           !host.quitRequested())
        host.frame();
    std::string error;
    const std::string path = host.options().screenshotPath.string();
    if (!renderToPng(engine, path, &error)) {
        std::cerr << "zandri: " << error << "\n";
        return kExitEnvironment;
    }
    engine.log().info("App: screenshot written to " + path);
    host.saveForExit();
    return 0;
}

} // namespace app
