/*
 * Answers the facade's questions about the connected monitor by passing them to a
 * MonitorManagement that may be absent. The yes-or-no queries go through one null-checking helper,
 * while the others make the same check themselves. Two answers combine several queries: whether
 * the user interface can be used, and which single reason to report when it cannot. The free
 * functions at the end need no MonitorManagement: they read one register each through a reader the
 * caller supplies.
 */
#include "displays/FacadeCapabilities.h"

#include <chrono>

#include "displays/MonitorManagement.h"
#include "displays/PresetBrightnessTable.h"
#include "platform/Clock.h"
#include "platform/Logger.h"

namespace app::displays {

// The null test comes first and short-circuits, so the member pointer is never called on a missing
// object. A new yes-or-no query should go through here to keep the answer "no" while the engine is
// stopped.
bool FacadeCapabilities::ask(bool (MonitorManagement::*query)() const) const {
    return m_monitors != nullptr && (m_monitors->*query)();
}

bool FacadeCapabilities::isPictureModeMonitor() const { return ask(&MonitorManagement::isPictureModeMonitor); }
bool FacadeCapabilities::isKneePointSupportedMonitor() const {
    return ask(&MonitorManagement::isKneePointSupportedMonitor);
}
bool FacadeCapabilities::isHDRHLGCalibrationSupported() const {
    return ask(&MonitorManagement::isHDRHLGCalibrationSupported);
}
bool FacadeCapabilities::isGammaOptionsSupportedInCalibration() const {
    return ask(&MonitorManagement::isGammaOptionsSupportedInCalibration);
}
bool FacadeCapabilities::isGammaOptionsSupportedIn3DLUT() const {
    return ask(&MonitorManagement::isGammaOptionsSupportedIn3DLUT);
}
bool FacadeCapabilities::isCalibrationTabWhitePointEditSupportedMonitor() const {
    return ask(&MonitorManagement::isCalibrationTabWhitePointEditSupportedMonitor);
}
bool FacadeCapabilities::is3DLUTTabWhitePointEditSupportedMonitor() const {
    return ask(&MonitorManagement::is3DLUTTabWhitePointEditSupportedMonitor);
}
bool FacadeCapabilities::isDICOMTabWhitePointEditSupportedMonitor() const {
    return ask(&MonitorManagement::isDICOMTabWhitePointEditSupportedMonitor);
}
bool FacadeCapabilities::isHDRTabWhitePointEditSupportedMonitor() const {
    return ask(&MonitorManagement::isHDRTabWhitePointEditSupportedMonitor);
}
bool FacadeCapabilities::is3DLUTSupportedMonitor() const { return ask(&MonitorManagement::is3DLUTSupportedMonitor); }
bool FacadeCapabilities::is1DLUTwith3DLUTSupportedMonitor() const {
    return ask(&MonitorManagement::is1DLUTwith3DLUTSupportedMonitor);
}
bool FacadeCapabilities::isInternalPatternMonitor() const { return ask(&MonitorManagement::isInternalPatternMonitor); }
bool FacadeCapabilities::isHDRSupportedMonitor() const { return ask(&MonitorManagement::isHDRSupportedMonitor); }
bool FacadeCapabilities::isAutoSchedulerSupportedMonitor() const {
    return ask(&MonitorManagement::isAutoSchedulerSupportedMonitor);
}
bool FacadeCapabilities::isCalibrationTabContrastRatioSupportedMonitor() const {
    return ask(&MonitorManagement::isCalibrationTabContrastRatioSupportedMonitor);
}
bool FacadeCapabilities::is3DLUTTabContrastRatioSupportedMonitor() const {
    return ask(&MonitorManagement::is3DLUTTabContrastRatioSupportedMonitor);
}
// The DICOM and HDR contrast queries have "Edit" in their MonitorManagement names but not here, so
// a search for one name does not find the other.
bool FacadeCapabilities::isDICOMTabContrastRatioSupportedMonitor() const {
    return ask(&MonitorManagement::isDICOMTabContrastRatioEditSupportedMonitor);
}
bool FacadeCapabilities::isHDRTabContrastRatioSupportedMonitor() const {
    return ask(&MonitorManagement::isHDRTabContrastRatioEditSupportedMonitor);
}
bool FacadeCapabilities::isCurrentMonitorSupportsDicom() const {
    return ask(&MonitorManagement::isDICOMSupportedMonitor);
}
bool FacadeCapabilities::isGamutmappingSupportedsRGBMonitor() const {
    return ask(&MonitorManagement::isGamutmappingSupportedsRGBMonitor);
}
// The fallback is layout 1, not 0, so callers get a layout number even without a
// MonitorManagement.
int FacadeCapabilities::get3DLUTTabUIType() const { return m_monitors ? m_monitors->get3DLUTTabUIType() : 1; }

std::optional<QString> FacadeCapabilities::getCurrentMonitorModelName() const {
    if (!m_monitors) return std::nullopt;
    return m_monitors->getCurrentMonitorModelName();
}

std::optional<QString> FacadeCapabilities::getCurrentEDIDMonitorModelName() const {
    if (!m_monitors) return std::nullopt;
    return m_monitors->getCurrentEDIDMonitorModelName();
}

std::optional<DisplayInfo> FacadeCapabilities::getCurrentMonitorDetails() const {
    if (!m_monitors) return std::nullopt;
    return m_monitors->getCurrentMonitorDetails();
}

bool FacadeCapabilities::canOrbelUIEnable() const {
    if (!m_monitors) return false;
    // Only supported names are listed, so a listed EDID name is in one of the lists.
    const auto current = m_monitors->getCurrentMonitorDetails();
    // A missing entry means that no supported monitor is listed, which is also the case while
    // mirroring is on, because the rebuild then empties the list.
    const bool supportedName = current && current->m_iDDCCIInitializationType != 0;
    return supportedName && !m_monitors->isMirrorModeEnable() && m_monitors->getConnectedOrbelMonitorCount() == 1;
}

std::int64_t FacadeCapabilities::getOrbelExceptionalType(bool usbPluggedIn, int managerInitResult) const {
    if (!m_monitors) return kNoSupportedMonitor;
    const auto current = m_monitors->getCurrentMonitorDetails();
    // Stricter than canOrbelUIEnable: a listed monitor whose current model name is
    // kUnknownModelName counts as unsupported here, although its EDID name was accepted.
    const bool supported = current && current->m_iDDCCIInitializationType != 0 &&
                           m_monitors->getCurrentMonitorModelName() != QLatin1String(MonitorManagement::kUnknownModelName);
    // The order decides which reason wins. Mirroring empties the monitor list, so testing
    // `supported` first would report kNoSupportedMonitor instead of kMirrorMode. Likewise, two
    // listed monitors give kMoreThanOneMonitor even when the first one's model is unknown.
    if (m_monitors->isMirrorModeEnable()) return kMirrorMode;
    if (m_monitors->getConnectedOrbelMonitorCount() >= 2) return kMoreThanOneMonitor;
    if (!supported) return kNoSupportedMonitor;
    if (!usbPluggedIn) return kMonitorNotReachable;
    // Only the exact value 1 passes; 0 or any other result is reported the same way as an
    // unplugged link.
    if (managerInitResult != kManagerInitialised) return kMonitorNotReachable;
    return kNoException;
}

unsigned FacadeCapabilities::GetBrithnessForCurrentMonitor(const PresetBrightnessTable& presets) const {
    const auto model = getCurrentMonitorModelName();
    // With the engine running but no monitor listed, the name is kNoMonitorName rather than
    // nothing, so the table is still asked; the 0 written here covers only the stopped engine.
    return model ? presets.brightnessFor(model->toStdString()) : 0;
}

int getGamutMappingSupportedsRGBMonitor(const OpcodeReader& read, bool& supported) {
    // Cleared before the read so that a failed read leaves a definite "no" and not the caller's
    // old value.
    supported = false;
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
    const int result = read(kCapabilityWordOpcode, current, maximum);
    // Other bits are ignored: a current value of 0x0180 sets `supported`, 0x017F does not. After a
    // non-zero result the value is not looked at.
    if (result == 0) supported = (current & kSrgbGamutMappingBit) != 0;
    return result;
}

void getCurrentMonitorScalarTypeFromDDCCI(const OpcodeReader& read) {
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
    const int result = read(kDisplayControllerTypeOpcode, current, maximum);
    LV_LOG("Display controller type read: result %d, value %u", result, static_cast<unsigned>(current));
    // The wait follows a failed read too, and the value read goes only to the log, so callers get
    // nothing back but the delay.
    platform::Clock::sleepFor(std::chrono::milliseconds(600));
}

}  // namespace app::displays
