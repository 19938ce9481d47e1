/*
 * Sends the delta words to the monitor and polls its status until the LUT counts as applied. Both
 * entry points rest on transferOnce, which makes one transfer with its polling and reports how it
 * ended; the retrying and the result codes are left to the callers.
 */
#include "lut3d/Lut3DTransfer.h"

#include "frame/RunStop.h"
#include "lut3d/Lut3DResultCodes.h"
#include "monitor/LutTransfer.h"
#include "monitor/LutTransferSteps.h"
#include "monitor/PatchDisplay.h"
#include "platform/Logger.h"

namespace tintor {

namespace {

// The two failures stay apart because NotApplied lets the retry loop go on, while StatusUnreadable
// ends it at once.
enum class Attempt { Applied, NotApplied, StatusUnreadable };

Attempt transferOnce(MStarDeltaLut& words) {
    const std::int32_t written =
        Kest_VEDU_Write_Full_3DLUT_Gamma_LUT_MStar_USB_Quarnet(words.data(), static_cast<std::uint32_t>(words.size()));
    if (written != 0) {
        platform::log::plain("3D LUT transfer failed (%d)", written);
        return Attempt::NotApplied;
    }
    for (std::int32_t poll = 0; poll <= kLut3DStatusPolls; ++poll) {
        // The first read comes without a wait, so 101 reads have 100 waits of 50 ms between them,
        // about 5 seconds for an attempt that times out.
        if (poll > 0) frame::waitMilliseconds(kLut3DStatusPollMilliseconds);
        std::uint32_t status = 0;
        if (Kest_VEDU_Get3DLUT(&status) != 0) return Attempt::StatusUnreadable;
        if (status == kLutStatusApplied) return Attempt::Applied;
    }
    platform::log::plain("3D LUT not applied after %d status reads", kLut3DStatusPolls + 1);
    return Attempt::NotApplied;
}

}  // namespace

std::int32_t writeMStarDeltaLut(MStarDeltaLut& words, stAPIColorPatchType patch) {
    Kest_VEDU_DrawPatch(0, 0, 0, patch);
    for (std::int32_t attempt = 0; attempt < kLut3DWriteAttempts; ++attempt) {
        switch (transferOnce(words)) {
            case Attempt::Applied: return 0;
            case Attempt::StatusUnreadable: return kLut3DCalibrationFailed;
            case Attempt::NotApplied: break;
        }
    }
    return kLut3DCalibrationFailed;
}

std::int32_t writeMStarDeltaLutOnce(MStarDeltaLut& words) {
    return transferOnce(words) == Attempt::Applied ? 0 : kLut3DCalibrationFailed;
}

}  // namespace tintor
