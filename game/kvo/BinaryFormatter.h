#pragma once
// The utility library's binary object serializer: a small self-describing
// format for object graphs (trees). Every object records the name of the code
// module that defines its type (simple name plus version, in the form
// "ZandriGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null") and its
// type name ("KVO.xAnimationCurve"), then its members by name, so that a
// reader can refuse types it does not know and tolerate members that were
// added or removed between versions.
//
// Byte layout (integers are unsigned LEB128 varints unless noted):
//     stream  = "KVOB" formatVersion(u8 = 1) value            (nothing after it)
//     value   = tag(u8) payload
//       0 null      -
//       1 false     -
//       2 true      -
//       3 integer   zigzag varint of a signed 64-bit integer
//       4 real      IEEE-754 double, 8 bytes little-endian
//       5 text      length, UTF-8 bytes
//       6 array     count, value...
//       7 object    text module, text type, count, (text name, value)...
// A text is a length followed by that many bytes. Reading enforces Limits and
// throws SerializationError for anything malformed; it builds only this value
// tree, never an object of a program type (that is the binder's and the
// registered type's business, see BinaryTypeRegistry).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/kvo/SerializationError.h"

namespace KVO {

struct BinaryObject;

struct BinaryValue {
    using Array = std::vector<BinaryValue>;
    using ObjectPtr = std::shared_ptr<BinaryObject>;
    using Data = std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, ObjectPtr>;

    BinaryValue() = default;
    BinaryValue(Data value) : data(std::move(value)) {}
    // Defined out of line: inlined copies of nested arrays make g++ 12 report
    // a false "may be used uninitialized" when optimising.
    BinaryValue(const BinaryValue& other);
    BinaryValue(BinaryValue&& other) noexcept;
    BinaryValue& operator=(const BinaryValue& other);
    BinaryValue& operator=(BinaryValue&& other) noexcept;
    ~BinaryValue();

    Data data;

    bool isNull() const { return std::holds_alternative<std::monostate>(data); }
};

struct BinaryMember {
    std::string name;
    BinaryValue value;
};

struct BinaryObject {
    std::string assemblyName; // full module name, version included
    std::string typeName;
    std::vector<BinaryMember> members;

    // The first member of that name, or nullptr.
    const BinaryValue* find(std::string_view name) const;
};

// Bounds that reading enforces, so that hostile bytes cannot ask for unbounded
// memory or recursion.
struct BinaryLimits {
    std::size_t maxBytes = 16u << 20;    // whole stream
    int maxDepth = 32;                   // nesting of arrays and objects
    std::size_t maxValues = 1u << 20;    // values in the whole stream
    std::size_t maxTextBytes = 1u << 20; // one text (names included)
    std::size_t maxMembers = 4096;       // members of one object
};

class BinaryFormatter {
public:
    static constexpr std::uint8_t FormatVersion = 1;

    using Limits = BinaryLimits;

    static std::vector<std::uint8_t> write(const BinaryValue& root);
    // Throws SerializationError.
    static BinaryValue read(std::span<const std::uint8_t> bytes, const Limits& limits = {});
};

} // namespace KVO
