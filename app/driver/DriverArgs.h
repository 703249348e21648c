#pragma once
// Reading the fields of a driver command. Every reader checks presence and
// type and throws DriverError with a sentence a tool can show as it is, so a
// command handler never touches a field it has not validated.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app::driver {

// A command that cannot be carried out; its message becomes the answer's `error`.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command object of one line: at most `maxBytes` long, nested at most
// `maxDepth` deep, valid JSON, an object. Throws DriverError otherwise, with
// a sentence that does not repeat the line.
nlohmann::json parseCommandLine(std::string_view line, std::size_t maxBytes, int maxDepth);

// The field, or nothing when the command lacks it (a JSON null counts as absent).
const nlohmann::json* optionalField(const nlohmann::json& command, const char* name);
const nlohmann::json& requiredField(const nlohmann::json& command, const char* name);

// An integer in [min, max]; a number with a fraction or out of range is refused.
std::int64_t asInteger(const nlohmann::json& value, const char* name, std::int64_t min, std::int64_t max);
// A finite number in [min, max].
double asNumber(const nlohmann::json& value, const char* name, double min, double max);
bool asBool(const nlohmann::json& value, const char* name);
// Longest text field taken (a path, a name, an operation).
inline constexpr std::size_t kMaxTextBytes = 4096;
// A text of at most kMaxTextBytes without a NUL character.
const std::string& asText(const nlohmann::json& value, const char* name);

} // namespace app::driver
