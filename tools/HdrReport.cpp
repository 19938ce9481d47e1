/*
 * Measures the HDR white and black of the virtual monitor and words these and the engine's HDR
 * figures as text. The measurement uses the monitor's own 10-bit patterns in place of host patches
 * and removes the pattern afterwards. The formatting functions share helpers that write a dash for
 * a missing or non-finite number.
 */
#include "HdrReport.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/PatternBlocks.h"
#include "lab/monitor/VirtualMonitor.h"

namespace driver {

namespace {

constexpr std::uint16_t kTopTenBitCode = 1023;
constexpr std::uint8_t kTenBitRangeCode = 0;
constexpr std::uint16_t kLargestMaxCll = 10000;
constexpr std::uint8_t kPqSignalKind = 2;
constexpr std::uint8_t kHlgKind = 3;
constexpr float kPassedCurveChecks = 100.0F;

// The monitor's 10-bit grey of the target's curve, full screen.
std::array<std::uint8_t, 12> tenBitGrey(std::uint16_t code, lab::HdrTarget target) {
    // An HLG block carries 0 where a PQ block carries the largest MaxCLL.
    const bool isHlg = target == lab::HdrTarget::Hlg;
    return lab::encodeTenBitGrey(code, kTenBitRangeCode, isHlg ? 0 : kLargestMaxCll, isHlg ? kHlgKind : kPqSignalKind,
                                 0);
}

std::string luminanceText(const std::optional<double>& luminance, const char* format) {
    // The format must take exactly one double. A result longer than 31 characters is cut off, not
    // written past the buffer.
    if (!luminance || !std::isfinite(*luminance)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, *luminance);
    return text;
}

std::string curveVerdict(float resultGamma, bool isReadjustmentNeeded) {
    // The exact comparison works because 100 is a marker value a float holds exactly. A negative
    // gamma counts as a failed check only together with the flag; without it, -1 reads as "curves
    // not checked".
    if (resultGamma == kPassedCurveChecks) return "curve checks passed";
    if (isReadjustmentNeeded && resultGamma < 0.0F) return "a curve check failed";
    return "curves not checked";
}

std::string deltaEItpText(double meanDeltaEItp) {
    return "mean dE ITP " + luminanceText(meanDeltaEItp, "%.2f");
}

}  // namespace

HdrReading measureHdrDisplay(lab::LabApplication& application, lab::HdrTarget target) {
    const auto measureGrey = [&](std::uint16_t code) -> std::optional<double> {
        const auto block = tenBitGrey(code, target);
        // If the block is not accepted, nothing is measured, because the reading would belong to
        // whatever was on the screen before.
        if (application.sendPatternBlock(true, block.data(), static_cast<int>(block.size()), 2) != 0) {
            return std::nullopt;
        }
        const auto reading = application.instrument().measure();
        return reading ? std::optional<double>(reading->Y) : std::nullopt;
    };
    // Braces evaluate their elements from left to right, so white is shown and measured before
    // black.
    HdrReading reading{measureGrey(kTopTenBitCode), measureGrey(0)};
    // Runs after failed readings too, since a pattern left on the screen would hide the host
    // patches of later measurements.
    application.monitor().clearInternalPattern();
    return reading;
}

std::string formatHdrReading(const HdrReading& reading, lab::HdrTarget target) {
    return "HDR measured: white " + luminanceText(reading.white, "%.1f") + " cd/m2, black " +
           luminanceText(reading.black, "%.3f") + " cd/m2 (" +
           (target == lab::HdrTarget::Hlg ? "HLG signal" : "PQ signal, MaxCLL 10000") + ")";
}

std::string formatHdrResult(const CalibrationResultInfo& result) {
    return "peak " + luminanceText(result.d_HDR_Max_Brightness, "%.1f") + " cd/m2, black " +
           luminanceText(result.d_HDR_Min_Brightness, "%.3f") + " cd/m2, " +
           deltaEItpText(result.dAverageDeltaEITP) + ", " +
           curveVerdict(result.fResultGamma, result.bGammaReAdjustmentNeeded);
}

std::string formatHdrResult(const ValidationResultInfo& result) {
    return deltaEItpText(result.dAverageDeltaEITP) + ", " +
           curveVerdict(result.fResultGamma, result.bGammaReAdjustmentNeeded);
}

}  // namespace driver
