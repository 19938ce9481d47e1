/*
 * Translates the application's picture modes to monitor values, selects a mode through a register,
 * and sets or reads the peak brightness kept for a mode. The peak commands do not use the register
 * path: they go through application callbacks, with a raw layer that maps the callback's answer to
 * a result code and a friendlier layer above it that builds the block or unpacks the reply.
 */
#include "monitor/PictureMode.h"

#include <algorithm>
#include <iterator>

#include "frame/CallbackTable.h"
#include "frame/RunStop.h"
#include "monitor/CommandSequence.h"
#include "monitor/Registers.h"

namespace tintor {

std::array<std::uint8_t, 6> buildPeakBrightnessBlock(std::uint32_t peak, std::uint32_t pictureModeValue) {
    // Clamping keeps an oversized peak at the maximum instead of wrapping: 70000 is sent as 65535,
    // not 4464. The mode value gets no clamp and loses its upper bits. Mode value 27 with peak
    // 1000 gives 00 1B 03 E8 00 00.
    const std::uint32_t clampedPeak = std::min<std::uint32_t>(peak, 0xFFFFU);
    return {static_cast<std::uint8_t>(pictureModeValue >> 8), static_cast<std::uint8_t>(pictureModeValue),
            static_cast<std::uint8_t>(clampedPeak >> 8), static_cast<std::uint8_t>(clampedPeak), 0, 0};
}

extern "C" std::uint32_t Kest_VEDU_GetPictureModeType(_T_E_PICTUREMODE mode) {
    constexpr std::uint32_t kValues[] = {27, 50, 23, 56, 51, 52, 53, 26, 15, 55, 54, 18, 19};
    // Modes count from 1, so mode 2 reads slot 1 and yields 50. The signed cast lets mode 0 become
    // -1 and reach the fallback.
    const auto index = static_cast<std::int32_t>(mode) - 1;
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kValues))) return 27;
    return kValues[index];
}

extern "C" std::int32_t Kest_VEDU_ChangePictureMode(std::uint32_t value) {
    // An unrecognised scaler is refused before anything is written.
    if (currentScalerFamily() == ScalerFamily::Unrecognised) return kScalerNotHandled;
    return writeThenWait(vcp::kPictureMode, static_cast<std::uint16_t>(value & 0xFFFFU), 50);
}

extern "C" std::int32_t Kest_VEDU_SET_PEAKBRIGHTNESS_FOR_TARGET_PICTUREMODE(unsigned char* block,
                                                                            std::uint32_t length,
                                                                            std::uint16_t width) {
    const auto result = frame::callApplication(&S_MCC_CALLBACKS::pfnSetPeakBrightnessForTargetPictureMode,
                                               static_cast<void*>(block), static_cast<int>(length),
                                               static_cast<int>(width));
    return result == 0 ? kMonitorOk : kRegisterCommandFailed;
}

extern "C" std::int32_t Kest_VEDU_GET_PEAKBRIGHTNESS_FOR_TARGET_PICTUREMODE(std::uint32_t pictureModeValue,
                                                                            std::uint16_t* peak,
                                                                            std::uint16_t* second) {
    const auto result = frame::callApplication(&S_MCC_CALLBACKS::pfnGetPeakBrightnessForTargetPictureMode,
                                               static_cast<int>(pictureModeValue), peak, second);
    return result == 0 ? kMonitorOk : kRegisterCommandFailed;
}

extern "C" std::int32_t Kest_VEDU_SetPeakBrightnessForTargetPictureMode(std::uint32_t peak,
                                                                        std::uint32_t pictureModeValue) {
    auto block = buildPeakBrightnessBlock(peak, pictureModeValue);
    const std::int32_t result =
        Kest_VEDU_SET_PEAKBRIGHTNESS_FOR_TARGET_PICTUREMODE(block.data(), block.size(), 1);
    // The pause follows a refused block too, so the next command is spaced out either way.
    frame::waitMilliseconds(100);
    return result;
}

extern "C" std::int32_t Kest_VEDU_GetPeakBrightnessForTargetPictureMode(std::uint32_t* peak,
                                                                        std::uint32_t pictureModeValue) {
    // Locals receive both words, so the callback gets valid storage even if the caller passes a
    // null `peak`. The second word is read and dropped.
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    const std::int32_t result = Kest_VEDU_GET_PEAKBRIGHTNESS_FOR_TARGET_PICTUREMODE(pictureModeValue, &first, &second);
    // On failure the caller's value is left as it was.
    if (result == 0 && peak != nullptr) *peak = first;
    frame::waitMilliseconds(100);
    return result;
}

}  // namespace tintor
