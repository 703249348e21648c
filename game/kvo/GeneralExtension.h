#pragma once
// Curve text form and small text, number and Base64 helpers of the utility
// library.
//
// Curve text form: one record per key, in curve order, each record five
// fields joined by "," and closed by "$":
//     in-tangent , out-tangent , tangent mode , time , value $
// The tangent mode is always written as 0 and ignored when read. Numbers are
// written locale-independently as the shortest text that reads back to the
// same float ("0", "2", "0.7", "-1.5e-07", "inf", "nan"), so every text this
// writes reads back to the same keys on any machine. Example: keys (time 0,
// value 0, tangents 0) and (time 1, value 1, tangents 2) give
//     0,0,0,0,0$2,2,0,1,1$
// Weights, weighted mode and wrap modes are not carried.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/curve.h"
#include "game/kvo/KVOAnimationCurve.h"
#include "game/kvo/SerializationError.h"

namespace KVO {

class GeneralExtension {
public:
    // The empty text for a curve without keys.
    static std::string CurveToString(const engine::AnimationCurve& curve);
    // Splits at every "$" and ignores the last piece, so text without a final
    // "$" loses its last record. Each record needs at least five fields (more
    // are ignored); spaces and tabs around a field are allowed. Keys are added
    // with the curve's add-key operation: the result is ordered by time, and a
    // key at a time already taken (or at a NaN time) is dropped. Wrap modes
    // are the engine's defaults. Throws CurveFormatError (no partial curve).
    static engine::AnimationCurve DecodeCurve(std::string_view text);

    // First key to (time 0, value 0), then last key to (time 1, value 1);
    // tangents stay. With one key the second assignment wins. Throws
    // std::invalid_argument for a curve without keys, before changing it.
    static void CorrectTheCurve(engine::AnimationCurve& curve);
    // CorrectTheCurve on Curve_X, Curve_Y, then Curve_Z (a curve shared by
    // several axes is corrected more than once, which changes nothing more).
    // Throws std::invalid_argument for a missing curve.
    static void CorrectTheKVOCurve(KVOAnimationCurve& curves);

    // Clamped to -1..1; NaN stays NaN.
    static float Normalize(float v);

    // Base64 (with "=" padding) of the text's UTF-8 bytes, and back. Decoding
    // text that is not Base64 throws SerializationError; decoded bytes that
    // are not UTF-8 are read with U+FFFD for each bad sequence.
    static std::string Base64Encode(std::string_view text);
    static std::string Base64Decode(std::string_view encoded);
    static std::string EncodeBase64String(std::string_view text) { return Base64Encode(text); }
    static std::string DecodeBase64String(std::string_view encoded) { return Base64Decode(encoded); }

    // The text's UTF-8 bytes (identical to ASCII for ASCII text), and bytes
    // read as UTF-8.
    static std::vector<std::uint8_t> GetASCIIBytes(std::string_view text);
    static std::string GetASCIIString(const std::vector<std::uint8_t>& bytes);

    // The shortest locale-independent text that reads back to `value`.
    static std::string FloatToText(float value);
};

} // namespace KVO
