/*
 * Runs the life of an i1Display3 device for two kits, calling the kit through a table of function
 * pointers and answering with the codes of the same profile. InitCalibrator opens the device and
 * builds a list of calibration names whose positions match the kit's own list.
 * SetBackLightPanelType then stores a panel technology, and CalibrateCalibrator looks up its name
 * in that list and hands the matching entry to the kit. These steps need an open device and share
 * its handle, the name list and the last kit status.
 */
#include "devices/Display3Calibrator.h"

#include <utility>

#include "platform/Logger.h"
#include "devices/Display3Technology.h"
#include "devices/KitText.h"
#include "records/BoundedText.h"

namespace metrova::devices {
namespace {

// Entries with this calSource are named from the technology file instead of by their key.
constexpr std::int32_t kGenericDisplayTypeSource = 3;

}  // namespace

Display3Calibrator::Display3Calibrator(const Display3Profile& profile, std::filesystem::path supportBase)
    : m_profile(profile), m_supportBase(std::move(supportBase)) {
    // The kit is started once per object and ended in the destructor. A failure here is only
    // recorded, as a constructor has no result code to return.
    m_nLastStatus = m_profile.kit.initialize();
}

Display3Calibrator::~Display3Calibrator() { m_profile.kit.destroy(); }

// Common exit for an open that fails after devices were counted: it closes the handle and turns
// the kit status into a class code.
int Display3Calibrator::failOpen(int kitStatus) {
    m_bOpen = false;
    m_profile.kit.deviceClose(m_hDevice);
    return mapped(kitStatus);
}

int Display3Calibrator::InitCalibrator(eCalibratorType type, CalibratorMesurementMode mode,
                                       CColorimeterDeviceManager*, sCalibratorExtraInitValues) {
    const Display3Codes& codes = m_profile.codes;
    // Checked before anything else, so a second open leaves the running device, its mode and its
    // names untouched.
    if (m_bOpen) return codes.alreadyOpen;
    if (mode != e_MODE_DISPLAY3_DISPLAY && mode != e_MODE_DISPLAY3_AMBIENT) return codes.modeRefused;

    char version[i1d3TextSize] = {};
    m_profile.kit.getToolkitVersion(version);
    if (m_profile.kit.getNumberOfDevices() <= 0) {
        m_bOpen = false;
        return codes.noDevice;
    }
    // Index 0 is the first device; others that are connected are not considered.
    m_nLastStatus = m_profile.kit.getDeviceHandle(0, &m_hDevice);
    if (m_nLastStatus != i1d3Success) return failOpen(m_nLastStatus);
    m_profile.kit.deviceOpen(m_hDevice);

    // The default base "/usr/local/lib" gives "/usr/local/lib/i1d3SupportFiles/". The closing
    // slash is needed because buildCalibrationNames appends the file name directly to this string.
    m_strSupportPath = (m_supportBase / "i1d3SupportFiles").string() + "/";
    platform::log::plain("Resource Path: %s", m_strSupportPath.c_str());
    useSupportPath(m_strSupportPath);

    std::int32_t count = 0;
    i1d3CALIBRATION_ENTRY* list = nullptr;
    m_nLastStatus = m_profile.kit.getCalibrationList(m_hDevice, &count, &list);
    if (m_nLastStatus != i1d3Success) return failOpen(m_nLastStatus);

    m_eType = type;
    m_eMode = mode;
    // Set before the names are built and afterOpen runs, so a derived class's hook already finds
    // isOpen() true.
    m_bOpen = true;
    char serialNumber[i1d3TextSize] = {};
    m_profile.kit.getToolkitVersion(version);
    m_profile.kit.getSerialNumber(m_hDevice, serialNumber);
    records::copyBoundedText(m_information.identityTexts[0], boundedText(serialNumber));
    records::copyBoundedText(m_information.identityTexts[1], boundedText(version));
    buildCalibrationNames();
    afterOpen();
    return codes.success;
}

// One name per list entry: a generic display type is named by its technology
// text, every other entry by its calibration name. The names are built anew at
// each open, so their positions always match the list the kit has now.
void Display3Calibrator::buildCalibrationNames() {
    i1d3CALIBRATION_ENTRY current;
    m_profile.kit.getCalibration(m_hDevice, &current);
    std::int32_t count = 0;
    i1d3CALIBRATION_ENTRY* list = nullptr;
    m_calibrationNames.clear();
    // The names were cleared above, so a failed list call leaves none rather than those of an
    // earlier open.
    if (m_profile.kit.getCalibrationList(m_hDevice, &count, &list) != i1d3Success || list == nullptr) return;
    const std::filesystem::path technologyFile = m_strSupportPath + "TechnologyStrings.txt";
    for (std::int32_t index = 0; index < count; ++index) {
        const i1d3CALIBRATION_ENTRY& entry = list[index];
        // An entry with source 3 gets the text for its edrDisplayType; one with source 0 or 1
        // keeps its key. CalibrateCalibrator compares these strings exactly.
        m_calibrationNames.push_back(entry.calSource == kGenericDisplayTypeSource
                                         ? display3::technologyText(technologyFile, entry.edrDisplayType)
                                         : std::string(boundedText(entry.key)));
    }
}

int Display3Calibrator::GetDeviceInformation(CalibratorInformation& information) {
    if (!m_bOpen) return m_profile.codes.notOpen;
    char version[i1d3TextSize] = {};
    char serialNumber[i1d3TextSize] = {};
    m_profile.kit.getToolkitVersion(version);
    m_profile.kit.getSerialNumber(m_hDevice, serialNumber);
    records::copyBoundedText(information.identityTexts[0], boundedText(serialNumber));
    records::copyBoundedText(information.identityTexts[1], boundedText(version));
    return m_profile.codes.success;
}

// Opens device 0 once more (a second time when that fails) and closes it again.
int Display3Calibrator::IsActive() {
    if (!m_bOpen) return m_profile.codes.notOpen;
    if (m_profile.kit.getNumberOfDevices() <= 0) return m_profile.codes.noDevice;
    i1d3Handle handle = 0;
    int remembered = m_profile.kit.getDeviceHandle(0, &handle);
    if (remembered == i1d3Success && m_profile.kit.deviceOpen(handle) != i1d3Success) {
        // The second attempt's status replaces the first, so a failure followed by a success
        // counts as active. When the handle could not be fetched, no open is tried and that status
        // is returned.
        remembered = m_profile.kit.deviceOpen(handle);
    }
    m_profile.kit.deviceClose(handle);
    m_nLastStatus = remembered;
    return mapped(remembered);
}

// The calibration names and the technology index are kept on closing; the names are replaced at
// the next open.
int Display3Calibrator::UnInitCalibrator() {
    if (!m_bOpen) return m_profile.codes.notOpen;
    m_profile.kit.deviceClose(m_hDevice);
    m_eType = e_CALIBRATOR_NONE;
    m_eMode = e_MODE_DEFAULT;
    m_bOpen = false;
    return m_profile.codes.success;
}

// Selects the list entry whose name is the panel technology's.
int Display3Calibrator::CalibrateCalibrator() {
    if (!m_bOpen) return m_profile.codes.notOpen;
    std::int32_t count = 0;
    i1d3CALIBRATION_ENTRY* list = nullptr;
    m_profile.kit.getCalibrationList(m_hDevice, &count, &list);
    // Uses the index from the last SetBackLightPanelType, or 0 if none was stored, so the panel
    // type has to be set first.
    const std::string technology = display3::technologyName(m_nTechnologyIndex);
    bool selectionFailed = false;
    for (std::size_t position = 0; position < m_calibrationNames.size(); ++position) {
        // A position in the names is also the index in the kit's list: a match at position 2
        // selects list[2]. The first match ends the search, so later duplicates are ignored.
        if (m_calibrationNames[position] != technology) continue;
        // A list that shrank since the open has no entry at this position.
        if (list == nullptr || position >= static_cast<std::size_t>(count)) break;
        m_nLastStatus = m_profile.kit.setCalibration(m_hDevice, &list[position]);
        selectionFailed = m_nLastStatus != i1d3Success;
        break;
    }
    m_bCalibrationSelected = !selectionFailed;
    return mapped(m_nLastStatus);
}

// Answers notSupported even while closed, whereas ReadAmbientLightLevel reports notOpen first.
int Display3Calibrator::ReservedOperation() { return m_profile.codes.notSupported; }
int Display3Calibrator::ReadAmbientLightLevel(std::string&) { return openOr(m_profile.codes.notSupported); }
int Display3Calibrator::DisableButtonEvents(eCalibratorType) { return m_profile.codes.success; }

int Display3Calibrator::SetBackLightPanelType(eCalibratorType type, eBackLightPanelType panelType) {
    if (!m_bOpen) return m_profile.codes.notOpen;
    if (type != m_profile.panelType) {
        // A refused type also drops the technology chosen before, so a later calibration uses
        // index 0.
        m_nTechnologyIndex = 0;
        return m_profile.codes.panelTypeRefused;
    }
    // Only stored here; the kit's calibration changes when CalibrateCalibrator runs.
    m_nTechnologyIndex = static_cast<int>(panelType);
    return m_profile.codes.success;
}

}  // namespace metrova::devices
