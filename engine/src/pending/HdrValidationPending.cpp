// The HDR curve checks of a validation are not built yet: an HDR target
// cannot be validated, and its validation fails before the first patch.
#include "results/ValidationHdr.h"

namespace tintor {

std::int32_t prepareHdrValidation(stAPIColorPatchType&, const _SCalibrationTargetInformation&) {
    return kValidationTargetsUnusable;
}

std::int32_t checkHdrValidationCurves(_SValidationResult&, stAPIColorPatchType&, const _SCalibrationTargetInformation&,
                                      const _SMCClrInform&) {
    return kValidationTargetsUnusable;
}

}  // namespace tintor
