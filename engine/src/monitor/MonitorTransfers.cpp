/*
 * Repeats single monitor operations until one succeeds or ten tries have failed. The picture mode
 * is translated to the monitor's value once, before the tries, and every try reuses it.
 */
#include "monitor/MonitorTransfers.h"

#include "monitor/LutRegister.h"
#include "monitor/MonitorReadBacks.h"
#include "monitor/PictureMode.h"

namespace tintor {
namespace {

constexpr int kTries = 10;
constexpr std::int32_t kWriteFailed = 6;
constexpr std::int32_t kTransferAccessFailed = 7;

// Up to ten tries without a pause; 0 at the first success, else `failure`.
template <class Operation>
std::int32_t tryTenTimes(std::int32_t failure, Operation operation) {
    // The operation's own error code is dropped, so the caller sees only the code chosen for the
    // whole transfer. The operation may run ten times, so it has to be repeatable.
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (operation() == 0) return 0;
    }
    return failure;
}

}  // namespace

std::int32_t SetPeakBrightnessForPictureMode(unsigned int nits, _T_E_PICTUREMODE mode) {
    const std::uint32_t pictureModeValue = Kest_VEDU_GetPictureModeType(mode);
    return tryTenTimes(kWriteFailed,
                       [&] { return Kest_VEDU_SetPeakBrightnessForTargetPictureMode(nits, pictureModeValue); });
}

std::int32_t GetPeakBrightnessForPictureMode(unsigned int* nits, _T_E_PICTUREMODE mode) {
    const std::uint32_t pictureModeValue = Kest_VEDU_GetPictureModeType(mode);
    return tryTenTimes(kTransferAccessFailed,
                       [&] { return Kest_VEDU_GetPeakBrightnessForTargetPictureMode(nits, pictureModeValue); });
}

// This write reports 7 on failure, not the 6 used for the peak-brightness write.
std::int32_t Set1DLUTRegister(unsigned short index, unsigned short red, unsigned short green, unsigned short blue,
                              unsigned char flag) {
    return tryTenTimes(kTransferAccessFailed,
                       [&] { return Kest_VEDU_Set1DLUTRegister(index, red, green, blue, flag); });
}

// The outputs are filled only by a successful try, so after ten failures they still hold the
// caller's values.
std::int32_t GetPixelChecker(unsigned short x, unsigned short y, unsigned short* value1, unsigned short* value2,
                             unsigned short* value3, unsigned short* value4, unsigned short* value5,
                             unsigned short* value6) {
    return tryTenTimes(kTransferAccessFailed, [&] {
        return Kest_VEDU_GetPixelChecker(x, y, value1, value2, value3, value4, value5, value6);
    });
}

}  // namespace tintor
