/*
 * Guards the JSON parser with a cheap scan: parseJson runs checkJsonBounds first and parses only
 * text that passes, reporting failure through a message and a discarded value.
 */
#include "engine/json.h"

namespace engine {

std::string checkJsonBounds(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return "document of " + std::to_string(text.size()) + " bytes is over the limit of " +
               std::to_string(limits.maxBytes) + " bytes";
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Brackets inside strings don't count, and an escaped quote doesn't end the string: in
        // "a\"[" the bracket is still text.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            // The depth is raised before the comparison, so maxDepth itself is allowed: with a
            // limit of 2, [[]] passes and the third bracket of [[[ fails.
            if (++depth > limits.maxDepth)
                return "document nested deeper than " + std::to_string(limits.maxDepth) + " levels";
            break;
        case ']':
        case '}':
            // A closer without its opener: the parser refuses the text anyway,
            // and counting on from below zero would let deeper nesting through.
            if (--depth < 0) return "not a valid JSON document";
            break;
        default: break;
        }
    }
    return {};
}

nlohmann::json parseJson(std::string_view text, std::string& error, const JsonLimits& limits) {
    error = checkJsonBounds(text, limits);
    if (!error.empty()) return nlohmann::json(nlohmann::json::value_t::discarded);
    nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) error = "not a valid JSON document";
    return document;
}

} // namespace engine
