/*
 * Holds the one table of serializable types, keyed by "typeName, assemblyName", and implements the
 * typed getters that contracts read members through. Registration and both lookups share that
 * table. A getter finds its member by name, returns the fallback when it is absent or null, and
 * throws through mismatch when the value has another kind.
 */
#include "game/kvo/BinaryTypeRegistry.h"

#include <cmath>
#include <limits>

namespace KVO {

namespace {

struct Registry {
    // The transparent comparator lets find search with a string_view without building a
    // std::string.
    std::map<std::string, BinaryTypeEntry, std::less<>> byName;
};

// Built on first call, so types can be registered during static initialisation in any file order.
Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

std::string BinaryTypeRegistry::qualifiedName(std::string_view typeName, std::string_view assemblyName) {
    std::string name(typeName);
    name += ", ";
    name += assemblyName;
    return name;
}

// Dropping the type's old entry first keeps each type under at most one name, which makes findType
// unambiguous. Entry pointers handed out earlier for that type dangle afterwards.
void BinaryTypeRegistry::addEntry(BinaryTypeEntry entry) {
    removeType(entry.type);
    // Built as its own statement because the next one moves entry away.
    std::string key = qualifiedName(entry.typeName, entry.assemblyName);
    registry().byName.insert_or_assign(std::move(key), std::move(entry));
}

void BinaryTypeRegistry::removeType(std::type_index type) {
    auto& names = registry().byName;
    for (auto it = names.begin(); it != names.end();) it = it->second.type == type ? names.erase(it) : std::next(it);
}

const BinaryTypeEntry* BinaryTypeRegistry::find(std::string_view qualified) {
    const auto& names = registry().byName;
    const auto it = names.find(qualified);
    return it == names.end() ? nullptr : &it->second;
}

const BinaryTypeEntry* BinaryTypeRegistry::findType(std::type_index type) {
    for (const auto& [name, entry] : registry().byName)
        if (entry.type == type) return &entry;
    return nullptr;
}

void BinaryMembersIn::mismatch(std::string_view name, const char* expected) {
    throw SerializationError("binary object reader: member \"" + std::string(name) + "\" is not " + expected);
}

bool BinaryMembersIn::boolean(std::string_view name, bool fallback) const {
    const BinaryValue* v = object_.find(name);
    if (!v || v->isNull()) return fallback;
    const auto* b = std::get_if<bool>(&v->data);
    if (!b) mismatch(name, "a boolean");
    return *b;
}

std::int64_t BinaryMembersIn::integer(std::string_view name, std::int64_t fallback) const {
    return integer(name, fallback, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

std::int64_t BinaryMembersIn::integer(std::string_view name, std::int64_t fallback, std::int64_t min,
                                      std::int64_t max) const {
    const BinaryValue* v = object_.find(name);
    if (!v || v->isNull()) return fallback;
    const auto* i = std::get_if<std::int64_t>(&v->data);
    if (!i) mismatch(name, "an integer");
    // Both bounds are inclusive; a fallback returned above is not checked against them.
    if (*i < min || *i > max) mismatch(name, "an integer in range");
    return *i;
}

double BinaryMembersIn::real(std::string_view name, double fallback) const {
    const BinaryValue* v = object_.find(name);
    if (!v || v->isNull()) return fallback;
    // A member stored as the integer 3 is refused here, not converted to 3.0.
    const auto* d = std::get_if<double>(&v->data);
    if (!d) mismatch(name, "a number");
    return *d;
}

float BinaryMembersIn::realAsFloat(std::string_view name, float fallback) const {
    const double d = real(name, fallback);
    // Infinity and NaN pass through, but a finite 1e39 exceeds the float maximum of about 3.4e38
    // and throws, since narrowing it would be undefined.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) mismatch(name, "a number in float range");
    return static_cast<float>(d);
}

std::string BinaryMembersIn::text(std::string_view name, std::string fallback) const {
    const BinaryValue* v = object_.find(name);
    if (!v || v->isNull()) return fallback;
    const auto* s = std::get_if<std::string>(&v->data);
    if (!s) mismatch(name, "a text");
    return *s;
}

} // namespace KVO
