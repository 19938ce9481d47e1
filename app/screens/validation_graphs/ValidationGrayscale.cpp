#include "screens/validation_graphs/ValidationGrayscale.h"

#include "values/GrayscaleFunction.h"

namespace app::validation {

double luminanceToJNDIndex(double luminance) {
    return values::jndIndexOfLuminance(luminance);
}

double jndIndexToLuminance(double jndIndex) {
    constexpr double kFirstIndex = 1.0;
    return values::luminanceOfJndIndex(jndIndex >= kFirstIndex ? jndIndex : kFirstIndex);
}

}  // namespace app::validation
