/*
 * Builds the stored record of a calibration and hands it to the save port. Saving gathers the
 * inputs through the ports, maps them to a record in a function that touches no port, and reduces
 * the save result to three codes. The profile name is passed on only after a successful save.
 */
#include "facade/CalibratedProfileSaving.h"

#include <algorithm>
#include <string_view>

#include "shell/hub/HubTypes.h"

namespace app::facade {
namespace {

constexpr std::int32_t kMonitorTechType = 1;
constexpr std::int32_t kProfileKinds = 0;

// Strips white space at both ends and keeps it inside: "  AB 1 " becomes "AB 1". Text of white
// space alone becomes empty.
std::string trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kSpace);
    return std::string(text.substr(first, last - first + 1));
}

std::int32_t recordCalibrationMode(std::int32_t hubMode) {
    switch (hubMode) {
    case eCalibrationModeDICOM: return records::kRecordModeDicom;
    case eCalibrationMode3DLUT: return records::kRecordMode3DLut;
    case eCalibrationModeHDR: return records::kRecordModeHdr;
    // Any other mode value is recorded as standard.
    default: return records::kRecordModeStandard;
    }
}

template <class Value>
Value call(const std::function<Value()>& port, Value fallback = {}) {
    // Calling an empty std::function throws, so an unset port yields the default instead: empty
    // text, 0, false or a null pointer.
    return port ? port() : fallback;
}

}  // namespace

records::profileData makeCalibratedProfileRecord(const CalibratedProfileInputs& inputs) {
    const MainViewData& targets = inputs.targets;
    records::profileData record;
    record.stCalibrationResult = inputs.result;
    record.calibrationMode = recordCalibrationMode(inputs.currentCalibrationMode);
    record.calibratorType = targets.calibratorInfo;
    record.targetGamut = targets.colorSpace;
    record.targetColorGamut = targets.colorGamut;
    record.pictureMode = inputs.isPictureModeMonitor ? targets.PictureMode : 0;
    record.res_X = inputs.resX;
    record.res_Y = inputs.resY;
    record.monitorTechType = kMonitorTechType;
    record.monitorSerialName = trimmed(inputs.serialNumber);
    record.monitorModelName = trimmed(inputs.modelName);
    // For other monitors these three fields keep the record's defaults, whatever the targets hold.
    if (inputs.isHDRSupportedMonitor) {
        record.calibratedHDROption = targets.iInputHDROption;
        record.calibratedSystemGamma = targets.fSystemGamma;
        record.peakBrightnessOption = targets.iPeakBrightnessOption;
    }
    record.lut3DOption = targets.i3DLUTTargetOption;
    record.caSelectedChannelNum = inputs.caChannel;
    record.isManualWhitePoint = targets.bManualWhitePoint;
    // Coordinates in the targets are recorded only while the manual white point is on, so leftover
    // values do not reach the record.
    record.whitePointX = targets.bManualWhitePoint ? targets.dManualWhitepointX : 0.0;
    record.whitePointY = targets.bManualWhitePoint ? targets.dManualWhitepointY : 0.0;
    // The count is limited before it is stored and used for the copy, so both agree. With a limit
    // of 10, 12 becomes 10 and -1 becomes 0, which copies nothing.
    const auto kneePoints = std::clamp<std::int32_t>(targets.iNoOfKneePoints, 0, MainViewData::kMaximumKneePoints);
    record.numberOfKneePoints = kneePoints;
    std::copy_n(targets.fKneePoints, kneePoints, record.kneePoints.begin());
    record.gammaOption = targets.iGammaOption;
    if (targets.calibrationMode == eCalibrationModeHDR) {
        record.fAverageDeltaEITP = static_cast<float>(inputs.result.dAverageDeltaEITP);
    }
    record.dTargetBlackLevel = inputs.result.dTargetBlackBrightness;
    record.bIsContrastRatioTarget = targets.bContrastRatioSelected;
    record.dTargetWhiteContrastRatio = targets.bContrastRatioSelected ? targets.dWhiteContrastRatio : 0.0;
    return record;
}

CalibratedProfileInputs CalibratedProfileSaving::gatherInputs() const {
    CalibratedProfileInputs inputs;
    inputs.modelName = call(m_ports.modelName);
    inputs.serialNumber = call(m_ports.serialNumber);
    // The size lookup needs the display id, so both ports have to be set; otherwise the resolution
    // stays 0 by 0.
    if (m_ports.displaySize && m_ports.displayId) {
        std::tie(inputs.resX, inputs.resY) = m_ports.displaySize(m_ports.displayId());
    }
    // Read once, so that the result and the targets come from the same side, both kept or both
    // current.
    const bool useKept = call(m_ports.isPictureModeChangePending);
    inputs.result = call(useKept ? m_ports.keptResult : m_ports.currentResult);
    // A null pointer leaves the default targets in place.
    if (const auto targets = call(useKept ? m_ports.keptTargets : m_ports.currentTargets)) inputs.targets = *targets;
    inputs.currentCalibrationMode = call(m_ports.currentCalibrationMode);
    inputs.isPictureModeMonitor = call(m_ports.isPictureModeMonitor);
    inputs.isHDRSupportedMonitor = call(m_ports.isHDRSupportedMonitor);
    inputs.caChannel = call(m_ports.selectedCaChannel);
    return inputs;
}

std::int32_t CalibratedProfileSaving::saveCalibrationProfile(const std::string& profileName) const {
    const records::profileData record = makeCalibratedProfileRecord(gatherInputs());
    if (!m_ports.saveProfile) return kNotSaved;
    const std::int32_t result = m_ports.saveProfile(profileName, record, kProfileKinds, call(m_ports.profileType));
    if (result == kSaved) {
        if (m_ports.updateCalibratedProfileName) m_ports.updateCalibratedProfileName(profileName);
        return kSaved;
    }
    // Only the refusal code passes through; any other failure, say 7, is reported as kNotSaved.
    return result == kHandlerRefused ? kHandlerRefused : kNotSaved;
}

}  // namespace app::facade
