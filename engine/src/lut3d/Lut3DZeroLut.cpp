/*
 * Writes a whole delta LUT in a single attempt, or resets the monitor's 3D LUT by command, without
 * the retries of the calibration's transfer.
 */
#include "lut3d/Lut3DZeroLut.h"

#include <memory>
#include <new>

#include "lut3d/Lut3DResultCodes.h"
#include "lut3d/Lut3DTransfer.h"
#include "monitor/ColorEngine.h"
#include "monitor/PatchDisplay.h"

namespace tintor {

namespace {

constexpr std::uint32_t kPatternBlockBytes = 4;
constexpr std::uint16_t kPatternBlockFlag = 1;

}  // namespace

std::int32_t writeFullDeltaLut(MStarDeltaLut& words) {
    unsigned char block[kPatternBlockBytes] = {};
    Kest_VEDU_DRAW_RGB_COLOR_PATCH(block, kPatternBlockBytes, kPatternBlockFlag);
    return writeMStarDeltaLutOnce(words);
}

std::int32_t Kest_VEDU_3DLUT_InitZeroLUT(bool fullWrite) {
    if (!fullWrite) return Kest_VEDU_3DLUT_Initialize_Zero();
    // The empty braces zero all the words, which is what makes this the identity. A failed
    // allocation becomes a result code instead of an exception.
    const std::unique_ptr<MStarDeltaLut> words(new (std::nothrow) MStarDeltaLut{});
    if (!words) return kLut3DCalibrationFailed;
    return writeFullDeltaLut(*words);
}

}  // namespace tintor
