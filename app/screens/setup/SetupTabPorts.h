#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"
#include "tintor/RunRecords.h"

class QWidget;

namespace platform {
class NotificationCenter;
}

namespace app::setup {

// What a set-up tab reaches of the engine facade, the application delegate
// and the preference store besides the hub. The program sets every port
// (shell/Ports.h); where a test leaves one empty, it answers "nothing", "no"
// or 0, and an empty conversion fails.
struct SetupTabPorts {
    // Where the tab observes its notifications; the default centre when null.
    platform::NotificationCenter* center = nullptr;

    // The attached instruments' display names in list order (the head "Header" may be among them).
    std::function<std::vector<std::string>()> calibratorNames;
    // The selected instrument's display name; nothing until one was selected.
    std::function<std::optional<std::string>()> readSelectedCalibrator;
    std::function<void(const std::string&)> setSelectedCalibrator;
    // The instrument type of a display name (0 when unknown).
    std::function<std::int32_t(const std::string&)> calibratorTypeForName;
    // An attached instrument is of the type.
    std::function<bool(std::int32_t)> isRequestedCalibratorConnected;

    // Capabilities that depend on more than the model's record.
    std::function<bool()> isAutoSchedulerSupportedMonitor;
    std::function<bool()> isGamutMappingSupportedSRGB;
    std::function<bool()> readIsAppInitInProgress;
    // The fixed brightness limit of the connected model, 0 for none.
    std::function<std::int32_t()> brightnessLimit;
    // The monitor's EDID model name, for the brightness slider.
    std::function<std::string()> edidModelName;

    // Brightness rules of the connected model: the corrected brightness of a
    // slider value, and the brightness a picture mode (by its title) targets.
    std::function<std::int32_t(std::int32_t requested, const std::string& model)> actualBrightness;
    std::function<std::int32_t(std::int32_t requested, const std::string& model, const QString& pictureMode)>
        brightnessForPictureMode;

    // The engine's preview of a named picture at a target; nothing when it fails.
    std::function<std::optional<QImage>(const std::string& image, const _SMOCAParamSet&)> preview;
    // Chromaticity of a colour temperature and back; nothing when the engine cannot say.
    std::function<std::optional<ChromaticityPoint>(float kelvin)> whitePointFromCCT;
    std::function<std::optional<double>(double x, double y)> cctFromWhitePoint;
    // The facade's current target triangle.
    std::function<void(const ClrSpaceTraiangleCoords&)> updateColorTriangle;

    // ICC profiles: the engine's parser (GetICCProfileInfo, 0 on success); the
    // monitor calibrates DICOM; the last picture-mode-0 calibration was a 3D LUT
    // one; the main window's switches to the DICOM tab (with a luminance) and the 3D LUT tab.
    std::function<int(char* bytes, _SParsingResult* result, int size)> parseProfile;
    std::function<bool()> isCurrentMonitorSupportsDicom;
    std::function<bool()> isLastCalibration3DLUT;
    std::function<void(std::int32_t luminance)> openDICOMTabView;
    std::function<void()> open3DLUTTabView;
    // The main window's hover tracking of its controls (off while a sheet is open).
    std::function<void(bool on)> enableWindowTracking;

    // The profile folder, its newest profiles (description to path relative to
    // the folder), a profile file's description, and the chooser of a profile
    // file over the tab's window: it returns at once and later calls `done`
    // with the file, or nothing when cancelled.
    std::function<std::string()> profileFolder;
    std::function<std::map<std::string, std::string>()> latestProfiles;
    std::function<std::optional<std::string>(const std::string& file)> describeProfile;
    std::function<void(QWidget* window, const QString& folder, std::function<void(std::optional<QString> file)> done)>
        chooseProfile;

    // Application delegate: the menu type to return to after a picture-mode change,
    // and the scheduler restart after a reservation (it must not block the caller).
    std::function<void(std::int64_t)> setPreviousMenuTypeForMultiEdid;
    std::function<void()> restartScheduler;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("center", center);
        visit("calibratorNames", calibratorNames);
        visit("readSelectedCalibrator", readSelectedCalibrator);
        visit("setSelectedCalibrator", setSelectedCalibrator);
        visit("calibratorTypeForName", calibratorTypeForName);
        visit("isRequestedCalibratorConnected", isRequestedCalibratorConnected);
        visit("isAutoSchedulerSupportedMonitor", isAutoSchedulerSupportedMonitor);
        visit("isGamutMappingSupportedSRGB", isGamutMappingSupportedSRGB);
        visit("readIsAppInitInProgress", readIsAppInitInProgress);
        visit("brightnessLimit", brightnessLimit);
        visit("edidModelName", edidModelName);
        visit("actualBrightness", actualBrightness);
        visit("brightnessForPictureMode", brightnessForPictureMode);
        visit("preview", preview);
        visit("whitePointFromCCT", whitePointFromCCT);
        visit("cctFromWhitePoint", cctFromWhitePoint);
        visit("updateColorTriangle", updateColorTriangle);
        visit("parseProfile", parseProfile);
        visit("isCurrentMonitorSupportsDicom", isCurrentMonitorSupportsDicom);
        visit("isLastCalibration3DLUT", isLastCalibration3DLUT);
        visit("openDICOMTabView", openDICOMTabView);
        visit("open3DLUTTabView", open3DLUTTabView);
        visit("enableWindowTracking", enableWindowTracking);
        visit("profileFolder", profileFolder);
        visit("latestProfiles", latestProfiles);
        visit("describeProfile", describeProfile);
        visit("chooseProfile", chooseProfile);
        visit("setPreviousMenuTypeForMultiEdid", setPreviousMenuTypeForMultiEdid);
        visit("restartScheduler", restartScheduler);
    }
};

}  // namespace app::setup
