#pragma once
// The types that the binary object serializer may write and read. A program
// type takes part only after it is registered; a stored object whose module
// and type name the binder cannot resolve to a registered type is refused
// with UnknownTypeError before anything is built.
//
// A type T describes its members with a specialisation of BinaryContract:
//
//     template <> struct KVO::BinaryContract<Point> {
//         static constexpr const char* typeName = "Game.Point";
//         static void write(const Point& p, BinaryMembersOut& out) { out.real("x", p.x); }
//         static Point read(const BinaryMembersIn& in) { return Point{float(in.real("x"))}; }
//     };
//     KVO::BinaryTypeRegistry::add<Point>();
//
// Reading is version tolerant: a member the stream does not have reads as
// the default that the read function passes, and members the type does not
// know are ignored. A member of the wrong kind (text where a number is
// expected) throws SerializationError.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/kvo/BinaryFormatter.h"

namespace KVO {

template <class T>
struct BinaryContract; // specialise for each serializable type

// The name of this program's own code module, version included.
struct ThisModule {
    static constexpr const char* SimpleName = "ZandriGame";
    static constexpr const char* FullName = "ZandriGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
};

struct BinaryTypeEntry {
    std::string typeName;
    std::string assemblyName; // full module name
    std::type_index type;
};

class SerializationBinder {
public:
    virtual ~SerializationBinder() = default;
    // The registered type that a stored module and type name stand for, or nullptr.
    virtual const BinaryTypeEntry* BindToType(const std::string& assemblyName, const std::string& typeName) = 0;
};

class BinaryTypeRegistry {
public:
    // Registers T under BinaryContract<T>::typeName in `assemblyName` (this
    // program's module unless said otherwise). Registering again is harmless.
    template <class T>
    static void add(std::string assemblyName = ThisModule::FullName) {
        addEntry(BinaryTypeEntry{BinaryContract<T>::typeName, std::move(assemblyName), std::type_index(typeid(T))});
    }
    template <class T>
    static void remove() {
        removeType(std::type_index(typeid(T)));
    }

    // Looks up "typeName, assemblyName" exactly; nullptr if not registered.
    static const BinaryTypeEntry* find(std::string_view qualifiedName);
    static const BinaryTypeEntry* findType(std::type_index type);
    static std::string qualifiedName(std::string_view typeName, std::string_view assemblyName);

private:
    static void addEntry(BinaryTypeEntry entry);
    static void removeType(std::type_index type);
};

class BinaryMembersOut {
public:
    explicit BinaryMembersOut(BinaryObject& object) : object_(object) {}

    void boolean(std::string name, bool v) { put(std::move(name), BinaryValue{v}); }
    void integer(std::string name, std::int64_t v) { put(std::move(name), BinaryValue{v}); }
    void real(std::string name, double v) { put(std::move(name), BinaryValue{v}); }
    void text(std::string name, std::string v) { put(std::move(name), BinaryValue{std::move(v)}); }
    template <class U>
    void object(std::string name, const U& v) {
        put(std::move(name), BinaryValue{toObject(v)});
    }
    template <class U>
    void objects(std::string name, const std::vector<U>& items) {
        BinaryValue::Array array;
        array.reserve(items.size());
        for (const U& item : items) array.push_back(BinaryValue{toObject(item)});
        put(std::move(name), BinaryValue{std::move(array)});
    }

    // The record of a registered type; UnknownTypeError for an unregistered one.
    template <class U>
    static BinaryValue::ObjectPtr toObject(const U& v) {
        const BinaryTypeEntry* entry = BinaryTypeRegistry::findType(std::type_index(typeid(U)));
        if (!entry)
            throw UnknownTypeError(std::string("binary object writer: type ") + BinaryContract<U>::typeName +
                                   " is not registered");
        auto object = std::make_shared<BinaryObject>();
        object->assemblyName = entry->assemblyName;
        object->typeName = entry->typeName;
        BinaryMembersOut out(*object);
        BinaryContract<U>::write(v, out);
        return object;
    }

private:
    void put(std::string name, BinaryValue v) { object_.members.push_back({std::move(name), std::move(v)}); }
    BinaryObject& object_;
};

class BinaryMembersIn {
public:
    BinaryMembersIn(const BinaryObject& object, SerializationBinder& binder) : object_(object), binder_(binder) {}

    bool boolean(std::string_view name, bool fallback = false) const;
    std::int64_t integer(std::string_view name, std::int64_t fallback = 0) const;
    // An integer that must fit into [min, max].
    std::int64_t integer(std::string_view name, std::int64_t fallback, std::int64_t min, std::int64_t max) const;
    double real(std::string_view name, double fallback = 0) const;
    // A number that must fit a float (infinities and NaN included).
    float realAsFloat(std::string_view name, float fallback = 0) const;
    std::string text(std::string_view name, std::string fallback = {}) const;
    template <class U>
    U object(std::string_view name, U fallback = U{}) const {
        const BinaryValue* v = object_.find(name);
        if (!v || v->isNull()) return fallback;
        return fromValue<U>(*v, binder_);
    }
    template <class U>
    std::vector<U> objects(std::string_view name) const {
        const BinaryValue* v = object_.find(name);
        if (!v || v->isNull()) return {};
        const auto* array = std::get_if<BinaryValue::Array>(&v->data);
        if (!array) mismatch(name, "an array");
        std::vector<U> out;
        out.reserve(array->size());
        for (const BinaryValue& item : *array) out.push_back(fromValue<U>(item, binder_));
        return out;
    }

    // Binds the record's type and builds a U from it. UnknownTypeError when
    // the binder does not resolve it; SerializationError when it resolves to
    // another type than U or the value is not an object.
    template <class U>
    static U fromValue(const BinaryValue& v, SerializationBinder& binder) {
        const auto* object = std::get_if<BinaryValue::ObjectPtr>(&v.data);
        if (!object || !*object)
            throw SerializationError(std::string("binary object reader: expected an object of ") +
                                     BinaryContract<U>::typeName);
        const BinaryTypeEntry* entry = binder.BindToType((*object)->assemblyName, (*object)->typeName);
        if (!entry)
            throw UnknownTypeError("binary object reader: type \"" + (*object)->typeName + "\" of module \"" +
                                   (*object)->assemblyName + "\" is not known");
        if (entry->type != std::type_index(typeid(U)))
            throw SerializationError("binary object reader: stored type " + entry->typeName + " is not " +
                                     BinaryContract<U>::typeName);
        return BinaryContract<U>::read(BinaryMembersIn(**object, binder));
    }

private:
    [[noreturn]] static void mismatch(std::string_view name, const char* expected);
    const BinaryObject& object_;
    SerializationBinder& binder_;
};

} // namespace KVO
