// Result measurement and profiling are not part of this build. They fail rather
// than hand out a record or a profile that was never measured.
#include "runs/ResultSeams.h"

namespace tintor {

std::int32_t generateCalibrationResultStage(const stAPIColorPatchType&) {
    return -51;
}

bool startProfiling(const stAPIColorPatchType&) {
    return false;
}

}  // namespace tintor
