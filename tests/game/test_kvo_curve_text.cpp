/*
 * Checks the text form of an animation curve and the small helpers beside it. A curve is written
 * as one record per key, with the fields in-tangent, out-tangent, tangent mode, time and value,
 * and "$" ends a record. The tests write curves, read them back and compare the keys, then feed
 * the reader loose and broken records. The last tests pin the ends of a curve to 0 and 1 and check
 * clamping and Base64.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/kvo/GeneralExtension.h"

using engine::AnimationCurve;
using engine::Keyframe;
using KVO::GeneralExtension;

namespace {

struct Key {
    float time, value, inTangent, outTangent;
};

std::vector<Key> keysOf(const AnimationCurve& curve) {
    std::vector<Key> out;
    for (const Keyframe& k : curve.keys()) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return out;
}

// A wrong key count ends this helper before the loop can index past the shorter list; the calling
// test goes on.
void expectKeys(const AnimationCurve& curve, const std::vector<Key>& expected, const std::string& what) {
    const auto actual = keysOf(curve);
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Bitwise equality: the text must give back exactly the same floats.
        EXPECT_EQ(actual[i].time, expected[i].time) << what << " key " << i;
        EXPECT_EQ(actual[i].value, expected[i].value) << what << " key " << i;
        EXPECT_EQ(actual[i].inTangent, expected[i].inTangent) << what << " key " << i;
        EXPECT_EQ(actual[i].outTangent, expected[i].outTangent) << what << " key " << i;
    }
}

TEST(KvoCurveText, WritesOneRecordPerKey) {
    AnimationCurve curve;
    curve.addKey(Keyframe(0, 0, 0, 0));
    curve.addKey(Keyframe(1, 1, 2, 2));
    EXPECT_EQ(GeneralExtension::CurveToString(curve), "0,0,0,0,0$2,2,0,1,1$");
    EXPECT_EQ(GeneralExtension::CurveToString(AnimationCurve{}), "");
}

TEST(KvoCurveText, RoundTripKeepsEveryFloatExactly) {
    const std::vector<std::vector<Key>> curves = {
        {},
        {{0.5f, -0.25f, 0, 0}},
        {{0, 0, 0, 0}, {0.1f, 1.0f / 3.0f, 1e-7f, -3.4028235e38f}, {1, 1, 2, 2}},
        {{-2.5f, 1e30f, std::numeric_limits<float>::denorm_min(), 123456.789f}, {7, -0.0f, 0.3f, 0.7f}},
        {{0, 0, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}, {1, 1, 0, 0}},
    };
    for (const auto& keys : curves) {
        AnimationCurve curve;
        for (const Key& k : keys) curve.addKey(Keyframe(k.time, k.value, k.inTangent, k.outTangent));
        // Set away from the default, so the check below shows that the text drops wrap modes and
        // the decoded curve has those of a new one.
        curve.preWrapMode = engine::WrapMode::Loop;
        const std::string text = GeneralExtension::CurveToString(curve);
        const AnimationCurve back = GeneralExtension::DecodeCurve(text);
        expectKeys(back, keys, text);
        EXPECT_EQ(back.preWrapMode, AnimationCurve{}.preWrapMode) << "wrap modes are not carried";
        EXPECT_EQ(GeneralExtension::CurveToString(back), text);
    }
}

TEST(KvoCurveText, DecodesRecordsAsTheReaderDefinesThem) {
    struct Case {
        const char* text;
        std::vector<Key> keys;
    };
    // In the record 1,2,7,0.25,3 the fourth field is the time and the fifth the value, which gives
    // a key at 0.25 with value 3 and tangents 1 and 2. A record counts only once its "$" is
    // reached, so text after the last one is dropped without an error.
    const Case cases[] = {
        {"", {}},
        {"0,0,0,0,0$2,2,0,1,1", {{0, 0, 0, 0}}},                // no final "$": the last record is lost
        {"2,2,0,1,1$0,0,0,0,0$", {{0, 0, 0, 0}, {1, 1, 2, 2}}}, // any time order, sorted by time
        {"0,0,0,0.5,1$9,9,0,0.5,2$", {{0.5f, 1, 0, 0}}},        // a taken time keeps the first key
        {"1,2,7,0.25,3,extra,fields$", {{0.25f, 3, 1, 2}}},     // tangent mode and extra fields ignored
        {" 1 ,\t2, 0 ,0.5 , 4 $", {{0.5f, 4, 1, 2}}},           // blanks around fields
        {"0,0,0,nan,1$0,0,0,1,1$", {{1, 1, 0, 0}}},             // a NaN time cannot be placed
        {"0,0,0,0,0$trailing garbage", {{0, 0, 0, 0}}},
    };
    for (const Case& c : cases) expectKeys(GeneralExtension::DecodeCurve(c.text), c.keys, c.text);
}

TEST(KvoCurveText, RefusesRecordsThatAreNotFiveNumbers) {
    // The tangent mode has to be a whole number even though it is not used, so 0.5 is refused in
    // third place. 1e50 is beyond float, and a hex number or a leading plus is not accepted. In
    // 0,0,0,0,1,5$0,0$ the first record is fine, as a sixth field is ignored, and the second fails
    // for want of fields.
    for (const char* text : {"$", "0,0,0,0$", "0,0,0,0,0$1,1,0,1$", "a,0,0,0,0$", "0,0,0.5,0,0$", "0,0,0,1e50,0$",
                             "0,0,0,0,$", "0,0,0,0,0x1$", "0,0,0,0,1,5$0,0$", "0;0;0;0;0$", "0,0,0,+1,0$"}) {
        EXPECT_THROW(GeneralExtension::DecodeCurve(text), KVO::CurveFormatError) << text;
    }
}

TEST(KvoCurveText, CorrectTheCurvePinsTheEnds) {
    AnimationCurve curve(
        std::vector<Keyframe>{Keyframe(0.2f, 0.1f, 3, 4), Keyframe(0.5f, 0.7f), Keyframe(0.9f, 0.8f, 5, 6)});
    GeneralExtension::CorrectTheCurve(curve);
    expectKeys(curve, {{0, 0, 3, 4}, {0.5f, 0.7f, 0, 0}, {1, 1, 5, 6}}, "three keys");

    AnimationCurve single(std::vector<Keyframe>{Keyframe(0.3f, 0.4f)});
    // A lone key is both first and last. It ends at 1,1, so the end correction wins over the start
    // correction.
    GeneralExtension::CorrectTheCurve(single);
    expectKeys(single, {{1, 1, 0, 0}}, "one key");

    AnimationCurve empty;
    EXPECT_THROW(GeneralExtension::CorrectTheCurve(empty), std::invalid_argument);

    KVO::KVOAnimationCurve set;
    set.Curve_Y = std::make_shared<AnimationCurve>(std::vector<Keyframe>{Keyframe(0.2f, 0.3f), Keyframe(0.6f, 0.9f)});
    GeneralExtension::CorrectTheKVOCurve(set);
    expectKeys(*set.Curve_Y, {{0, 0, 0, 0}, {1, 1, 0, 0}}, "curve set");
    // With this curve gone the set cannot be corrected, and the call throws where it could have
    // skipped the gap.
    set.Curve_Z.reset();
    EXPECT_THROW(GeneralExtension::CorrectTheKVOCurve(set), std::invalid_argument);
}

TEST(KvoCurveText, SmallHelpers) {
    const std::pair<float, float> normalize[] = {{1.5f, 1}, {-3, -1}, {0.25f, 0.25f}, {1, 1}, {-1, -1}};
    for (auto [in, out] : normalize) EXPECT_EQ(GeneralExtension::Normalize(in), out) << in;
    EXPECT_TRUE(std::isnan(GeneralExtension::Normalize(std::nanf(""))));

    // The accented letter is two UTF-8 bytes, C3 A9, so the text has six bytes and encodes to
    // eight characters without padding.
    EXPECT_EQ(GeneralExtension::Base64Encode("h\xC3\xA9llo"), "aMOpbGxv");
    EXPECT_EQ(GeneralExtension::Base64Decode("aMOpbGxv"), "h\xC3\xA9llo");
    EXPECT_EQ(GeneralExtension::DecodeBase64String(GeneralExtension::EncodeBase64String("x")), "x");
    EXPECT_EQ(GeneralExtension::Base64Decode("/w=="), "\xEF\xBF\xBD"); // a lone 0xFF byte is not UTF-8
    EXPECT_THROW(GeneralExtension::Base64Decode("not base64!"), KVO::SerializationError);
    EXPECT_EQ(GeneralExtension::GetASCIIString(GeneralExtension::GetASCIIBytes("abc")), "abc");
}

} // namespace
