/*
 * Turns three plain inputs into one option without keeping state; in 3D LUT mode without combined
 * support, lutMode 1 gives e3DLUTTargetAccurate and lutMode 0 gives e3DLUTTargetFast.
 */
#include "shell/hub/ThreeDLutTargetOption.h"

T_E_3DLUT_TARGET_OPTION derive3DLUTTargetOption(std::int32_t calibrationMode, std::int32_t lutMode,
                                                bool is1DLUTWith3DLUTSupported) {
    if (calibrationMode != eCalibrationMode3DLUT) return e3DLUTTargetNone;
    constexpr std::int32_t kAccurateLutMode = 1;
    const bool accurate = lutMode == kAccurateLutMode;
    if (is1DLUTWith3DLUTSupported) return accurate ? e3DLUTTarget1DLUTWithAccurate : e3DLUTTarget1DLUTWithFast;
    return accurate ? e3DLUTTargetAccurate : e3DLUTTargetFast;
}
