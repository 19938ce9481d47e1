#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>

#include "engine/values/BrightnessModelLists.h"
#include "models/GamutInformation.h"
#include "screens/setup/ProfileGamutLoader.h"
#include "models/MonitorModelInformation.h"
#include "screens/data/CalibrationDataStore.h"
#include "screens/data/MainViewData.h"
#include "tintor/RunRecords.h"
#include "usb/CalibratorLinkList.h"

namespace platform {
class NotificationCenter;
}

namespace app::lut3d_hdr {

// The calibration menu types of the two tabs and their calibration modes.
inline constexpr std::int64_t kMenuType3DLUT = 2;
inline constexpr std::int64_t kMenuTypeHDR = 3;
inline constexpr std::int32_t kCalibrationMode3DLUT = 3;
inline constexpr std::int32_t kCalibrationModeHDR = 4;

// How a set-up tab reaches the hub, the engine facade and the preferences.
// An empty port answers the neutral value beside it.
struct SetupTabPorts {
    // Where the tab observes its notifications; none observed without one.
    platform::NotificationCenter* center = nullptr;
    // The hub's current calibration menu type.                       (-1)
    std::function<std::int64_t()> currentMenuType;
    // The hub's current screen state (10 is the HDR tab); unset reads as the HDR tab.
    std::function<std::int32_t()> currentUIState;
    // The connected model's record.                                  (all zero)
    std::function<models::T_S_MONITOR_MODEL_INFORMATION()> modelInfo;
    // The connected model's name.                                    ("")
    std::function<std::string()> modelName;
    // Turns the main window's hover and click tracking on or off.
    std::function<void(bool on)> setTrackingState;
    // Hands the tab's target to the hub as the current target.
    std::function<void(const std::shared_ptr<MainViewData>&)> publishTarget;
    // The stored target of a multi-EDID monitor (the hub's own copy). (none)
    std::function<std::shared_ptr<MainViewData>()> storedMultiEdidTarget;
    std::function<bool()> pictureModeChangeOnCalibrationSuccess;   // false
    std::function<bool()> pictureModeChangeOnValidationSuccess;    // false
    // The white point of a colour temperature; nothing when the conversion fails.
    std::function<std::optional<ChromaticityPoint>(float kelvin)> whitePointFromCCT;
    // The colour temperature of a white point; nothing when the conversion fails.
    std::function<std::optional<double>(double x, double y)> cctFromWhitePoint;
    // A copy of the attached instruments, "Header" first, taken under the facade's lock.
    std::function<std::vector<usb::ColorimeterDeviceDescription>()> calibratorsSnapshot;
    std::function<std::string()> readSelectedCalibrator;                  // ""
    std::function<void(const std::string&)> setSelectedCalibrator;
    std::function<std::int32_t(const std::string&)> calibratorTypeForName;  // 0
    // The program's user defaults.                                   ("")
    std::function<std::string(const std::string& key)> readUserDefault;
    std::function<void(const std::string& key, const std::string& value)> saveUserDefault;
    // The preview picture rendered at a target; nothing when it cannot be.
    std::function<std::optional<QImage>(const _SMOCAParamSet&)> renderPreview;
    // Hands the primaries to the engine facade.
    std::function<void(const ClrSpaceTraiangleCoords&)> updateColorTriangle;
    // The brightness the model targets for a slider value (3D LUT).  (the value)
    std::function<std::int32_t(std::int32_t sliderValue)> actualBrightness;
    // The brightness a picture mode defaults to on the model (3D LUT). (the value)
    std::function<std::int32_t(std::int32_t sliderValue, const QString& pictureModeTitle)> pictureModeBrightness;
    // The title of a picture-mode code.                              ("")
    std::function<QString(std::int32_t pictureMode)> pictureModeTitle;
    // The gamut a picture mode calibrates to.                        0
    std::function<std::int32_t(std::int32_t pictureMode)> gamutForPictureMode;
    // The HDR option the model uses for a requested one; writes nothing (the tab stores it). (the option)
    std::function<std::int32_t(std::int32_t requestedOption)> actualHDROption;
    // The catalogue's record of a gamut code; nothing when it holds none.
    std::function<std::optional<models::T_S_GAMUT_INFORMATION>(std::int32_t gamut)> gamutInformation;
    // A peak-brightness change of the HDR tab is pending.             (false)
    std::function<bool()> isPeakBrightnessModified;
    // Preferences "SHOWTARGETBRIGHTNESSHDRCALIBRATION" and "ENABLEGAMUTHDRCALIBRATION". (false)
    std::function<bool()> showTargetBrightnessHDR;
    std::function<bool()> gamutHDRCalibrationEnabled;
    // The catalogue's brightness model lists (the HDR brightness limit).   (none)
    std::function<std::optional<values::BrightnessModelLists>()> brightnessModelLists;
    // The newest profiles of the profile folder (at most five), newest first:
    // description and file name.                                        (none)
    std::function<std::vector<std::pair<std::string, std::string>>()> latestProfiles;
    std::function<std::string()> profileFolder;                           // ""
    std::function<bool()> gamutMappingSupportedSRGB;                      // false
    // The engine's ICC parse; a profile's description; the DICOM and 3D LUT tabs.
    setup::ProfileParser parseProfile;                                    // nothing read
    std::function<std::optional<std::string>(const std::string& path)> describeProfile;  // none
    std::function<bool()> monitorSupportsDicom;                           // false
    std::function<void(std::int32_t luminance)> openDICOMTabView;
    std::function<void()> open3DLUTTabView;
    // The calibration mode of the stored record of picture mode 0 (10: a 3D LUT record).   0
    std::function<std::int32_t()> storedRecordCalibrationMode;
    // The model's fixed brightness; 0 when it has none.                    0
    std::function<std::int32_t()> modelFixedBrightness;
    // The engine is still starting; Calibrate then does nothing.          (false)
    std::function<bool()> readIsAppInitInProgress;
    // Tells the application which set-up menu started the run (multi-EDID picture-mode change).
    std::function<void(std::int64_t menuType)> setPreviousMenuTypeForMultiEdid;
    // The hub's current calibration mode, then the calibration run screen
    // (which the hub may refuse with its own error pop-up).
    std::function<void(std::int32_t calibrationMode)> launchCalibration;
    // Stores the target under "CalibrationData" of the preference file (the
    // shared writer: completes the target, skips an equal stored dictionary).
    std::function<bool(MainViewData& target, const CalibrationDataWriter& writer)> saveCalibrationData;
    // Reservation: the model supports scheduled calibration, the preference's
    // reservation is on, an instrument type is attached; the reservation view; the scheduler restart.  (false)
    std::function<bool()> isAutoSchedulerSupportedMonitor;
    std::function<bool()> isReservationOn;
    std::function<bool(std::int32_t calibratorType)> isRequestedCalibratorConnected;
    std::function<void()> launchReservation;
    std::function<void()> restartScheduler;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("center", center);
        visit("currentMenuType", currentMenuType);
        visit("currentUIState", currentUIState);
        visit("modelInfo", modelInfo);
        visit("modelName", modelName);
        visit("setTrackingState", setTrackingState);
        visit("publishTarget", publishTarget);
        visit("storedMultiEdidTarget", storedMultiEdidTarget);
        visit("pictureModeChangeOnCalibrationSuccess", pictureModeChangeOnCalibrationSuccess);
        visit("pictureModeChangeOnValidationSuccess", pictureModeChangeOnValidationSuccess);
        visit("whitePointFromCCT", whitePointFromCCT);
        visit("cctFromWhitePoint", cctFromWhitePoint);
        visit("calibratorsSnapshot", calibratorsSnapshot);
        visit("readSelectedCalibrator", readSelectedCalibrator);
        visit("setSelectedCalibrator", setSelectedCalibrator);
        visit("calibratorTypeForName", calibratorTypeForName);
        visit("readUserDefault", readUserDefault);
        visit("saveUserDefault", saveUserDefault);
        visit("renderPreview", renderPreview);
        visit("updateColorTriangle", updateColorTriangle);
        visit("actualBrightness", actualBrightness);
        visit("pictureModeBrightness", pictureModeBrightness);
        visit("pictureModeTitle", pictureModeTitle);
        visit("gamutForPictureMode", gamutForPictureMode);
        visit("actualHDROption", actualHDROption);
        visit("gamutInformation", gamutInformation);
        visit("isPeakBrightnessModified", isPeakBrightnessModified);
        visit("showTargetBrightnessHDR", showTargetBrightnessHDR);
        visit("gamutHDRCalibrationEnabled", gamutHDRCalibrationEnabled);
        visit("brightnessModelLists", brightnessModelLists);
        visit("latestProfiles", latestProfiles);
        visit("profileFolder", profileFolder);
        visit("gamutMappingSupportedSRGB", gamutMappingSupportedSRGB);
        visit("parseProfile", parseProfile);
        visit("describeProfile", describeProfile);
        visit("monitorSupportsDicom", monitorSupportsDicom);
        visit("openDICOMTabView", openDICOMTabView);
        visit("open3DLUTTabView", open3DLUTTabView);
        visit("storedRecordCalibrationMode", storedRecordCalibrationMode);
        visit("modelFixedBrightness", modelFixedBrightness);
        visit("readIsAppInitInProgress", readIsAppInitInProgress);
        visit("setPreviousMenuTypeForMultiEdid", setPreviousMenuTypeForMultiEdid);
        visit("launchCalibration", launchCalibration);
        visit("saveCalibrationData", saveCalibrationData);
        visit("isAutoSchedulerSupportedMonitor", isAutoSchedulerSupportedMonitor);
        visit("isReservationOn", isReservationOn);
        visit("isRequestedCalibratorConnected", isRequestedCalibratorConnected);
        visit("launchReservation", launchReservation);
        visit("restartScheduler", restartScheduler);
    }
};

// The port's answer, or `fallback` when the port is empty.
template <class Result, class Port, class... Args>
Result askPort(const Port& port, Result fallback, Args&&... args) {
    return port ? static_cast<Result>(port(std::forward<Args>(args)...)) : fallback;
}

}  // namespace app::lut3d_hdr
