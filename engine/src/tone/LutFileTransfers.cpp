/*
 * Sends ready-made LUT arrays to the monitor by the route its scaler needs. A 1D request first
 * puts the monitor into its calibration state, then a switch on the global scaler type picks the
 * writer and the frame length it requires; Realtek transfers are followed by a wait and a poll for
 * completion. A 3D request goes straight to one writer. Both entry points fold the low-level
 * results into engine status codes.
 */
#include "tone/LutFileTransfers.h"

#include "color/GammaCode.h"
#include "frame/CallbackTable.h"
#include "frame/RunStop.h"
#include "monitor/LutFileCalibrationState.h"
#include "monitor/LutTransfer.h"
#include "monitor/LutTransferCompletion.h"
#include "monitor/MonitorInterface.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "tintor/StatusCodes.h"
#include "tone/GammaTablePacking.h"

namespace tintor {
namespace {

constexpr std::uint32_t kRealtekMonitorWithDefaultPostLut = 1;
constexpr long kBeforeCompletionPollMilliseconds = 8000;
constexpr int kCompletionPollReads = 101;
constexpr int kGammaTableEntries = 256;

// Borrows the caller's arrays, which were checked for null beforehand; `count` holds for each of
// the three.
struct FileLut {
    int count;
    std::uint16_t* red;
    std::uint16_t* green;
    std::uint16_t* blue;
};

using FrameWriter = std::int32_t (*)(std::uint16_t*, std::uint16_t*, std::uint16_t*, std::uint32_t);

// The caller's arrays must hold the whole frame the writer sends.
std::int32_t sendFrames(const FileLut& lut, FrameWriter writer, int frameWords) {
    // The writer gets bare pointers and a length, so a short array has to be stopped here: 256
    // words are refused where 259 are needed.
    if (lut.count < frameWords) {
        platform::log::plain("=========== 1D LUT of %d words refused: %d needed ===========", lut.count, frameWords);
        return kLutTransferFailed;
    }
    return writer(lut.red, lut.green, lut.blue, static_cast<std::uint32_t>(frameWords));
}

std::int32_t waitForRealtekCompletion(std::int32_t transferResult) {
    // A refused or failed transfer returns at once, without the 8-second wait and the poll.
    if (transferResult != kMonitorOk) return transferResult;
    frame::waitMilliseconds(kBeforeCompletionPollMilliseconds);
    return monitor::pollGammaLutApplied(kCompletionPollReads);
}

// A DICOM LUT reaches a Realtek monitor only as the default PCM post table of
// monitor 1; other monitors have no path for it, and the request fails.
std::int32_t sendRealtekDicom() {
    // Starting from 0 means that an id the call does not fill in is refused below.
    std::uint32_t monitorId = 0;
    Kest_VEDU_GetMonitorID(&monitorId);
    if (monitorId != kRealtekMonitorWithDefaultPostLut) {
        platform::log::plain("=========== No DICOM 1D LUT path for Realtek monitor %u ===========", monitorId);
        return kLutTransferFailed;
    }
    // The file's arrays are not used on this path, so their length is not checked either.
    return waitForRealtekCompletion(Kest_VEDU_WriteCalculatedDefaultPostLUTData_PCMMode_Realtek());
}

std::int32_t sendByScaler(int gammaCode, const FileLut& lut) {
    switch (m_stMonitorInterface.nScalerType) {
    case kScalerMStar:
        return gammaCode == kGammaCodeDicom ? sendFrames(lut, Kest_VEDU_Write_Gamma_UncompressedLUT_MStar_USB, 1027)
                                            : sendFrames(lut, Kest_VEDU_Write_Gamma_LUT_MStar_USB, 131);
    case kScalerQuarnet:
        return sendFrames(lut, Kest_VEDU_Write_Gamma_UncompressedLUT_MStar_USB_Quarnet, 259);
    case kScalerRealtek:
        if (gammaCode == kGammaCodeDicom) return sendRealtekDicom();
        return waitForRealtekCompletion(
            sendFrames(lut, Kest_VEDU_Write_Post_Gamma_UncompressedLUT_OCGMode_Realtek_USB, 1028));
    case kScalerSTM:
        // This writer takes no length, so the 256 entries per channel are checked here.
        if (lut.count < kGammaTableEntries) return kLutTransferFailed;
        return Kest_VEDU_WriteLUTData_STM(lut.red, lut.green, lut.blue);
    case kScalerNovatek:
        return sendFrames(lut, Kest_VEDU_Write_Gamma_LUT_Novatek, 35);
    case kScalerNovatekUSB:
        return sendFrames(lut, Kest_VEDU_Write_Gamma_LUT_Novatek_USB, 35);
    default:
        return kScalerNotHandled;
    }
}

}  // namespace

std::int32_t Send1DLUTFileData(int gammaCode, int count, unsigned short* red, unsigned short* green,
                               unsigned short* blue) {
    // Has to succeed before anything is sent. It is the one failure in this function that is also
    // reported as a status; the others show in the return value alone.
    if (monitor::enterCalibrationStateForLutFile() != kMonitorOk) {
        frame::reportStatus(MCC_LUT_TRANSFER_CALIBRATION_STATE_FAILED);
        return eEngineMonitorAccessFailed;
    }
    if (red == nullptr || green == nullptr || blue == nullptr) return eEngineMonitorAccessFailed;
    const std::int32_t result = sendByScaler(gammaCode, FileLut{count, red, green, blue});
    return result == kMonitorOk ? eEngineSuccess : eEngineMonitorAccessFailed;
}

std::int32_t Send3DLUTFullData(unsigned short* lut, int valueCount) {
    // A negative count must stop here, because the cast below would turn -1 into 4294967295.
    if (lut == nullptr || valueCount < 0) return eEngine3DLUTTransferFailed;
    const std::int32_t result =
        Kest_VEDU_Write_Full_3DLUT_Gamma_LUT_MStar_USB_Quarnet(lut, static_cast<std::uint32_t>(valueCount));
    return result == kMonitorOk ? eEngineSuccess : eEngine3DLUTTransferFailed;
}

}  // namespace tintor
