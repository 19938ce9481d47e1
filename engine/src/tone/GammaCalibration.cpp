// The 1D gamma stage on a measured grey ladder.
#include "tone/GammaCalibration.h"

#include <array>
#include <optional>

#include "color/DicomGrayscale.h"
#include "color/TargetToneCurves.h"
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PanelInformation.h"
#include "color/GammaCode.h"
#include "tone/GammaGrayLadder.h"
#include "tone/GammaLutWriting.h"
#include "tone/GammaTableCorrection.h"

namespace tintor {
namespace {

using gamma::ChannelTables;
using gamma::LutSet;

constexpr std::int32_t kGammaMeasurementFailed = -11;
constexpr std::int32_t kMonitorLost = -12;
constexpr std::int32_t kCorrectionFailed = -14;
// Both the last code measured and the size of `DarkReadings`, which holds 44 + 1 = 45 values.
constexpr std::int32_t kLastDicomDarkCode = 44;
constexpr std::int32_t kAdobeRgbColorSpace = 2;
constexpr std::uint32_t kFixedTrackingPanel = 4;
constexpr double kFixedTrackingTemperature = 6500.0;

using CorrectionMember = std::int32_t (*)(const double*, std::uint16_t*, std::int32_t, std::int32_t, double);

// How one scaler type turns a channel table into LUT codes: the function to call, the top output
// code passed to it, and whether the result belongs in the post set instead of the main one.
struct ChannelCorrection {
    CorrectionMember member;
    std::int32_t maxCode;
    bool usesPostSet;
};

ChannelCorrection correctionFor(std::int32_t scalerType, bool isDicom) {
    switch (scalerType) {
        case kScalerMStar:
        case kScalerMStar20: return {Kest_VEDU_CorrectGammaTBL, 4095, false};
        case kScalerQuarnet:
        case kScalerMStar21: return {Kest_VEDU_CorrectGammaTBL, 16383, false};
        // Realtek is the one scaler type whose choice depends on the target: DICOM fills the main
        // set up to 16383, everything else fills the post set up to 65535.
        case kScalerRealtek:
            return isDicom ? ChannelCorrection{Kest_VEDU_CorrectGammaTBL, 16383, false}
                           : ChannelCorrection{Kest_VEDU_CorrectGammaTBL_Curve_Realtek, 65535, true};
        case kScalerSTM: return {Kest_VEDU_CorrectGammaTBL_Curve, 65535, false};
        default: return {Kest_VEDU_CorrectGammaTBL, 1023, false};
    }
}

// Decides whether the ladder is measured with a colour temperature to track. Quarnet and MStar21
// track only the fixed 6500 K target; when the target is the panel's own white they measure
// without tracking.
bool tracksGrey(std::int32_t scalerType, bool followsWhite) {
    switch (scalerType) {
        case kScalerMStar:
        case kScalerRealtek:
        case kScalerSTM:
        case kScalerMStar20: return false;
        case kScalerQuarnet:
        case kScalerMStar21: return !followsWhite;
        default: return true;
    }
}

using DarkReadings = std::array<double, kLastDicomDarkCode + 1>;

// The luminance of every dark grey 0 to 44, for a DICOM target's dark end.
std::int32_t measureDicomDarkGreys(stAPIColorPatchType patch, DarkReadings& readings) {
    for (std::int32_t code = 0; code <= kLastDicomDarkCode; ++code) {
        gamma::LadderEntry entry{code, code, code};
        if (gamma::measureEntry(entry, patch) != 0) return kGammaMeasurementFailed;
        // Checked after every patch, so that a monitor lost midway ends the loop with -12 instead
        // of going on through the remaining greys.
        if (Kest_VEDU_CHECK_DDCCI() != 0) return kMonitorLost;
        readings[static_cast<std::size_t>(code)] = entry.y;
    }
    return 0;
}

// Each channel table becomes the straight line from 0 to its white reading.
void straightenTables(ChannelTables& tables) {
    // Entries 0 and 255 keep their readings; only those between are replaced. With 0 at the start
    // and 510 at the end the step is 2, and entry 100 becomes 200.
    for (auto& table : tables) {
        const double step = (table[255] - table[0]) / 255.0;
        for (int k = 1; k < 255; ++k) table[static_cast<std::size_t>(k)] = k * step;
    }
}

// Table 0 fills red, 1 green and 2 blue. The first failing channel ends the loop with the set
// partly filled, so the caller must not write the set after a failure.
std::int32_t correctChannels(const ChannelCorrection& correction, ChannelTables& tables, double targetGamma,
                             LutSet& set) {
    gamma::ChannelLut* luts[3] = {&set.red, &set.green, &set.blue};
    for (int channel = 0; channel < 3; ++channel) {
        if (correction.member(tables[channel].data(), luts[channel]->data(), correction.maxCode, 255,
                              targetGamma) != 0) {
            return kCorrectionFailed;
        }
    }
    return 0;
}

}  // namespace

std::int32_t Kest_VEDU_GammaCorrection(double targetGamma, double targetColorTemperature, stAPIColorPatchType patch,
                                       stColorSpace colorSpace) {
    const std::int32_t scalerType = m_stMonitorInterface.nScalerType;
    const std::int32_t gammaCode = gammaCodeOf(targetGamma);
    const bool isDicom = gammaCode == kGammaCodeDicom;
    gamma::GrayLadder ladder = gamma::makeGrayLadder(scalerType == kScalerRealtek ? 20 : 60);

    // The last ladder entry is measured ahead of the others because its colour temperature becomes
    // the tracking target below.
    if (gamma::measureEntry(ladder.back(), patch) != 0) return kGammaMeasurementFailed;
    std::uint32_t panelType = 0;
    Kest_VEDU_GetPanelType(&panelType);
    // All three conditions must hold for the fixed 6500 K target. The temperature is compared
    // exactly, so 6500.5 would follow the measured white instead.
    const bool followsWhite = !(panelType == kFixedTrackingPanel &&
                                targetColorTemperature == kFixedTrackingTemperature &&
                                colorSpace.iColorSpace == kAdobeRgbColorSpace);
    const double trackingTarget =
        followsWhite ? gamma::entryColorTemperature(ladder.back()) : kFixedTrackingTemperature;

    DarkReadings darkReadings{};
    if (isDicom) {
        if (const std::int32_t result = measureDicomDarkGreys(patch, darkReadings); result != 0) return result;
        // Without a luminance range there is no DICOM target to correct toward.
        if (calculateDICOMgammaCurve(DICOM_Out_Gamma, g_b_DICOM_Bright_Max, g_b_DICOM_Bright_Min) != 0) {
            return kCorrectionFailed;
        }
    }
    gamma::RealtekIds ids;
    // Has to come before the ladder is measured, so that the readings are taken with the prepared
    // post LUT in place. The ids are needed again for the monitor check below and for the final
    // write.
    if (scalerType == kScalerRealtek && !isDicom && gamma::prepareRealtekPostLut(ids) != 0) return kMonitorLost;

    // An empty optional tells the ladder measurement that there is no temperature to track.
    const auto target = tracksGrey(scalerType, followsWhite) ? std::optional<double>(trackingTarget) : std::nullopt;
    if (const std::int32_t result = gamma::measureGrayLadder(ladder, patch, target); result != 0) return result;
    if (const std::int32_t result = gamma::normaliseGrayLadder(ladder, patch); result != 0) return result;
    ChannelTables tables{};
    if (isDicom) gamma::fillDarkReadings(darkReadings, tables, ladder.front().y);
    gamma::fillChannelTables(ladder, tables);

    const ChannelCorrection correction = correctionFor(scalerType, isDicom);
    // For this monitor id the measured shape is dropped: the correction then starts from a linear
    // response between the two end readings.
    if (scalerType == kScalerRealtek && !isDicom && ids.monitorId == 1) {
        frame::waitMilliseconds(500);
        straightenTables(tables);
    }
    // Only one of the two sets is corrected, as `usesPostSet` says, but both are passed on to the
    // writer together with the scaler type and gamma code.
    LutSet main;
    LutSet post;
    if (const std::int32_t result = correctChannels(correction, tables, targetGamma, correction.usesPostSet ? post : main);
        result != 0) {
        return result;
    }
    // Reached only when all three channels were corrected, so a failed correction leaves the gamma
    // LUTs unwritten.
    return gamma::writeGammaLuts(scalerType, gammaCode, main, post, ids);
}

}  // namespace tintor
