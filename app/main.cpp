// zandri: the desktop program. Parses the command line, builds the host and
// hands it to the chosen mode (window, screenshot or driver).
#include <chrono>
#include <iostream>

#include "app/AppHost.h"
#include "app/Cli.h"
#include "app/Modes.h"
#include "app/driver/Driver.h"
#include "engine/prefs.h"
#include "game/GameConfig.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const app::CliResult cli = app::parseCommandLine(argc, argv);
    if (!cli.run) {
        (cli.exitCode == 0 ? std::cout : std::cerr) << cli.message;
        return cli.exitCode;
    }
    if (cli.simulate) return app::runSimulate(*cli.simulate, std::cout, std::cerr, app::standardErrorIsTerminal());
    const app::AppOptions& options = cli.options;
    const bool headless = options.driver || !options.screenshotPath.empty();
    try {
        app::AppHost host(options, headless ? app::AppHost::Mode::Headless : app::AppHost::Mode::Window);
        if (options.driver) return app::runDriver(host, std::cin, std::cout);
        host.startSceneIndex(); // an unknown --scene fails before anything opens
        if (!options.screenshotPath.empty()) return app::runScreenshot(host);
        return app::runWindow(host, started);
    } catch (const engine::PreferenceStoreError& e) {
        // The message names the folder.
        std::cerr << "zandri: " << e.what() << "\nChoose a writable folder with --data-dir DIR.\n";
        return app::kExitEnvironment;
    } catch (const GameConfigError& e) {
        std::cerr << "zandri: " << e.what() << "\n";
        return app::kExitEnvironment;
    } catch (const engine::SceneNotFoundError& e) {
        std::cerr << "zandri: --scene: " << e.what() << "\n";
        return 2;
    }
}
