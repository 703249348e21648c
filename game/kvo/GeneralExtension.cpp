/*
 * Turns animation curves into text and back, forces curves to run from (0, 0) to (1, 1), and wraps
 * text conversions around TextCodec. CurveToString and DecodeCurve must agree on field order and
 * on the "," and "$" separators. Both directions use the charconv functions for floats, so the
 * machine's locale plays no part. The functions keep no state, and failures in parsing, decoding
 * or preconditions come out as exceptions.
 */
#include "game/kvo/GeneralExtension.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "game/kvo/TextCodec.h"

namespace KVO {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Parses one trimmed field and demands that the number uses all of it: "1.5x" stops before the "x"
// and is refused, as is an empty field. With T = int, "1.5" fails too. A leading "+" is refused
// because from_chars does not accept one. `record` counts from 0 and is reported from 1.
template <class T>
T parseField(std::string_view field, std::size_t record, int position) {
    const std::string_view s = trimmed(field);
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw CurveFormatError("curve text: record " + std::to_string(record + 1) + ", field " +
                               std::to_string(position) + " is not a number: \"" + std::string(field.substr(0, 40)) +
                               "\"");
    return value;
}

} // namespace

std::string GeneralExtension::FloatToText(float value) {
    char buffer[64];
    // The shortest form of a float is far shorter than 64 characters, so the "0" fallback is only
    // a guard.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string GeneralExtension::CurveToString(const engine::AnimationCurve& curve) {
    std::string text;
    for (const engine::Keyframe& key : curve.keys()) {
        text += FloatToText(key.inTangent);
        text += ',';
        text += FloatToText(key.outTangent);
        text += ',';
        text += std::to_string(key.tangentMode());
        text += ',';
        text += FloatToText(key.time);
        text += ',';
        text += FloatToText(key.value);
        // The last record is closed as well, because DecodeCurve reads a record only when it finds
        // its "$".
        text += '$';
    }
    return text;
}

engine::AnimationCurve GeneralExtension::DecodeCurve(std::string_view text) {
    engine::AnimationCurve curve;
    std::size_t record = 0;
    // `start` is where the next record begins. For "0,0,0,0,0$2,2,0,1,1$" the closing marks are at
    // 9 and 19, so the pieces start at 0 and 10; the search from 20 finds nothing and ends the
    // loop.
    std::size_t start = 0;
    // Every piece that a "$" closes is a record; what follows the last "$" is ignored.
    for (std::size_t close = text.find('$'); close != std::string_view::npos; close = text.find('$', start), ++record) {
        const std::string_view piece = text.substr(start, close - start);
        start = close + 1;

        std::string_view fields[5];
        std::size_t count = 0;
        std::size_t from = 0;
        // Stops after five fields, so a sixth is never looked at. An empty piece, as in "$$",
        // still counts as one empty field and fails the check below.
        while (count < 5) {
            const std::size_t comma = piece.find(',', from);
            fields[count++] = piece.substr(from,
                                           comma == std::string_view::npos ? std::string_view::npos : comma - from);
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
        if (count < 5)
            throw CurveFormatError("curve text: record " + std::to_string(record + 1) + " has " +
                                   std::to_string(count) + " fields, five are needed");

        engine::Keyframe key;
        key.inTangent = parseField<float>(fields[0], record, 1);
        key.outTangent = parseField<float>(fields[1], record, 2);
        key.setTangentMode(parseField<int>(fields[2], record, 3));
        key.time = parseField<float>(fields[3], record, 4);
        key.value = parseField<float>(fields[4], record, 5);
        curve.addKey(key);
    }
    return curve;
}

void GeneralExtension::CorrectTheCurve(engine::AnimationCurve& curve) {
    // Edits a copy and hands it back through setKeys. With a single key, front and back are the
    // same element, so it ends at (1, 1).
    std::vector<engine::Keyframe> keys = curve.keys();
    if (keys.empty()) throw std::invalid_argument("CorrectTheCurve: the curve has no keys");
    keys.front().value = 0;
    keys.front().time = 0;
    keys.back().value = 1;
    keys.back().time = 1;
    curve.setKeys(std::move(keys));
}

void GeneralExtension::CorrectTheKVOCurve(KVOAnimationCurve& curves) {
    // All three pointers are tested before the first correction, so a missing curve leaves the
    // others unchanged.
    if (!curves.Curve_X || !curves.Curve_Y || !curves.Curve_Z)
        throw std::invalid_argument("CorrectTheKVOCurve: the curve set misses a curve");
    CorrectTheCurve(*curves.Curve_X);
    CorrectTheCurve(*curves.Curve_Y);
    CorrectTheCurve(*curves.Curve_Z);
}

// Both comparisons are false for NaN, which is how it reaches the last return.
float GeneralExtension::Normalize(float v) {
    if (v > 1) return 1;
    if (v < -1) return -1;
    return v;
}

std::string GeneralExtension::Base64Encode(std::string_view text) { return TextCodec::base64Encode(text); }

std::string GeneralExtension::Base64Decode(std::string_view encoded) {
    const auto bytes = TextCodec::base64Decode(encoded);
    if (!bytes) throw SerializationError("Base64Decode: the text is not Base64");
    // The detour through UTF-16 is what replaces malformed UTF-8 in the decoded bytes.
    return TextCodec::toUtf8(TextCodec::toUtf16(*bytes));
}

std::vector<std::uint8_t> GeneralExtension::GetASCIIBytes(std::string_view text) {
    // Copies bytes, not characters: "é" in UTF-8 gives the two bytes 0xC3 and 0xA9.
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string GeneralExtension::GetASCIIString(const std::vector<std::uint8_t>& bytes) {
    return TextCodec::toUtf8(
        TextCodec::toUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

} // namespace KVO
