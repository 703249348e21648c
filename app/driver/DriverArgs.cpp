/*
 * Turns one line of text into a JSON object, then its fields into checked C++ values.
 * parseCommandLine yields the object, the two field lookups point into it, and the readers test a
 * value's type before its range or length. Nothing is kept between calls, and a refused value
 * leaves as a DriverError. The lookups and asText copy nothing, so the command must outlive what
 * they return.
 */
#include "app/driver/DriverArgs.h"

#include <cmath>

#include "engine/json.h"

namespace app::driver {

namespace {
std::string quoted(const char* name) { return std::string("'") + name + "'"; }
} // namespace

nlohmann::json parseCommandLine(std::string_view line, std::size_t maxBytes, int maxDepth) {
    // Tested before parsing, so an overlong line costs no parser work; a line of exactly maxBytes
    // passes.
    if (line.size() > maxBytes)
        throw DriverError("The line is longer than " + std::to_string(maxBytes) + " bytes and was not read.");
    std::string problem;
    nlohmann::json command = engine::parseJson(line, problem, {.maxBytes = maxBytes, .maxDepth = maxDepth});
    if (!problem.empty()) throw DriverError("The line is not a JSON command: " + problem + ".");
    if (!command.is_object()) throw DriverError("Each line must be one JSON object such as {\"op\": \"state\"}.");
    return command;
}

const nlohmann::json* optionalField(const nlohmann::json& command, const char* name) {
    auto it = command.find(name);
    // The end() test must come first, since an end iterator may not be dereferenced.
    if (it == command.end() || it->is_null()) return nullptr;
    return &*it;
}

const nlohmann::json& requiredField(const nlohmann::json& command, const char* name) {
    const nlohmann::json* value = optionalField(command, name);
    if (value == nullptr) throw DriverError("the command needs the field " + quoted(name) + ".");
    return *value;
}

std::int64_t asInteger(const nlohmann::json& value, const char* name, std::int64_t min, std::int64_t max) {
    const std::string range = " from " + std::to_string(min) + " to " + std::to_string(max);
    // The parser stores non-negative integers as unsigned. Casting a negative min would wrap (-1
    // becomes 2^64-1) and refuse every value, so min is compared only when positive.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(max) || (min > 0 && v < static_cast<std::uint64_t>(min)))
            throw DriverError(quoted(name) + " must be an integer" + range + ".");
        return static_cast<std::int64_t>(v);
    }
    // Parsed negative integers get past this; 5.0 is stored as floating point and is refused.
    if (!value.is_number_integer()) throw DriverError(quoted(name) + " must be an integer" + range + ".");
    const auto v = value.get<std::int64_t>();
    if (v < min || v > max) throw DriverError(quoted(name) + " must be an integer" + range + ".");
    return v;
}

double asNumber(const nlohmann::json& value, const char* name, double min, double max) {
    if (!value.is_number()) throw DriverError(quoted(name) + " must be a number.");
    const double v = value.get<double>();
    // NaN compares false with both bounds, so only isfinite stops it.
    if (!std::isfinite(v) || v < min || v > max)
        throw DriverError(quoted(name) + " must be a number from " + nlohmann::json(min).dump() + " to " +
                          nlohmann::json(max).dump() + ".");
    return v;
}

bool asBool(const nlohmann::json& value, const char* name) {
    if (!value.is_boolean()) throw DriverError(quoted(name) + " must be true or false.");
    return value.get<bool>();
}

const std::string& asText(const nlohmann::json& value, const char* name) {
    if (!value.is_string()) throw DriverError(quoted(name) + " must be a text.");
    const std::string& text = value.get_ref<const std::string&>();
    // A NUL would silently cut a file name short, and a long text would come
    // back in full in the error that names it.
    if (text.find('\0') != std::string::npos) throw DriverError(quoted(name) + " must not hold a NUL character.");
    // Counts bytes, not characters: 4096 bytes hold 2048 two-byte UTF-8 characters.
    if (text.size() > kMaxTextBytes)
        throw DriverError(quoted(name) + " must be at most " + std::to_string(kMaxTextBytes) + " bytes long.");
    return text;
}

} // namespace app::driver
