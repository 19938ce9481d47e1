#include "results/MakeResults.h"

namespace tintor {

// The PQ and HLG curve checks are not built yet: an HDR result fails.
std::int32_t Kest_VEDU_MakeResults_for_HDR(_SCalibrationMeasurement*, stAPIColorPatchType,
                                           _SCalibrationTargetInformation) {
    return -1;
}

}  // namespace tintor
