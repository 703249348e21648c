#pragma once
// Byte helpers for any supported type T:
//   SerializeProto / DeserializeProto   protocol buffers, for types with a
//                                       ProtoContract<T> specialisation
//   Serialize / Deserialize             the binary object serializer (see
//                                       BinaryFormatter.h); reading binds
//                                       types with VersionDeserializationBinder
// Every failure (bad bytes, an unknown type, a root of another type) is a
// SerializationError or UnknownTypeError that reaches the caller unchanged.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/kvo/BinaryFormatter.h"
#include "game/kvo/BinaryTypeRegistry.h"
#include "game/kvo/VersionDeserializationBinder.h"

namespace KVO {

// Specialise with
//     static std::vector<std::uint8_t> write(const T&);
//     static T read(std::span<const std::uint8_t>);   // throws SerializationError
template <class T>
struct ProtoContract;

template <class T>
class xSerialization {
public:
    static std::vector<std::uint8_t> SerializeProto(const T& obj) { return ProtoContract<T>::write(obj); }
    static T DeserializeProto(std::span<const std::uint8_t> data) { return ProtoContract<T>::read(data); }

    // T must be registered with BinaryTypeRegistry.
    static std::vector<std::uint8_t> Serialize(const T& obj) {
        return BinaryFormatter::write(BinaryValue{BinaryMembersOut::toObject(obj)});
    }
    // A stream whose root is null gives none.
    static std::optional<T> Deserialize(std::span<const std::uint8_t> data,
                                        const BinaryFormatter::Limits& limits = {}) {
        const BinaryValue root = BinaryFormatter::read(data, limits);
        if (root.isNull()) return std::nullopt;
        VersionDeserializationBinder binder;
        return BinaryMembersIn::fromValue<T>(root, binder);
    }
};

} // namespace KVO
