#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "displays/DisplayInfo.h"

namespace app::displays {

class MonitorManagement;
struct PresetBrightnessTable;

// Reads one monitor register through the application manager: answers its
// result code (0 success) and fills the current and maximum values.
using OpcodeReader = std::function<int(std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum)>;

// Why the user interface cannot be used, as the main view explains it.
enum OrbelExceptionalType : std::int64_t {
    kNoException = 0,
    kNoSupportedMonitor = 1,
    kMoreThanOneMonitor = 2,
    kMirrorMode = 3,
    kMonitorNotReachable = 4,  // control link unplugged, or the application manager not initialised
};

inline constexpr std::uint8_t kCapabilityWordOpcode = 0xE9;
inline constexpr std::uint16_t kSrgbGamutMappingBit = 0x80;
inline constexpr std::uint8_t kDisplayControllerTypeOpcode = 0xC8;
// The application manager's initialisation result that means success.
inline constexpr int kManagerInitialised = 1;

// The engine facade's capability answers. Each asks the facade's
// MonitorManagement, and answers "no" (NO, nil, 1 for the 3D LUT layout) while
// the facade holds none, that is while the engine is stopped.
class FacadeCapabilities {
public:
    explicit FacadeCapabilities(const MonitorManagement* monitors) : m_monitors(monitors) {}

    bool isPictureModeMonitor() const;
    bool isKneePointSupportedMonitor() const;
    bool isHDRHLGCalibrationSupported() const;
    bool isGammaOptionsSupportedInCalibration() const;
    bool isGammaOptionsSupportedIn3DLUT() const;
    bool isCalibrationTabWhitePointEditSupportedMonitor() const;
    bool is3DLUTTabWhitePointEditSupportedMonitor() const;
    bool isDICOMTabWhitePointEditSupportedMonitor() const;
    bool isHDRTabWhitePointEditSupportedMonitor() const;
    bool is3DLUTSupportedMonitor() const;
    bool is1DLUTwith3DLUTSupportedMonitor() const;
    bool isInternalPatternMonitor() const;
    bool isHDRSupportedMonitor() const;
    bool isAutoSchedulerSupportedMonitor() const;
    bool isCalibrationTabContrastRatioSupportedMonitor() const;
    bool is3DLUTTabContrastRatioSupportedMonitor() const;
    bool isDICOMTabContrastRatioSupportedMonitor() const;
    bool isHDRTabContrastRatioSupportedMonitor() const;
    bool isCurrentMonitorSupportsDicom() const;
    bool isGamutmappingSupportedsRGBMonitor() const;
    int get3DLUTTabUIType() const;

    // Nothing (nil) while the engine is stopped.
    std::optional<QString> getCurrentMonitorModelName() const;
    std::optional<QString> getCurrentEDIDMonitorModelName() const;
    std::optional<DisplayInfo> getCurrentMonitorDetails() const;

    // The connected monitor's EDID name is supported, mirroring is off and
    // exactly one supported monitor is connected.
    bool canOrbelUIEnable() const;
    // `usbPluggedIn`: the monitor's USB control link; `managerInitResult`: the
    // last application-manager initialisation result (1 success).
    std::int64_t getOrbelExceptionalType(bool usbPluggedIn, int managerInitResult) const;
    // The preset target brightness of the current model; 0 for others.
    unsigned GetBrithnessForCurrentMonitor(const PresetBrightnessTable& presets) const;

private:
    bool ask(bool (MonitorManagement::*query)() const) const;

    const MonitorManagement* m_monitors;
};

// Sets `supported` to NO, reads the capability word and sets `supported` when
// its bit 0x80 is set; answers the read's result code unchanged.
int getGamutMappingSupportedsRGBMonitor(const OpcodeReader& read, bool& supported);

// Reads the display-controller type once, then waits 0.6 s on the platform clock.
void getCurrentMonitorScalarTypeFromDDCCI(const OpcodeReader& read);

}  // namespace app::displays
