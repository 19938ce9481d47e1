/*
 * Turns a gamma into its integer code, tolerating values slightly below a tenth.
 */
#include "color/GammaCode.h"

#include "platform/NumericConversion.h"

namespace tintor {

std::int32_t gammaCodeOf(double gamma) {
    return platform::truncateClamped<std::int32_t>((gamma + 0.01) * 10.0).value_or(0);
}

}  // namespace tintor
