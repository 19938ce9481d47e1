/*
 * Gives tests a hand-driven clock, ready-made monitor models and a fake environment for the setup
 * tabs. A test picks or alters a model, stores it in the world, and builds a tab from the port set
 * the world hands out. Calls made through those ports read the world's fields for their answers
 * and write to its logs, which the test then checks. The ports point back into the world, so it
 * has to outlive the tab and stay at the same address. Delayed work runs on the separate timer,
 * and only while the test advances it.
 */
#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/MonitorModelInformation.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/DelayTimer.h"
#include "screens/lut3d_hdr/SetupTabPorts.h"
#include "widgets/Localiser.h"

namespace lut3d_hdr_tests {

// A delay timer on a clock the test moves by hand.
class ManualTimer final : public platform::qt::DelayTimer {
public:
    void start(platform::Clock::Duration delay, std::function<void()> due) override {
        // The due time is absolute, counted from the clock's present position. Even a zero delay
        // waits for the next advance, and a second start adds an entry instead of replacing the
        // first.
        m_pending.push_back({m_now + delay, std::move(due)});
    }
    // Moves the clock to `to`, firing what falls due in time order.
    void advanceTo(platform::Clock::Duration to) {
        for (;;) {
            auto next = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                // The strict comparison keeps the earlier entry on a tie, so callbacks due at the
                // same moment fire in the order they were started.
                if (it->first <= to && (next == m_pending.end() || it->first < next->first)) next = it;
            }
            if (next == m_pending.end()) break;
            // The clock stands at the entry's own due time while its callback runs, so a callback
            // that restarts itself keeps its rhythm. Started at 0 with a delay of 100 and advanced
            // to 250, it fires at 100 and 200 and leaves the next one pending for 300.
            m_now = next->first;
            // The callback is moved out and its entry erased before the call, because the callback
            // may call start, which can reallocate the vector and invalidate the iterator. The
            // loop then searches afresh and also finds entries added that way.
            auto due = std::move(next->second);
            m_pending.erase(next);
            due();
        }
        m_now = to;
    }
    platform::Clock::Duration now() const { return m_now; }

private:
    platform::Clock::Duration m_now{0};
    std::vector<std::pair<platform::Clock::Duration, std::function<void()>>> m_pending;
};


using app::lut3d_hdr::SetupTabPorts;
using app::models::T_S_MONITOR_MODEL_INFORMATION;

// The text of a localisation key.
inline QString tr(const char* key) { return app::widgets::localizedString(QString::fromLatin1(key)); }

// A full 3D LUT / HDR model with picture modes, white-point and contrast entries.
inline T_S_MONITOR_MODEL_INFORMATION fullModel() {
    T_S_MONITOR_MODEL_INFORMATION model;
    model.e3DLUTUIType = 3;
    model.bIsSelectPictureModeSupported = true;
    model.bIsPeakBrightnessSupported = true;
    model.nMaxPeakBrigntness = 1000;
    model.bIsEnableWhitepointTextBox3DLUTTab = true;
    model.bIsEnableWhitepointTextBoxHDRTab = true;
    model.bIsEnablebContrastRatioSelection3DLUTTab = true;
    model.bIsEnablebContrastRatioSelectionHDRTab = true;
    model.bIsEnableBrightnessTextBox3DLUTTab = true;
    model.bIsSelectKneePointSupported = true;
    model.bIsHDRHLGCalibrationSupported = true;
    model.st3DLUTPictureModeInfo.list3DLUTSupportedPictureModes = {app::models::T_E_PICTUREMODE(12),
                                                                   app::models::T_E_PICTUREMODE(13)};
    // The default has to be one of the supported modes listed above it. The 3D LUT modes (12, 13)
    // and HDR modes (6, 7) do not overlap, so a mode number tells which list it came from.
    model.st3DLUTPictureModeInfo.e3DLUTDefaultPictureMode = app::models::T_E_PICTUREMODE(12);
    model.stHDRPictureModeInfo.listHDRSupportedPictureModes = {app::models::T_E_PICTUREMODE(6),
                                                               app::models::T_E_PICTUREMODE(7)};
    model.stHDRPictureModeInfo.eHDRDefaultPictureMode = app::models::T_E_PICTUREMODE(6);
    return model;
}

