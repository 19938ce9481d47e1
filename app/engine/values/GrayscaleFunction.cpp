/*
 * Forwards both directions of the JND conversion unchanged to the functions of
 * tintor/DicomGrayscale.h, without range checks of its own.
 */
#include "values/GrayscaleFunction.h"

#include "tintor/DicomGrayscale.h"

namespace app::values {

double jndIndexOfLuminance(double luminance) {
    return Calculate_JND_Barten_Model(luminance);
}

double luminanceOfJndIndex(double jndIndex) {
    return Calculate_Lumi_Barten_Model(jndIndex);
}

}  // namespace app::values
