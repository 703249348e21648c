// The driver's line parser and field readers on arbitrary lines: a line is a
// command object or a DriverError, and every reader either returns a value in
// its range or throws DriverError; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/driver/DriverArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace app::driver;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    nlohmann::json command;
    try {
        command = parseCommandLine(line, 64u << 10, 32);
    } catch (const DriverError&) {
        return 0;
    }
    if (!command.is_object()) std::abort();
    for (const auto& [name, value] : command.items()) {
        // Field names are looked up by C string; a key with a NUL in it names no field.
        const bool plainName = name.find('\0') == std::string::npos;
        if (plainName && optionalField(command, name.c_str()) == nullptr && !value.is_null()) std::abort();
        try {
            const auto n = asInteger(value, name.c_str(), -5, 36000);
            if (n < -5 || n > 36000) std::abort();
        } catch (const DriverError&) {
        }
        try {
            const double x = asNumber(value, name.c_str(), -100000.0, 100000.0);
            if (!(x >= -100000.0 && x <= 100000.0)) std::abort();
        } catch (const DriverError&) {
        }
        try {
            const std::string& text = asText(value, name.c_str());
            if (text.size() > kMaxTextBytes || text.find('\0') != std::string::npos) std::abort();
        } catch (const DriverError&) {
        }
        try {
            (void)asBool(value, name.c_str());
        } catch (const DriverError&) {
        }
    }
    return 0;
}