// A model without picture modes, gamut mapping, white-point or contrast entries.
inline T_S_MONITOR_MODEL_INFORMATION plainModel() {
    T_S_MONITOR_MODEL_INFORMATION model;
    model.e3DLUTUIType = 1;
    model.nMaxPeakBrigntness = 600;
    model.stGamutInfo.e1DLUTDefaultGamut = app::models::T_E_GAMUT_TYPE(3);
    return model;
}

// A layout-kind-2 model with gamma options.
inline T_S_MONITOR_MODEL_INFORMATION kind2Model() {
    // Built on the full model, so a flag changed there changes this layout as well.
    T_S_MONITOR_MODEL_INFORMATION model = fullModel();
    model.e3DLUTUIType = 2;
    model.bIsGammaSelectionSupportedInCalibrationTab = true;
    return model;
}

inline app::usb::ColorimeterDeviceDescription instrument(const std::string& name) {
    return app::usb::makeDescription("USB device", name, "", 0x0765, 0x5020);
}

// What the tab reached through its ports, and what the ports answer.
struct FakeWorld {
    std::int64_t menuType = app::lut3d_hdr::kMenuType3DLUT;
    T_S_MONITOR_MODEL_INFORMATION model = fullModel();
    // The list starts with an entry that has no device ids; instruments a test appends come after
    // it.
    std::vector<app::usb::ColorimeterDeviceDescription> instruments{
        app::usb::makeDescription("", "Header", "", 0, 0)};
    std::string selected;
    std::vector<std::string> selections;
    std::map<std::string, std::string> defaults;
    // Shares ownership of the object the tab passed in, so later changes to that object show here
    // too, unlike the copies kept in the saves.
    std::shared_ptr<MainViewData> published;
    int publications = 0;
    std::shared_ptr<MainViewData> stored;
    bool changeOnCalibration = false;
    bool changeOnValidation = false;
    bool cctConversionWorks = true;
    std::vector<_SMOCAParamSet> previews;
    std::vector<ClrSpaceTraiangleCoords> triangles;
    bool peakModified = false;
    bool showTargetBrightness = false;
    bool gamutHdr = false;
    // The monitor maps its gamut (sRGB gamut mapping): the gamut pull-down offers the model's gamuts.
    bool gamutMapping = true;
    bool appInitInProgress = false;
    std::vector<std::int32_t> launchedModes;
    std::vector<std::int64_t> previousMenus;
    // Saves seen: the target as stored and the writer's settings.
    std::vector<std::pair<MainViewData, CalibrationDataWriter>> saves;
    // One log shared by saving, the reservation view and the scheduler, so a test can check their
    // order relative to each other.
    std::vector<std::string> reservationCalls;
    bool schedulerModel = false;
    bool reservationOn = false;
    bool builtInSensor = false;
    platform::NotificationCenter center;

