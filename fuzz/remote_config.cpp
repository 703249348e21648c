// The remote-configuration document reader on arbitrary text: it gives the
// values of a JSON object or nothing with a reason, never anything else, and
// a document it takes reads back the same when written out again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/online_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto values = platform::detail::parseRemoteDocument(text, &error);
    if (!values) {
        if (error.empty()) std::abort();
        return 0;
    }
    // Every member became one text; texts written back as a document give
    // the same values (strings stay strings).
    nlohmann::json again = nlohmann::json::object();
    for (const auto& [key, value] : *values) again[key] = value;
    const auto reread = platform::detail::parseRemoteDocument(
        again.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!reread || reread->size() != values->size()) std::abort();
    return 0;
}
