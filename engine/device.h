#pragma once
// Services a phone offers the game: vibration, a stable device identifier,
// opening a web page, quitting. The app supplies the real implementation;
// tests use FakeDevice.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True for an absolute http:// or https:// URL (scheme in any case) with a
// non-empty host and no whitespace or control characters. Everything that
// opens or fetches a URL checks it with this function.
bool isWebUrl(std::string_view url);

class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual void vibrate() = 0;
    // The same text on every run on this device.
    virtual std::string uniqueIdentifier() const = 0;
    // Opens web URLs only (see isWebUrl); returns false and opens nothing otherwise.
    virtual bool openUrl(const std::string& url) = 0;
    // Asks the app to end after the current frame.
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
};

class FakeDevice final : public DeviceServices {
public:
    explicit FakeDevice(std::string identifier = "fake-device-0001") : identifier_(std::move(identifier)) {}

    void vibrate() override { ++vibrations_; }
    std::string uniqueIdentifier() const override { return identifier_; }
    bool openUrl(const std::string& url) override;
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }

    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    int vibrations() const { return vibrations_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<std::string>& refusedUrls() const { return refusedUrls_; }

private:
    std::string identifier_;
    int vibrations_ = 0;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> refusedUrls_;
    bool quit_ = false;
};

} // namespace engine