    // The lambdas capture this world by address and read its fields when called, so a test may
    // change a field after the tab is built. Single ports can be replaced in the returned set
    // before it is handed on.
    SetupTabPorts ports() {
        SetupTabPorts ports;
        ports.center = &center;
        ports.currentMenuType = [this] { return menuType; };
        ports.modelInfo = [this] { return model; };
        ports.modelName = [] { return std::string("27LVP01"); };
        ports.publishTarget = [this](const std::shared_ptr<MainViewData>& target) {
            published = target;
            ++publications;
        };
        ports.storedMultiEdidTarget = [this] { return stored; };
        ports.pictureModeChangeOnCalibrationSuccess = [this] { return changeOnCalibration; };
        ports.pictureModeChangeOnValidationSuccess = [this] { return changeOnValidation; };
        // Daylight whites of the engine's table for the two temperatures used here.
        ports.whitePointFromCCT = [this](float kelvin) -> std::optional<ChromaticityPoint> {
            // Both limits are accepted: 4000 and 25000 convert, 3999 does not. Clearing the flag
            // makes every temperature fail.
            if (!cctConversionWorks || kelvin < 4000.0F || kelvin > 25000.0F) return std::nullopt;
            if (kelvin == 5000.0F) return ChromaticityPoint{0.3457, 0.3585};
            // Any other temperature in range gets this same point, so 6500 and 9300 cannot be told
            // apart by the result.
            return ChromaticityPoint{0.3127, 0.3290};
        };
        // McCamy's approximation, as published.
        ports.cctFromWhitePoint = [](double x, double y) -> std::optional<double> {
            // This y would make the divisor below zero.
            if (y == 0.1858) return std::nullopt;
            const double n = (x - 0.3320) / (y - 0.1858);
            // For (0.3127, 0.3290), n is about -0.1348 and the result about 6505; for (0.3457,
            // 0.3585) it is about 5001. A round trip through both conversions is therefore close
            // but not exact.
            return -449.0 * n * n * n + 3525.0 * n * n - 6823.3 * n + 5520.33;
        };
        ports.calibratorsSnapshot = [this] { return instruments; };
        ports.readSelectedCalibrator = [this] { return selected; };
        ports.setSelectedCalibrator = [this](const std::string& name) {
            selected = name;
            selections.push_back(name);
        };
        ports.calibratorTypeForName = [](const std::string& name) { return name == "i1Display Pro" ? 9 : 0; };
        ports.readUserDefault = [this](const std::string& key) {
            const auto found = defaults.find(key);
            // A key never saved reads as an empty string, the same as one saved empty.
            return found == defaults.end() ? std::string() : found->second;
        };
        ports.saveUserDefault = [this](const std::string& key, const std::string& value) { defaults[key] = value; };
        ports.renderPreview = [this](const _SMOCAParamSet& values) -> std::optional<QImage> {
            // The picture is the same for any input, so only the recorded values show what was
            // asked for.
            previews.push_back(values);
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(QColor(200, 120, 40));
            return image;
        };
        ports.updateColorTriangle = [this](const ClrSpaceTraiangleCoords& coords) { triangles.push_back(coords); };
        ports.pictureModeTitle = [](std::int32_t mode) { return QStringLiteral("Mode %1").arg(mode); };
        ports.gamutForPictureMode = [](std::int32_t mode) { return mode == 6 ? 13 : 3; };
        ports.isPeakBrightnessModified = [this] { return peakModified; };
        ports.showTargetBrightnessHDR = [this] { return showTargetBrightness; };
        ports.gamutHDRCalibrationEnabled = [this] { return gamutHdr; };
        ports.gamutMappingSupportedSRGB = [this] { return gamutMapping; };
        ports.readIsAppInitInProgress = [this] { return appInitInProgress; };
        ports.launchCalibration = [this](std::int32_t mode) { launchedModes.push_back(mode); };
        ports.setPreviousMenuTypeForMultiEdid = [this](std::int64_t menu) { previousMenus.push_back(menu); };
        ports.saveCalibrationData = [this](MainViewData& target, const CalibrationDataWriter& writer) {
            // Copies the target as it is at this moment; later edits by the tab do not alter the
            // record.
            saves.emplace_back(target, writer);
            reservationCalls.push_back("save");
            return true;
        };
        ports.isAutoSchedulerSupportedMonitor = [this] { return schedulerModel; };
        ports.isReservationOn = [this] { return reservationOn; };
        // Types other than 19 are reported as not connected, whatever the flag says.
        ports.isRequestedCalibratorConnected = [this](std::int32_t type) { return type == 19 && builtInSensor; };
        ports.launchReservation = [this] { reservationCalls.push_back("reservation view"); };
        ports.restartScheduler = [this] { reservationCalls.push_back("scheduler"); };
        return ports;
    }
};

}  // namespace lut3d_hdr_tests
