#pragma once
// The device services of a desktop machine: rumble through an SDL haptic
// device when one exists, an identifier that stays the same on this machine,
// web pages opened in the system browser, and the quit request of the window
// loop. A headless instance logs vibrations and URLs instead of acting.
#include <filesystem>
#include <string>

#include "engine/device.h"

struct _SDL_Haptic;

namespace engine {
class Log;
}

namespace app {

class DesktopDevice final : public engine::DeviceServices {
public:
    // `dataDir` keeps a generated identifier when the machine has none.
    DesktopDevice(engine::Log& log, std::filesystem::path dataDir, bool headless);
    ~DesktopDevice() override;
    DesktopDevice(const DesktopDevice&) = delete;
    DesktopDevice& operator=(const DesktopDevice&) = delete;

    void vibrate() override;
    std::string uniqueIdentifier() const override { return identifier_; }
    bool openUrl(const std::string& url) override;
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }

private:
    engine::Log& log_;
    bool headless_;
    bool quit_ = false;
    bool hapticTried_ = false;
    _SDL_Haptic* haptic_ = nullptr;
    std::string identifier_;
};

// A stable identifier derived from a machine id text (32 hex digits; the raw
// id itself is not revealed). Empty for an empty or blank text.
std::string identifierFromMachineId(const std::string& machineId);
// The identifier of this machine: derived from /etc/machine-id, else read
// from (or generated once into) <dataDir>/device-id.
std::string deviceIdentifier(const std::filesystem::path& dataDir);

} // namespace app
