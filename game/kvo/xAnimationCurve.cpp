/*
 * Converts engine curves to plain surrogate objects and back, and moves those surrogates through
 * two storage formats. For protocol buffers, the surrogate is copied into a generated wire message
 * and then to bytes, and reading takes the same steps backwards. The binary object form skips the
 * wire messages and stores named members instead. Both forms meet at the surrogate, so a new
 * member has to be added to the engine conversions and to each format's write and read.
 */
#include "game/kvo/xAnimationCurve.h"

#include <climits>
#include <cmath>
#include <string>

#include "game/kvo/curve.pb.h"

namespace KVO {

namespace {

// Far beyond any curve a designer makes; keeps a hostile message from asking
// for millions of keys.
constexpr std::size_t MaxCurveMessageBytes = 16u << 20;

// Shared by both message types; what names the message in the error text. Oversized and malformed
// input both surface as CurveFormatError, so callers never see a half-parsed message.
template <class Message>
Message parseMessage(std::span<const std::uint8_t> bytes, const char* what) {
    // Checked before parsing, which also keeps the narrowing to int below in range: the limit is
    // 16,777,216 bytes, and a message of exactly that size is still accepted.
    if (bytes.size() > MaxCurveMessageBytes)
        throw CurveFormatError(std::string(what) + ": the message is larger than the limit");
    Message message;
    if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
        throw CurveFormatError(std::string(what) + ": the bytes are not a valid message");
    return message;
}

// Takes the common base class, so single keys and whole curves share it.
std::vector<std::uint8_t> bytesOf(const google::protobuf::MessageLite& message) {
    const std::string bytes = message.SerializeAsString();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

xKeyFrame fromWire(const wire::xKeyFrame& m) {
    xKeyFrame key;
    key.time = m.time();
    key.value = m.value();
    key.inTangent = m.intangent();
    key.outTangent = m.outtangent();
    return key;
}

// Fills an existing message instead of returning one, so that it can write straight into a key
// embedded in a curve message.
void toWire(const xKeyFrame& key, wire::xKeyFrame& m) {
    m.set_time(key.time);
    m.set_value(key.value);
    m.set_intangent(key.inTangent);
    m.set_outtangent(key.outTangent);
}

} // namespace

xKeyFrame xKeyFrame::ConvertFromKeyFrame(const engine::Keyframe& key) {
    xKeyFrame out;
    out.time = key.time;
    out.value = key.value;
    out.inTangent = key.inTangent;
    out.outTangent = key.outTangent;
    return out;
}

engine::Keyframe xKeyFrame::ToKeyFrame() const {
    // Weights are not part of the surrogate, so they are set explicitly and do not depend on the
    // constructor's defaults.
    engine::Keyframe key(time, value, inTangent, outTangent);
    key.inWeight = 0;
    key.outWeight = 0;
    key.weightedMode = engine::WeightedMode::None;
    return key;
}

xAnimationCurve xAnimationCurve::ConvertFromAnimationCurve(const engine::AnimationCurve& crv) {
    xAnimationCurve out;
    // Wrap modes travel as the enumeration's numbers, so renumbering engine::WrapMode would change
    // the meaning of stored curves.
    out.preWrapMode = static_cast<int>(crv.preWrapMode);
    out.postWrapMode = static_cast<int>(crv.postWrapMode);
    out.xkeyFrames.reserve(crv.keys().size());
    for (const engine::Keyframe& key : crv.keys()) out.xkeyFrames.push_back(xKeyFrame::ConvertFromKeyFrame(key));
    return out;
}

engine::AnimationCurve xAnimationCurve::ToAnimationCurve() const {
    std::vector<engine::Keyframe> keys;
    keys.reserve(xkeyFrames.size());
    for (const xKeyFrame& key : xkeyFrames) {
        // Tested while collecting, before the curve is built, since a NaN compares false with
        // everything and would upset sorting by time.
        if (std::isnan(key.time)) throw CurveFormatError("xAnimationCurve: a key has no time (NaN)");
        keys.push_back(key.ToKeyFrame());
    }
    engine::AnimationCurve curve(std::move(keys));
    // The constructor receives only keys, so the wrap modes have to be assigned afterwards.
    curve.preWrapMode = static_cast<engine::WrapMode>(preWrapMode);
    curve.postWrapMode = static_cast<engine::WrapMode>(postWrapMode);
    return curve;
}

std::vector<std::uint8_t> xAnimationCurveExtended::SerializeAnimationCurve(const engine::AnimationCurve& curve) {
    return xSerialization<xAnimationCurve>::SerializeProto(xAnimationCurve::ConvertFromAnimationCurve(curve));
}

engine::AnimationCurve xAnimationCurveExtended::DeserializeAnimationCurve(std::span<const std::uint8_t> bytes) {
    // Two stages can fail here: parsing the bytes, and then converting a well-formed message that
    // holds a NaN time.
    return xSerialization<xAnimationCurve>::DeserializeProto(bytes).ToAnimationCurve();
}

void registerCurveBinaryTypes() {
    // Keys are registered as well as curves because a curve stores its keys as nested objects of
    // their own type.
    BinaryTypeRegistry::add<xKeyFrame>();
    BinaryTypeRegistry::add<xAnimationCurve>();
}

// ---- protocol buffers ------------------------------------------------------

std::vector<std::uint8_t> ProtoContract<xKeyFrame>::write(const xKeyFrame& key) {
    wire::xKeyFrame m;
    toWire(key, m);
    return bytesOf(m);
}

xKeyFrame ProtoContract<xKeyFrame>::read(std::span<const std::uint8_t> bytes) {
    return fromWire(parseMessage<wire::xKeyFrame>(bytes, "xKeyFrame"));
}

std::vector<std::uint8_t> ProtoContract<xAnimationCurve>::write(const xAnimationCurve& curve) {
    wire::xAnimationCurve m;
    m.set_prewrapmode(curve.preWrapMode);
    m.set_postwrapmode(curve.postWrapMode);
    // add_xkeyframes appends an empty embedded message and returns a pointer to it, which toWire
    // fills in place; the message keeps ownership.
    for (const xKeyFrame& key : curve.xkeyFrames) toWire(key, *m.add_xkeyframes());
    return bytesOf(m);
}

xAnimationCurve ProtoContract<xAnimationCurve>::read(std::span<const std::uint8_t> bytes) {
    const auto m = parseMessage<wire::xAnimationCurve>(bytes, "xAnimationCurve");
    xAnimationCurve curve;
    curve.preWrapMode = m.prewrapmode();
    curve.postWrapMode = m.postwrapmode();
    curve.xkeyFrames.reserve(static_cast<std::size_t>(m.xkeyframes_size()));
    for (const auto& key : m.xkeyframes()) curve.xkeyFrames.push_back(fromWire(key));
    return curve;
}

// ---- binary object serializer ----------------------------------------------

void BinaryContract<xKeyFrame>::write(const xKeyFrame& key, BinaryMembersOut& out) {
    // The strings are the stored member names. They must match those in read, and changing one
    // would cut the link to streams already written.
    out.real("inTangent", key.inTangent);
    out.real("outTangent", key.outTangent);
    out.real("time", key.time);
    out.real("value", key.value);
}

xKeyFrame BinaryContract<xKeyFrame>::read(const BinaryMembersIn& in) {
    xKeyFrame key;
    key.inTangent = in.realAsFloat("inTangent");
    key.outTangent = in.realAsFloat("outTangent");
    key.time = in.realAsFloat("time");
    key.value = in.realAsFloat("value");
    return key;
}

void BinaryContract<xAnimationCurve>::write(const xAnimationCurve& curve, BinaryMembersOut& out) {
    out.integer("postWrapMode", curve.postWrapMode);
    out.integer("preWrapMode", curve.preWrapMode);
    out.objects("xkeyFrames", curve.xkeyFrames);
}

xAnimationCurve BinaryContract<xAnimationCurve>::read(const BinaryMembersIn& in) {
    xAnimationCurve curve;
    // The bounds passed are those of int, matching the narrowing cast.
    curve.postWrapMode = static_cast<int>(in.integer("postWrapMode", 0, INT_MIN, INT_MAX));
    curve.preWrapMode = static_cast<int>(in.integer("preWrapMode", 0, INT_MIN, INT_MAX));
    curve.xkeyFrames = in.objects<xKeyFrame>("xkeyFrames");
    return curve;
}

} // namespace KVO
