#pragma once
// Fills plain structs from JSON documents by field name. A struct lists its
// fields once:
//
//     struct Entry { std::string cat_image; int id = 0;
//                    template <class V> void fields(V& v) { v("cat_image", cat_image); v("id", id); } };
//
// Fields missing from the document (or null) keep their current values, and
// unknown document members are ignored. A member of the wrong type fails the
// whole fill with a message naming its path ("data[0].id: expected an integer").
// Supported field types: bool, integers, floating point, std::string,
// std::vector and std::optional of supported types, and structs with fields().
//
// Every document read here may come from outside (a server, a file an
// installation replaced, a tool on a pipe), and the fill walks it
// recursively, so a document is checked against JsonLimits before it is
// parsed: one nested a hundred thousand deep would otherwise overflow the
// stack. A document over the limits fails like text that is not JSON.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct JsonLimits {
    // The default suits every document the game reads: configuration, the
    // house advertisement, driver commands are all a few kilobytes.
    std::size_t maxBytes = 1u << 20;
    int maxDepth = 64;
};

// An empty text when `text` is within the limits, otherwise why not ("nested
// deeper than 64 levels"). Counts brackets outside strings only, so it never
// recurses and takes one pass.
std::string checkJsonBounds(std::string_view text, const JsonLimits& limits = {});

// Parses a document within the limits without throwing; sets `error` and
// returns a discarded value when the text is over the limits or not JSON.
nlohmann::json parseJson(std::string_view text, std::string& error, const JsonLimits& limits = {});

namespace json_detail {

struct Failure {
    std::string message;
};

template <class T>
void read(const nlohmann::json& node, T& out, const std::string& path);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

struct Visitor {
    const nlohmann::json& object;
    const std::string& path;

    template <class T>
    void operator()(const char* name, T& field) {
        const auto it = object.find(name);
        if (it == object.end() || it->is_null()) return;
        read(*it, field, path.empty() ? std::string(name) : path + "." + name);
    }
};

template <class T>
concept HasFields = requires(T& t, Visitor& v) {
    t.fields(v);
};

[[noreturn]] inline void fail(const std::string& path, const char* expected) {
    throw Failure{(path.empty() ? std::string("document") : path) + ": expected " + expected};
}

template <class T>
void read(const nlohmann::json& node, T& out, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!node.is_boolean()) fail(path, "a boolean");
        out = node.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!node.is_number_integer()) fail(path, "an integer");
        if (node.is_number_unsigned()) {
            const auto v = node.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) fail(path, "a smaller integer");
            out = static_cast<T>(v);
        } else {
            const auto v = node.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                fail(path, "an integer in range");
            }
            out = static_cast<T>(v);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!node.is_number()) fail(path, "a number");
        out = static_cast<T>(node.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!node.is_string()) fail(path, "a string");
        out = node.get<std::string>();
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type value{};
        read(node, value, path);
        out = std::move(value);
    } else if constexpr (IsVector<T>::value) {
        if (!node.is_array()) fail(path, "an array");
        T values;
        values.reserve(node.size());
        for (std::size_t i = 0; i < node.size(); ++i) {
            typename T::value_type value{};
            read(node[i], value, path + "[" + std::to_string(i) + "]");
            values.push_back(std::move(value));
        }
        out = std::move(values);
    } else {
        static_assert(HasFields<T>, "jsonFill: field type needs a fields(visitor) member");
        if (!node.is_object()) fail(path, "an object");
        Visitor visitor{node, path};
        out.fields(visitor);
    }
}

} // namespace json_detail

// Fills `out` from the document `text`. Returns false with a message in
// `error` (when given) for text over the limits, text that is not JSON or a
// member of the wrong type; `out` is then left unchanged. Never throws.
template <class T>
bool jsonFill(std::string_view text, T& out, std::string* error = nullptr, const JsonLimits& limits = {}) {
    std::string message;
    const nlohmann::json document = parseJson(text, message, limits);
    if (message.empty()) {
        try {
            T filled = out;
            json_detail::read(document, filled, "");
            out = std::move(filled);
            return true;
        } catch (const json_detail::Failure& failure) {
            message = failure.message;
        } catch (const std::exception& e) {
            message = e.what();
        }
    }
    if (error) *error = message;
    return false;
}

} // namespace engine
