/*
 * Gives the engine rumble, a per-machine identifier and web links on a desktop. The identifier is
 * worked out once, in the constructor, from the machine id or else from a file in the data folder.
 * SDL's haptic subsystem is started by the first vibrate() that is not headless, and the
 * destructor undoes that. Headless instances log the request and return before any SDL call.
 */
#include "app/DesktopDevice.h"

#include <SDL.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/log.h"

namespace app {

namespace {

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Blank text has no first character to keep, so it ends here, before npos could reach substr.
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// FNV-1a over the text, started from `basis`: stable on every platform and
// compiler, unlike std::hash.
std::uint64_t fnv1a(const std::string& text, std::uint64_t basis) {
    std::uint64_t h = basis;
    // Read as unsigned char, so a byte of 0x80 or more is not sign-extended into the upper bits of
    // the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::string hex64(std::uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the right, four bits at a time, and keeps leading zeros: 0x1f gives fourteen
    // zeros and then 1f.
    for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = digits[v & 0xF];
    return out;
}

// A file that is missing, unreadable or blank gives an empty string, so callers need only one
// test.
std::string readFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (in) std::getline(in, line);
    return trim(line);
}

// Accepts just the form that two hex64 calls produce, 32 lowercase hex digits; a cut-off or edited
// device-id file fails and is replaced.
bool isIdentifier(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace

std::string identifierFromMachineId(const std::string& machineId) {
    const std::string id = trim(machineId);
    if (id.empty()) return {};
    // Salted with the game's name so that the identifier differs from what
    // other programs derive from the same machine id.
    const std::string salted = "zandri:" + id;
    // Two 64-bit hashes of the same text make the 32 digits. The second basis is the first with
    // its 32-bit halves swapped, so the two halves of the result differ in their start value.
    return hex64(fnv1a(salted, 0xcbf29ce484222325ULL)) + hex64(fnv1a(salted, 0x84222325cbf29ce4ULL));
}

std::string deviceIdentifier(const std::filesystem::path& dataDir) {
    if (std::string id = identifierFromMachineId(readFirstLine("/etc/machine-id")); !id.empty()) return id;
    const std::filesystem::path file = dataDir / "device-id";
    if (std::string stored = readFirstLine(file); isIdentifier(stored)) return stored;
    std::random_device entropy;
    // Two draws fill the upper and lower 32 bits of the seed.
    std::mt19937_64 gen((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    std::string id = hex64(gen()) + hex64(gen());
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n'; // a folder that cannot keep it only costs stability
    return id;
}

DesktopDevice::DesktopDevice(engine::Log& log, std::filesystem::path dataDir, bool headless)
    : log_(log), headless_(headless), identifier_(deviceIdentifier(dataDir)) {}

DesktopDevice::~DesktopDevice() {
    // The device has to be closed before its subsystem is shut down.
    if (haptic_) SDL_HapticClose(haptic_);
    if (hapticTried_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void DesktopDevice::vibrate() {
    if (headless_) {
        log_.info("Device: vibrate");
        return;
    }
    if (!hapticTried_) {
        // Opened on first use: most desktops have no rumble device at all.
        hapticTried_ = true;
        // hapticTried_ is already set here, so a machine without a working device is probed once
        // and later calls do nothing.
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
            haptic_ = SDL_HapticOpen(0);
            // A device that cannot rumble is dropped at once, so a non-null haptic_ means it is
            // ready to play.
            if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
                SDL_HapticClose(haptic_);
                haptic_ = nullptr;
            }
        }
    }
    // Plays at strength 0.6 of 1 for 250 milliseconds.
    if (haptic_) SDL_HapticRumblePlay(haptic_, 0.6f, 250);
}

bool DesktopDevice::openUrl(const std::string& url) {
    // Checked before the headless branch, so a headless run refuses the same addresses as a real
    // one.
    if (!engine::isWebUrl(url)) {
        log_.error("Device: refused to open a URL that is not a web address: " + url);
        return false;
    }
    if (headless_) {
        log_.info("Device: open " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        log_.error(std::string("Device: could not open ") + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace app
