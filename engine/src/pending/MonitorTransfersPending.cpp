/*
 * Refuses each transfer with a fixed nonzero code and leaves the output pointers unwritten, so
 * callers must check the code first. Setting the peak brightness answers 6, the others 7.
 */
#include "monitor/MonitorTransfers.h"

namespace tintor {

std::int32_t SetPeakBrightnessForPictureMode(unsigned int, _T_E_PICTUREMODE) { return 6; }
std::int32_t GetPeakBrightnessForPictureMode(unsigned int*, _T_E_PICTUREMODE) { return 7; }
std::int32_t Set1DLUTRegister(unsigned short, unsigned short, unsigned short, unsigned short, unsigned char) {
    return 7;
}
std::int32_t GetPixelChecker(unsigned short, unsigned short, unsigned short*, unsigned short*, unsigned short*,
                             unsigned short*, unsigned short*, unsigned short*) {
    return 7;
}

}  // namespace tintor
