#include "frame/RunStop.h"
#include "monitor/LutTransfer.h"
#include "monitor/LutTransferCompletion.h"
#include "monitor/LutTransferSteps.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"

// HDR tone data: a header word on the gamma-LUT register naming the curve, the
// data block through the PQ or HLG callback, then a wait for status 2.
namespace tintor {
namespace {

constexpr std::uint32_t kCurveHlg = 2;
constexpr std::uint16_t kHeaders[] = {6, 14, 22};
constexpr long kStepMilliseconds = 300;
constexpr long kAfterAppliedMilliseconds = 100;
constexpr int kPollReads = 101;  // the first read and 100 more

}  // namespace

extern "C" std::int32_t Kest_VEDU_Write_HDR_Data_MStar_USB_Quarnet(std::uint8_t* data, std::uint32_t curve,
                                                                   std::uint32_t length) {
    monitor::ProgressBarBlock block;
    platform::log::plain("[MSTAR_Quarnet USB] Write HDR Data LUT ==========================================");
    if (data == nullptr || curve > kCurveHlg) {
        platform::log::plain("[MSTAR_Quarnet USB] HDR data refused: curve %u", curve);
        return kLutTransferFailed;
    }
    std::int32_t result = Kest_VEDU_SetGammaLUT(kHeaders[curve]);
    if (result != kMonitorOk) return result;
    frame::waitMilliseconds(kStepMilliseconds);
    result = monitor::readGammaLutAcceptance();
    if (result != kMonitorOk) return result;
    frame::waitMilliseconds(kStepMilliseconds);

    result = curve == kCurveHlg ? Kest_VEDU_SEND_HDR_HLG_DATA(data, length, kBlockWidthBytes)
                                : Kest_VEDU_SEND_HDR_PQ_DATA(data, length, kBlockWidthBytes);
    if (result != kMonitorOk) return result;
    frame::waitMilliseconds(kStepMilliseconds);

    if (monitor::pollGammaLutApplied(kPollReads) != kMonitorOk) return kLutTransferFailed;
    frame::waitMilliseconds(kAfterAppliedMilliseconds);
    return kMonitorOk;
}

}  // namespace tintor
