// The protocol-buffers curve reader on arbitrary bytes: it either gives a
// curve that writes and reads back to the same number of keys, or throws
// CurveFormatError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/kvo/xAnimationCurve.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using KVO::xAnimationCurveExtended;
    try {
        const engine::AnimationCurve curve = xAnimationCurveExtended::DeserializeAnimationCurve(std::span(data, size));
        const auto bytes = xAnimationCurveExtended::SerializeAnimationCurve(curve);
        if (xAnimationCurveExtended::DeserializeAnimationCurve(bytes).length() != curve.length()) std::abort();
        (void)curve.evaluate(0.25f);
    } catch (const KVO::CurveFormatError&) {
    }
    return 0;
}
