#pragma once
// Surrogates that carry an animation curve through the protocol-buffers and
// binary object serializers. They keep each key's time, value and tangents
// and both wrap modes; weights and weighted mode are not carried.
//
// Protocol-buffers form of a curve (message xAnimationCurve):
//     field 1  each key, in curve order, as an embedded xKeyFrame message
//              (length-delimited, one occurrence per key)
//     field 2  pre-wrap mode, varint
//     field 3  post-wrap mode, varint
// xKeyFrame: fields 1 to 4 = time, value, in-tangent, out-tangent as 32-bit
// little-endian floats (fixed 32-bit wire type). Fields are written in
// ascending tag order; a zero field is not written and an absent one reads
// as zero, so a curve without keys is written without field 1 and reads back
// as a curve without keys.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/curve.h"
#include "game/kvo/BinaryTypeRegistry.h"
#include "game/kvo/xSerialization.h"

namespace KVO {

class xKeyFrame {
public:
    float inTangent = 0;
    float outTangent = 0;
    float time = 0;
    float value = 0;

    static xKeyFrame ConvertFromKeyFrame(const engine::Keyframe& key);
    // Weights zero, not weighted.
    engine::Keyframe ToKeyFrame() const;
};

class xAnimationCurve {
public:
    int postWrapMode = 0;
    int preWrapMode = 0;
    std::vector<xKeyFrame> xkeyFrames;

    static xAnimationCurve ConvertFromAnimationCurve(const engine::AnimationCurve& crv);
    // Keys in order (the curve sorts them by time, keeping keys at equal
    // times), then both wrap modes. Throws CurveFormatError for a key whose
    // time is NaN, which no curve can order.
    engine::AnimationCurve ToAnimationCurve() const;
};

class xAnimationCurveExtended {
public:
    static std::vector<std::uint8_t> SerializeAnimationCurve(const engine::AnimationCurve& curve);
    // Throws CurveFormatError for bytes that are not a curve message.
    static engine::AnimationCurve DeserializeAnimationCurve(std::span<const std::uint8_t> bytes);
};

// Registers xKeyFrame and xAnimationCurve with the binary object serializer.
void registerCurveBinaryTypes();

template <>
struct ProtoContract<xKeyFrame> {
    static std::vector<std::uint8_t> write(const xKeyFrame& key);
    static xKeyFrame read(std::span<const std::uint8_t> bytes);
};

template <>
struct ProtoContract<xAnimationCurve> {
    static std::vector<std::uint8_t> write(const xAnimationCurve& curve);
    static xAnimationCurve read(std::span<const std::uint8_t> bytes);
};

template <>
struct BinaryContract<xKeyFrame> {
    static constexpr const char* typeName = "KVO.xKeyFrame";
    static void write(const xKeyFrame& key, BinaryMembersOut& out);
    static xKeyFrame read(const BinaryMembersIn& in);
};

template <>
struct BinaryContract<xAnimationCurve> {
    static constexpr const char* typeName = "KVO.xAnimationCurve";
    static void write(const xAnimationCurve& curve, BinaryMembersOut& out);
    static xAnimationCurve read(const BinaryMembersIn& in);
};

} // namespace KVO
