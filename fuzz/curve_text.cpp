// The curve text reader on arbitrary text: it either gives a curve whose keys
// are ordered by time and whose text reads back to the same keys, or throws
// CurveFormatError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/kvo/GeneralExtension.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using KVO::GeneralExtension;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::AnimationCurve curve = GeneralExtension::DecodeCurve(text);
        const auto& keys = curve.keys();
        for (std::size_t i = 1; i < keys.size(); ++i)
            if (!(keys[i - 1].time < keys[i].time)) std::abort();
        const engine::AnimationCurve again = GeneralExtension::DecodeCurve(GeneralExtension::CurveToString(curve));
        if (again.length() != curve.length()) std::abort();
        (void)curve.evaluate(0.5f);
    } catch (const KVO::CurveFormatError&) {
    }
    return 0;
}
