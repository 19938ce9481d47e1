/*
 * Polls the gamma-LUT status until the monitor reports the data applied, a read fails or the
 * allowed number of reads is used up.
 */
#include "monitor/LutTransferCompletion.h"

#include "frame/RunStop.h"
#include "monitor/LutTransferSteps.h"
#include "monitor/Registers.h"

namespace tintor::monitor {
namespace {

constexpr long kPollMilliseconds = 50;

}  // namespace

std::int32_t pollGammaLutApplied(int reads, std::int32_t failedRead) {
    for (int read = 1; read <= reads; ++read) {
        std::uint32_t status = 0;
        if (Kest_VEDU_GetGammaLUT(&status) != kMonitorOk) return failedRead;
        // Any other status, the error answer 1 included, is read again.
        if (status == kLutStatusApplied) return kMonitorOk;
        // Skipped after the last read, since no further read follows: 3 reads have 2 of these
        // waits.
        if (read < reads) frame::waitMilliseconds(kPollMilliseconds);
    }
    return kLutTransferFailed;
}

}  // namespace tintor::monitor
