/*
 * Checks two binary forms of an animation curve: a compact message of tagged fields, and a stream
 * of named objects that states the module and type of its root. The message tests compare exact
 * bytes, a round trip and refused input. The object tests share a fixture that fills a static type
 * registry. The names in a stream must resolve to a registry entry, and that entry must match the
 * type asked for, before the caller gets an object.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/kvo/BinaryFormatter.h"
#include "game/kvo/VersionDeserializationBinder.h"
#include "game/kvo/xAnimationCurve.h"
#include "game/kvo/xSerialization.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;
using namespace KVO;

namespace {

using Bytes = std::vector<std::uint8_t>;

AnimationCurve knownCurve() {
    AnimationCurve curve;
    curve.addKey(Keyframe(0, 0, 0, 0));
    curve.addKey(Keyframe(1, 1, 2, 2));
    curve.preWrapMode = WrapMode::Loop;
    curve.postWrapMode = WrapMode::PingPong;
    return curve;
}

TEST(KvoCurveProto, KnownCurveGivesExactBytes) {
    // A tag byte is the field number times 8 plus the wire type. 0x0A is field 1 with a length
    // (1*8+2), 0x15 is field 2 as fixed32 (2*8+5) and 0x18 is field 3 as a varint (3*8+0). Four
    // floats at 5 bytes each give key 2 its length of 20, or 0x14.
    const Bytes expected = {
        0x0A, 0x00,                   // key 1: all fields zero, nothing written
        0x0A, 0x14,                   // key 2, 20 bytes
        0x0D, 0x00, 0x00, 0x80, 0x3F, //   1 time = 1.0f (fixed32)
        0x15, 0x00, 0x00, 0x80, 0x3F, //   2 value = 1.0f
        0x1D, 0x00, 0x00, 0x00, 0x40, //   3 in-tangent = 2.0f
        0x25, 0x00, 0x00, 0x00, 0x40, //   4 out-tangent = 2.0f
        0x10, 0x02,                   // 2 pre-wrap = loop (varint)
        0x18, 0x04,                   // 3 post-wrap = ping-pong
    };
    EXPECT_EQ(xAnimationCurveExtended::SerializeAnimationCurve(knownCurve()), expected);
    // A new curve has wrap mode 8 on both sides, not 0, so even without keys it takes four bytes.
    EXPECT_TRUE(xAnimationCurveExtended::SerializeAnimationCurve(AnimationCurve{}) == (Bytes{0x10, 0x08, 0x18, 0x08}));
}

TEST(KvoCurveProto, RoundTripKeepsKeysAndWrapModes) {
    AnimationCurve curve = knownCurve();
    curve.addKey(Keyframe(0.4f, -1.5f, 0.125f, -7));
    curve.postWrapMode = WrapMode::ClampForever;
    const AnimationCurve back = xAnimationCurveExtended::DeserializeAnimationCurve(
        xAnimationCurveExtended::SerializeAnimationCurve(curve));
    ASSERT_EQ(back.length(), 3);
    for (int i = 0; i < 3; ++i) {
        const Keyframe& a = curve.keys()[i];
        const Keyframe& b = back.keys()[i];
        EXPECT_EQ(a.time, b.time);
        EXPECT_EQ(a.value, b.value);
        EXPECT_EQ(a.inTangent, b.inTangent);
        EXPECT_EQ(a.outTangent, b.outTangent);
    }
    EXPECT_EQ(back.preWrapMode, WrapMode::Loop);
    EXPECT_EQ(back.postWrapMode, WrapMode::ClampForever);
    // An empty message is a curve without keys and with both wrap modes 0.
    const AnimationCurve empty = xAnimationCurveExtended::DeserializeAnimationCurve({});
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.preWrapMode, WrapMode::Default);
}

TEST(KvoCurveProto, RefusesBytesThatAreNotACurve) {
    // The NaN case is well formed as a message, with five bytes announced and five present, so it
    // is refused for its value. A 64-bit varint takes at most ten bytes, and the overlong tag is
    // still unfinished after eleven.
    const Bytes cases[] = {
        {0x0A, 0x05, 0x0D},                                                 // key longer than the data
        {0x0A},                                                             // length missing
        {0x0A, 0x05, 0x0D, 0x00, 0x00, 0xC0, 0x7F},                         // key with a NaN time
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, // overlong tag
        {0x00},                                                             // field number 0
    };
    for (const Bytes& bytes : cases)
        EXPECT_THROW(xAnimationCurveExtended::DeserializeAnimationCurve(bytes), CurveFormatError) << bytes.size();
}

// ---- binary object serializer and binder -------------------------------------

struct Foreign {
    int n = 0;
};
// Has a contract below but is not added to the registry, so a refusal of this type comes from the
// missing entry.
struct Unregistered {
    int n = 0;
};

} // namespace

template <>
struct KVO::BinaryContract<Foreign> {
    static constexpr const char* typeName = "Other.Foreign";
    static void write(const Foreign& f, BinaryMembersOut& out) { out.integer("n", f.n); }
    static Foreign read(const BinaryMembersIn& in) { return Foreign{static_cast<int>(in.integer("n", 0, -100, 100))}; }
};
template <>
struct KVO::BinaryContract<Unregistered> {
    static constexpr const char* typeName = "KVO.Unregistered";
    static void write(const Unregistered& u, BinaryMembersOut& out) { out.integer("n", u.n); }
    static Unregistered read(const BinaryMembersIn& in) { return Unregistered{static_cast<int>(in.integer("n"))}; }
};

namespace {

constexpr const char* ForeignModule = "OtherModule, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";

struct KvoBinaryObject : ::testing::Test {
    // The registry outlives a test, while the fixture is built anew for each one. Registering the
    // curve types therefore has to work when repeated, and the foreign entry is taken out again by
    // the destructor.
    KvoBinaryObject() {
        registerCurveBinaryTypes();
        BinaryTypeRegistry::add<Foreign>(ForeignModule);
    }
    ~KvoBinaryObject() override { BinaryTypeRegistry::remove<Foreign>(); }

    // A stream whose root object claims the given module and type.
    static Bytes streamOf(const std::string& module, const std::string& type) {
        // Both members go into any stream made here, so one helper serves a curve, which reads
        // postWrapMode, and Foreign, which reads n. A reader passes over members it does not ask
        // for.
        auto object = std::make_shared<BinaryObject>();
        object->assemblyName = module;
        object->typeName = type;
        object->members.push_back({"postWrapMode", BinaryValue{std::int64_t{4}}});
        object->members.push_back({"n", BinaryValue{std::int64_t{7}}});
        return BinaryFormatter::write(BinaryValue{object});
    }
};

TEST_F(KvoBinaryObject, CurveRoundTrips) {
    const xAnimationCurve curve = xAnimationCurve::ConvertFromAnimationCurve(knownCurve());
    const auto back = xSerialization<xAnimationCurve>::Deserialize(xSerialization<xAnimationCurve>::Serialize(curve));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->preWrapMode, 2);
    EXPECT_EQ(back->postWrapMode, 4);
    ASSERT_EQ(back->xkeyFrames.size(), 2u);
    EXPECT_EQ(back->xkeyFrames[1].inTangent, 2);
    EXPECT_EQ(back->xkeyFrames[1].time, 1);
    // A stream that holds an empty root value is valid and gives back a null pointer, not an
    // exception.
    EXPECT_FALSE(xSerialization<xAnimationCurve>::Deserialize(BinaryFormatter::write(BinaryValue{})));
}

TEST_F(KvoBinaryObject, BinderResolvesOwnModuleOfAnyVersionAndRefusesTheRest) {
    struct Case {
        const char* module;
        const char* type;
        bool resolves;
    };
    const Case cases[] = {
        {ThisModule::FullName, "KVO.xAnimationCurve", true},
        {"ZandriGame, Version=0.3.1.0, Culture=neutral, PublicKeyToken=null", "KVO.xAnimationCurve", true},
        {"ZandriGame", "KVO.xAnimationCurve", true},
        {ForeignModule, "Other.Foreign", true}, // another module is looked up unchanged
        {"OtherModule, Version=2.0.0.1, Culture=neutral, PublicKeyToken=null", "Other.Foreign", false},
        {"OtherModule, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null", "KVO.xAnimationCurve", false},
        {ThisModule::FullName, "Other.Foreign", false},
        {ThisModule::FullName, "KVO.Unregistered", false},
        {ThisModule::FullName, "KVO.xanimationcurve", false},
        {"", "", false},
    };
    VersionDeserializationBinder binder;
    for (const Case& c : cases) {
        const BinaryTypeEntry* entry = binder.BindToType(c.module, c.type);
        EXPECT_EQ(entry != nullptr, c.resolves) << c.module << " / " << c.type;
    }
}

TEST_F(KvoBinaryObject, ReaderBuildsOnlyTheRequestedRegisteredType) {
    // Another version of this program's module: read as the running build's type.
    const auto curve = xSerialization<xAnimationCurve>::Deserialize(
        streamOf("ZandriGame, Version=9.9.9.9", "KVO.xAnimationCurve"));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->postWrapMode, 4);
    EXPECT_TRUE(curve->xkeyFrames.empty()); // members the stream lacks read as defaults

    EXPECT_EQ(xSerialization<Foreign>::Deserialize(streamOf(ForeignModule, "Other.Foreign"))->n, 7);
    EXPECT_THROW(xSerialization<Foreign>::Deserialize(streamOf("OtherModule, Version=1.0.0.0", "Other.Foreign")),
                 UnknownTypeError);
    EXPECT_THROW(xSerialization<Unregistered>::Deserialize(streamOf(ThisModule::FullName, "KVO.Unregistered")),
                 UnknownTypeError);
    EXPECT_THROW(xSerialization<Unregistered>::Serialize(Unregistered{}), UnknownTypeError);
    // A resolvable root of another type than the one asked for.
    EXPECT_THROW(xSerialization<xKeyFrame>::Deserialize(streamOf(ThisModule::FullName, "KVO.xAnimationCurve")),
                 SerializationError);
}

TEST_F(KvoBinaryObject, RefusesMalformedOrOversizedStreams) {
    const Bytes good = xSerialization<xAnimationCurve>::Serialize(
        xAnimationCurve::ConvertFromAnimationCurve(knownCurve()));
    // Changes one byte in a copy of the valid stream. Bytes 0 to 3 are the magic letters, byte 4
    // is the version and byte 5 is the tag of the root value.
    auto with = [&](std::size_t at, std::uint8_t byte) {
        Bytes b = good;
        b[at] = byte;
        return b;
    };
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes deep = {'K', 'V', 'O', 'B', 1};
    // Tag 6 with count 1 opens an array whose single element is the next array, so two bytes buy
    // one more level of nesting.
    for (int i = 0; i < 40; ++i) deep.insert(deep.end(), {6, 1}); // arrays nested 40 deep
    deep.push_back(0);
    // As a base-128 varint the count is 4294967295, with no elements behind it. Reserving room by
    // the count alone would ask for gigabytes.
    Bytes hugeCount = {'K', 'V', 'O', 'B', 1, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    // As a varint the length is 2 to the power 63: nine bytes of 0x80 add nothing and the tenth
    // sets bit 63. Such a length is negative as a signed 64-bit number and can overflow when added
    // to a position.
    Bytes hugeText = {'K', 'V', 'O', 'B', 1, 5, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01};

    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"bad magic", with(0, 'X')},
        {"bad version", with(4, 2)},
        {"truncated", truncated},
        {"trailing", trailing},
        {"unknown tag", with(5, 9)},
        {"deep", deep},
        {"huge count", hugeCount},
        {"huge text", hugeText},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_THROW(xSerialization<xAnimationCurve>::Deserialize(bytes), SerializationError) << name;

    BinaryLimits small;
    small.maxBytes = good.size() - 1;
    EXPECT_THROW(xSerialization<xAnimationCurve>::Deserialize(good, small), SerializationError);
    // Resets the byte limit, so the next refusal comes from the value count. Two wrap modes and
    // two keys of several numbers each are more than three values.
    small = {};
    small.maxValues = 3;
    EXPECT_THROW(xSerialization<xAnimationCurve>::Deserialize(good, small), SerializationError);
}

TEST_F(KvoBinaryObject, MembersOfTheWrongKindAreRefused) {
    auto object = std::make_shared<BinaryObject>();
    object->assemblyName = ThisModule::FullName;
    object->typeName = "KVO.xAnimationCurve";
    object->members.push_back({"preWrapMode", BinaryValue{std::string("loop")}});
    EXPECT_THROW(xSerialization<xAnimationCurve>::Deserialize(BinaryFormatter::write(BinaryValue{object})),
                 SerializationError);
    // The object is held through a shared pointer, so this edit shows in the next write. The shift
    // has to start from a 64-bit number, since an int has no bit 40.
    object->members[0].value = BinaryValue{std::int64_t{1} << 40}; // beyond a 32-bit wrap mode
    EXPECT_THROW(xSerialization<xAnimationCurve>::Deserialize(BinaryFormatter::write(BinaryValue{object})),
                 SerializationError);

    auto key = std::make_shared<BinaryObject>();
    key->assemblyName = ThisModule::FullName;
    key->typeName = "KVO.xKeyFrame";
    key->members.push_back({"time", BinaryValue{1e300}}); // beyond float range
    EXPECT_THROW(xSerialization<xKeyFrame>::Deserialize(BinaryFormatter::write(BinaryValue{key})), SerializationError);
}

} // namespace
