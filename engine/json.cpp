#include "engine/json.h"

namespace engine::json_detail {

nlohmann::json parse(const std::string& text, std::string& error) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) error = "not a valid JSON document";
    return document;
}

} // namespace engine::json_detail
