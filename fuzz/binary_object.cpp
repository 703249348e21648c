// The binary object reader and binder on arbitrary bytes: a registered curve
// comes back, or SerializationError (UnknownTypeError included) is thrown;
// nothing else.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/kvo/xAnimationCurve.h"
#include "game/kvo/xSerialization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (KVO::registerCurveBinaryTypes(), true);
    (void)registered;
    try {
        const auto curve = KVO::xSerialization<KVO::xAnimationCurve>::Deserialize(std::span(data, size));
        if (curve) {
            const auto bytes = KVO::xSerialization<KVO::xAnimationCurve>::Serialize(*curve);
            (void)KVO::xSerialization<KVO::xAnimationCurve>::Deserialize(bytes);
            (void)curve->ToAnimationCurve();
        }
    } catch (const KVO::SerializationError&) {
    }
    return 0;
}
