/*
 * Builds the tables of functions ("ports") through which the set-up tabs reach the engine, the
 * hub, the preferences, the instruments and the main window. setupTabPorts makes the common set;
 * targetTabPorts copies what it needs from that set and adds the hub and preference calls for the
 * 3D LUT and HDR tabs, which the two make functions at the end construct. Ports that need the
 * engine are left unset without one. Most ports look up their current value when called, so a tab
 * sees later changes of window, manager or monitor.
 */
#include "shell/program/ProgramSetupTabs.h"

#include "shell/program/ProgramInstruments.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "displays/PresetBrightnessTable.h"
#include "engine/values/BrightnessTargets.h"
#include "engine/values/PictureModeTable.h"
#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "productdata/ProductData.h"
#include "records/ProfileManagementHandler.h"
#include "screens/data/CalibrationDataKeys.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "screens/setup/ProfileChooser.h"
#include "screens/setup/SetupTabCommon.h"
#include "screens/setup/SetupTexts.h"
#include "shell/PreferenceManager.h"
#include "shell/ProgramUserDefaults.h"
#include "shell/events/DisplayEventCoordinator.h"
#include "shell/program/AppDelegate.h"
#include "shell/program/ProgramCapabilities.h"
#include "shell/hub/ModelValueQueries.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "usb/InstrumentIdentity.h"

namespace app::program {
namespace {

using lumivane::manager::DIRIAppManager;

// The calibration mode a profile record stores for a 3D LUT calibration.
constexpr std::int32_t k3DLUTRecordMode = 10;

// The calibration mode of the stored record of picture mode 0; 0 without one.
std::int32_t storedRecordCalibrationMode(facade::OrbelEngine& engine) {
    // Without a handler the answer is 0, which differs from k3DLUTRecordMode (10), so
    // isLastCalibration3DLUT then says false.
    const auto handler = engine.readProfileManagementHandler();
    return handler != nullptr ? handler->getICMProfileData(1, 1, 0).calibrationMode : 0;
}

// The instrument of the target the preference file stores ("calibratorInfo"
// of "CalibrationData"); "" when it names none.
std::string storedTargetInstrument() {
    const auto stored = shell::PreferenceManager::sharedPreferenceManager().getUserPreference().calibrationData;
    if (!stored) return {};
    const auto found = stored->find(calibration_data_keys::kCalibratorInfo);
    // A stored value of another kind than an integer counts as missing, so the type lookup below
    // gets a real number.
    if (found == stored->end() || !found->second.isInteger()) return {};
    return usb::readCalibratorNameForType(static_cast<int>(found->second.toInteger()));
}

// The product data's brightness rules and preset brightness, read once.
struct ProductBrightnessTables {
    // Left empty when the rules could not be read; the callers then fall back to the requested
    // brightness.
    std::optional<values::BrightnessModelLists> lists;
    displays::PresetBrightnessTable presets;
};

const ProductBrightnessTables& productBrightnessTables() {
    // Read on the first call and kept for the whole run. A failed read is kept too, so correcting
    // the product data takes effect only after a restart.
    static const ProductBrightnessTables tables = [] {
        ProductBrightnessTables read;
        const auto data = lumivane::productdata::ProductData::loadDefault();
        if (!data) {
            LV_LOG("%s", data.error.toStdString().c_str());
            return read;
        }
        // The two tables fail separately: an error in the brightness rules is logged, and the
        // presets are still read, and the other way round.
        auto lists = values::BrightnessModelLists::fromProductData(*data.data);
        if (!lists.lists) LV_LOG("%s", lists.error.toStdString().c_str());
        read.lists = std::move(lists.lists);
        auto presets = displays::readPresetBrightnessTable(*data.data);
        if (!presets.table) LV_LOG("%s", presets.error.toStdString().c_str());
        if (presets.table) read.presets = std::move(*presets.table);
        return read;
    }();
    return tables;
}

// The brightness the connected model reaches for `requested` by the product
// data's rules; `requested` when the rules cannot be read.
std::int32_t productActualBrightness(std::int32_t requested, const std::string& model) {
    const auto& lists = productBrightnessTables().lists;
    // Without the rules a request of 120 comes back as 120, whatever the model.
    return lists ? values::getActualBrightnessValue(requested, model, false, *lists) : requested;
}

// As productActualBrightness under a picture mode, whose preset comes from the model's record in `hub`.
std::int32_t productPictureModeBrightness(UIManager& hub, std::int32_t requested, const std::string& model,
                                          const QString& pictureMode) {
    const auto& lists = productBrightnessTables().lists;
    return lists ? hub_queries::findBrightnessValueForPictureMode(hub, *lists, requested, model, false, pictureMode)
                 : requested;
}

// The connected monitor's fixed brightness from the product data's presets.
std::int32_t productFixedBrightness(const facade::OrbelEngine& engine) {
    // The query runs on the capabilities of the engine's current monitor, so the result follows a
    // change of monitor although the preset table itself is read once.
    return engine.capability([](const Capabilities& monitor) {
        return static_cast<std::int32_t>(monitor.GetBrithnessForCurrentMonitor(productBrightnessTables().presets));
    });
}

}  // namespace

// The ports keep plain pointers to the engine, the center and the instruments, so all three must
// outlive the tabs that hold them. The window is passed as a function instead, because it may not
// exist yet when the ports are made; it is asked for at each use.
setup::SetupTabPorts setupTabPorts(facade::OrbelEngine* engine, platform::NotificationCenter& center,
                                   std::function<window::MainWindowController*()> window,
                                   ProgramInstruments* instruments) {
    setup::SetupTabPorts ports;
    ports.center = &center;
    ports.calibratorTypeForName = [](const std::string& name) {
        return static_cast<std::int32_t>(usb::readCalibratorTypeForName(name));
    };
    ports.chooseProfile = [](QWidget* tabWindow, const QString& folder, std::function<void(std::optional<QString>)> done) {
        setup::openProfileChooser(tabWindow, folder, std::move(done));
    };
    ports.describeProfile = [](const std::string& file) { return facade::OrbelEngine::descriptionForProfile(file); };
    ports.openDICOMTabView = [window](std::int32_t luminance) {
        // Without a window the request is dropped. The tab is opened first and its slider is set
        // to the luminance after that.
        if (auto* controller = window()) {
            controller->openDICOMTabView();
            controller->updateBrightnessSlider(luminance);
        }
    };
    ports.open3DLUTTabView = [window] {
        if (auto* controller = window()) controller->open3DLUTTabView();
    };
    ports.enableWindowTracking = [window](bool on) {
        if (auto* controller = window()) controller->enableTracking(on);
    };
    // The application delegate keeps the menu that started a run (for the
    // picture-mode change of a multi-EDID monitor) and restarts the scheduler.
    ports.setPreviousMenuTypeForMultiEdid = [](std::int64_t menuType) {
        // The delegate is looked up at the call and the menu type is dropped when there is none.
        if (AppDelegate* delegate = AppDelegate::sharedInstance()) delegate->setM_ePreviousCalibrationMenuTypeForMultiEDI(menuType);
    };
    ports.restartScheduler = [] {
        if (AppDelegate* delegate = AppDelegate::sharedInstance()) delegate->launchSechedulerServiceIfKilled();
    };
    // The connected model's brightness rules from the product data.
    ports.actualBrightness = productActualBrightness;
    // This port takes no hub, so it asks the shared manager; targetTabPorts builds its own version
    // on the hub it was given.
    ports.brightnessForPictureMode = [](std::int32_t requested, const std::string& model, const QString& pictureMode) {
        return productPictureModeBrightness(UIManager::sharedManager(), requested, model, pictureMode);
    };
    // Everything set so far works without an engine. The ports below stay unset, so a caller has
    // to test them before use when there may be no engine.
    if (engine == nullptr) return ports;
    ports.brightnessLimit = [engine] { return productFixedBrightness(*engine); };

    // The application manager is fetched at each call and may be null, so each port that uses it
    // has a fallback for that case.
    auto manager = [engine] { return engine->m_ptrObjMCCAppManager(); };
    // The engine's active instrument, "" when none or while the list names an
    // instrument by selecting it.
    auto activeName = [manager, instruments]() -> std::string {
        // While the list is naming, the engine's active instrument is one the list selected for
        // that purpose, not the user's choice. The empty answer makes readSelectedCalibrator fall
        // through to the last choice.
        if (instruments != nullptr && instruments->list().isNamingAnInstrument()) return std::string();
        const DIRIAppManager* appManager = manager();
        const int type = appManager != nullptr ? static_cast<int>(appManager->GetActiveCalibrator()) : 0;
        return type != 0 ? usb::readCalibratorNameForType(type) : std::string();
    };
    if (instruments != nullptr) {
        // The attached instruments, with the engine's active one even when no device reports it.
        ports.calibratorNames = [instruments, activeName] {
            std::vector<std::string> names = instruments->names();
            const std::string active = activeName();
            // The active name is added at the end only when it is missing. With "Header" and "A"
            // listed, an active "B" gives "Header", "A", "B", while an active "A" leaves the list
            // as it was.
            if (!active.empty() && std::find(names.begin(), names.end(), active) == names.end()) names.push_back(active);
            return names;
        };
        // The engine's active instrument first, else the one last chosen, else
        // (after a restart) the stored target's.
        ports.readSelectedCalibrator = [instruments, activeName]() -> std::optional<std::string> {
            // Each source is asked only when the one before gave an empty name. With nothing
            // active and "A" chosen last, the answer is "A" and the preference file is not read;
            // with all three empty the result is no value, not an empty string.
            std::string selected = activeName();
            if (selected.empty()) selected = instruments->list().readSelectedCalibrator();
            if (selected.empty()) selected = storedTargetInstrument();
            if (selected.empty()) return std::nullopt;
            return selected;
        };
        ports.setSelectedCalibrator = [instruments](const std::string& name) {
            instruments->list().setSelectedCalibrator(name);
        };
        ports.isRequestedCalibratorConnected = [instruments](std::int32_t type) {
            return instruments->list().isRequestedCalibratorConnected(type);
        };
    } else {
        // Without the instrument list the engine's active instrument is the one entry.
        ports.calibratorNames = [manager]() -> std::vector<std::string> {
            const DIRIAppManager* appManager = manager();
            const int type = appManager != nullptr ? static_cast<int>(appManager->GetActiveCalibrator()) : 0;
            std::vector<std::string> names{"Header"};
            if (type != 0) names.push_back(usb::readCalibratorNameForType(type));
            return names;
        };
        ports.isRequestedCalibratorConnected = [manager](std::int32_t type) {
            DIRIAppManager* appManager = manager();
            // Without a manager no instrument counts as connected.
            return appManager != nullptr && appManager->IsCalibratorConnected(static_cast<eCalibratorType>(type));
        };
    }
    ports.isAutoSchedulerSupportedMonitor = [engine] {
        return engine->capability([](const Capabilities& monitor) { return monitor.isAutoSchedulerSupportedMonitor(); });
    };
    ports.isGamutMappingSupportedSRGB = [engine] {
        return engine->capability([](const Capabilities& monitor) { return monitor.isGamutmappingSupportedsRGBMonitor(); });
    };
    ports.isCurrentMonitorSupportsDicom = [engine] {
        return engine->capability([](const Capabilities& monitor) { return monitor.isCurrentMonitorSupportsDicom(); });
    };
    ports.readIsAppInitInProgress = [engine] { return engine->readIsAppInitInProgress(); };
    ports.edidModelName = [engine]() -> std::string {
        const auto name =
            engine->capability([](const Capabilities& monitor) { return monitor.getCurrentEDIDMonitorModelName(); });
        // An absent name becomes an empty string, so the tab needs no separate case for a missing
        // monitor.
        return name ? name->toStdString() : std::string();
    };
    ports.preview = [engine](const std::string& image, const _SMOCAParamSet& set) -> std::optional<QImage> {
        return engine->applyPreviewAlogOnImageName(image, set);
    };
    ports.whitePointFromCCT = [manager](float kelvin) -> std::optional<ChromaticityPoint> {
        DIRIAppManager* appManager = manager();
        double x = 0.0;
        double y = 0.0;
        // The manager answers 0 on success. On another result, or without a manager, the initial
        // zeros are withheld, so the tab cannot mistake (0, 0) for a white point. The reverse
        // conversion below follows the same rule.
        if (appManager == nullptr || appManager->GetWhitePointFromCCT(kelvin, &x, &y) != 0) return std::nullopt;
        return ChromaticityPoint{x, y};
    };
    ports.cctFromWhitePoint = [manager](double x, double y) -> std::optional<double> {
        DIRIAppManager* appManager = manager();
        double kelvin = 0.0;
        if (appManager == nullptr || appManager->GetCCTFromWhitePoint(&kelvin, x, y) != 0) return std::nullopt;
        return kelvin;
    };
    ports.profileFolder = [engine] { return engine->readProfileSavePath(); };
    ports.updateColorTriangle = [engine](const ClrSpaceTraiangleCoords& triangle) {
        engine->updateColorTriangle(triangle);
    };
    ports.latestProfiles = [engine] {
        facade::ProfileDescriptions profiles;
        engine->getLatestFiveColorProfile(profiles);
        // The map sorts by its key, so whatever order by date the facade's listing had is lost
        // here; targetTabPorts puts it back through newestProfilesFirst.
        return std::map<std::string, std::string>(profiles.begin(), profiles.end());
    };
    ports.parseProfile = [manager](char* bytes, _SParsingResult* result, int size) {
        DIRIAppManager* appManager = manager();
        // -1 marks the missing manager; in that case the result structure is left untouched.
        return appManager != nullptr ? appManager->GetICCProfileInfo(bytes, result, size) : -1;
    };
    ports.isLastCalibration3DLUT = [engine] { return storedRecordCalibrationMode(*engine) == k3DLUTRecordMode; };
    return ports;
}

// Orders the pairs by the date of the file that each pair's second part names inside the folder,
// newest first. With the dates March, none and May at positions 0, 1 and 2, the order becomes 2,
// 0, 1.
std::vector<std::pair<std::string, std::string>> newestProfilesFirst(
    std::vector<std::pair<std::string, std::string>> profiles, const std::filesystem::path& folder,
    const facade::ProfileDating& dating) {
    // The date the facade picked the five newest by.
    std::vector<std::pair<facade::ProfileDate, std::size_t>> times;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const std::optional<facade::ProfileDate> date = dating(folder / profiles[i].second);
        // A profile without a readable date gets the smallest one, so it stays in the list but
        // sinks to the end. The index is stored beside the date because the profiles themselves
        // are not moved during the sort.
        times.emplace_back(date.value_or(facade::ProfileDate::min()), i);
    }
    // Only the dates are compared, and the sort is stable, so profiles with equal dates keep the
    // order they came in.
    std::stable_sort(times.begin(), times.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::pair<std::string, std::string>> ordered;
    // Each index occurs once in the sorted list, so each profile is moved out exactly once.
    for (const auto& entry : times) ordered.push_back(std::move(profiles[entry.second]));
    return ordered;
}

// Fills the target tabs' ports in two stages: first what works without an engine, then, after the
// early return, what needs one. The common set is a local copy here, so its functions are copied
// into the result and not referred to.
lut3d_hdr::SetupTabPorts targetTabPorts(const TargetTabParts& parts) {
    const setup::SetupTabPorts shared = setupTabPorts(parts.engine, parts.center, parts.window, parts.instruments);
    // These names are references to the manager objects, and the lambdas below capture them by
    // reference. They stay valid after this function returns, as long as the hub and the
    // preferences themselves live.
    UIManager& hub = parts.hub;
    shell::PreferenceManager& preferences = parts.preferences;
    lut3d_hdr::SetupTabPorts ports;
    ports.center = shared.center;
    ports.calibratorTypeForName = shared.calibratorTypeForName;
    ports.describeProfile = shared.describeProfile;
    ports.openDICOMTabView = shared.openDICOMTabView;
    ports.open3DLUTTabView = shared.open3DLUTTabView;
    ports.restartScheduler = shared.restartScheduler;
    ports.setPreviousMenuTypeForMultiEdid = shared.setPreviousMenuTypeForMultiEdid;
    ports.setTrackingState = shared.enableWindowTracking;
    ports.updateColorTriangle = shared.updateColorTriangle;

    ports.currentMenuType = [&hub] { return hub.getCurrentCalibrationMenuType(); };
    ports.currentUIState = [&hub] { return static_cast<std::int32_t>(hub.getCurrentUIState()); };
    ports.modelInfo = [&hub] { return hub.getCurrentMonitorProfileInfo(); };
    ports.publishTarget = [&hub](const std::shared_ptr<MainViewData>& target) { hub.updateCurrentCalibrationData(target); };
    ports.storedMultiEdidTarget = [&hub] { return hub.ReadCalibrationDataMultiEDID(); };
    ports.pictureModeTitle = [](std::int32_t mode) { return values::findStringForPictureMode(mode); };
    ports.gamutForPictureMode = [&hub](std::int32_t mode) { return hub_queries::findGamutForPictureMode(hub, mode); };
    // The catalogue's record of a standard gamut.
    ports.gamutInformation = [&hub](std::int32_t gamut) -> std::optional<models::T_S_GAMUT_INFORMATION> {
        models::T_S_GAMUT_INFORMATION record;
        // The lookup reports by its return value whether it filled the record; on false the blank
        // record is dropped and the caller gets no value.
        if (!hub.readProfileManager().GetGamutInformation(static_cast<models::T_E_GAMUT_TYPE>(gamut), record))
            return std::nullopt;
        return record;
    };
    ports.actualHDROption = [&hub](std::int32_t option) {
        return hub_queries::actualHDROptionFor(hub, option);
    };
    ports.readUserDefault = [](const std::string& key) { return shell::program_defaults::readStringFromUserDefaults(key); };
    ports.saveUserDefault = [](const std::string& key, const std::string& value) {
        shell::program_defaults::saveStringToUserDefaults(key, value);
    };
    ports.showTargetBrightnessHDR = [&preferences] { return preferences.readShowTargetBrighntessHDRCalibration(); };
    ports.isReservationOn = [&preferences] { return preferences.getUserPreference().bIsSchedulerReservationOn; };
    // The writer is passed through to the saving function together with the target, so the tab
    // decides how its data is written while the preferences stay hidden from it.
    ports.saveCalibrationData = [&preferences](MainViewData& target, const CalibrationDataWriter& writer) {
        return saveCalibrationDataToPreference(target, writer, preferences);
    };
    ports.launchReservation = [&hub] { hub.launchConfigureReservationPopUp(); };
    ports.gamutHDRCalibrationEnabled = [&preferences] { return preferences.readIsGamutHDRCalibrationEnable(); };

    facade::OrbelEngine* engine = parts.engine;
    // The engine ports of the common set are unset in this case too, so copying them would gain
    // nothing.
    if (engine == nullptr) return ports;
    ports.whitePointFromCCT = shared.whitePointFromCCT;
    ports.cctFromWhitePoint = shared.cctFromWhitePoint;
    ports.profileFolder = shared.profileFolder;
    ports.parseProfile = shared.parseProfile;
    ports.gamutMappingSupportedSRGB = shared.isGamutMappingSupportedSRGB;
    ports.monitorSupportsDicom = shared.isCurrentMonitorSupportsDicom;
    // The common port may be unset (no instrument list) or answer no value; both become an empty
    // string for these tabs.
    ports.readSelectedCalibrator = [selected = shared.readSelectedCalibrator] {
        return selected ? selected().value_or(std::string()) : std::string();
    };
    ports.setSelectedCalibrator = shared.setSelectedCalibrator;
    // The names port is set in both branches of setupTabPorts once there is an engine, so it is
    // called without a test. The entries carry a name and otherwise blank or zero fields; "Header"
    // stays the first of them.
    ports.calibratorsSnapshot = [names = shared.calibratorNames] {
        std::vector<usb::ColorimeterDeviceDescription> entries;
        for (const std::string& name : names()) entries.push_back(usb::makeDescription("", name, "", 0, 0));
        return entries;
    };
    // The newest profile first, whatever order the facade's listing has.
    ports.latestProfiles = [latest = shared.latestProfiles, folder = shared.profileFolder] {
        // The common port returns a map sorted by key, so the pairs are copied into a vector,
        // which can hold them in order of date.
        const auto profiles = latest();
        return newestProfilesFirst(std::vector<std::pair<std::string, std::string>>(profiles.begin(), profiles.end()),
                                   folder ? folder() : std::string());
    };
    // The tab supplies only the parameters; the image is the fixed preview image of the set-up
    // tabs.
    ports.renderPreview = [preview = shared.preview](const _SMOCAParamSet& set) {
        return preview(std::string(setup::kPreviewImageName), set);
    };
    // Must be set before actualBrightness and pictureModeBrightness below, since both copy this
    // function when they are created; an unset one would be copied as it is.
    ports.modelName = [engine]() -> std::string {
        const auto name = engine->capability([](const Capabilities& monitor) { return monitor.getCurrentMonitorModelName(); });
        return name ? name->toStdString() : std::string();
    };
    // Hands out a copy of the cached rules, or no value when they could not be read.
    ports.brightnessModelLists = [] { return productBrightnessTables().lists; };
    // The model name is asked for at each slider value, so the rules follow the monitor connected
    // at that moment.
    ports.actualBrightness = [modelName = ports.modelName](std::int32_t sliderValue) {
        return productActualBrightness(sliderValue, modelName());
    };
    ports.pictureModeBrightness = [&hub, modelName = ports.modelName](std::int32_t sliderValue, const QString& title) {
        return productPictureModeBrightness(hub, sliderValue, modelName(), title);
    };
    ports.modelFixedBrightness = [engine] { return productFixedBrightness(*engine); };
    ports.pictureModeChangeOnCalibrationSuccess = [engine] { return engine->isPictureModeChangeOnCalibrationSuccess(); };
    ports.pictureModeChangeOnValidationSuccess = [engine] { return engine->isPictureModeChangeOnValidationSuccess(); };
    ports.isPeakBrightnessModified = [engine] { return engine->isPeakBrightnessModified(); };
    ports.storedRecordCalibrationMode = [engine] { return storedRecordCalibrationMode(*engine); };
    ports.readIsAppInitInProgress = shared.readIsAppInitInProgress;
    ports.isAutoSchedulerSupportedMonitor = shared.isAutoSchedulerSupportedMonitor;
    ports.isRequestedCalibratorConnected = shared.isRequestedCalibratorConnected;
    // The mode is stored in the hub before the launch, so the run's view controller is started
    // with the new mode already in place.
    ports.launchCalibration = [&hub](std::int32_t mode) {
        hub.updateCurrentCalibrationMode(mode);
        hub.launchCalibrationProcessViewController();
    };
    return ports;
}

// The brightness slider takes the common ports and the tab takes the target ports. targetTabPorts
// builds a common set of its own, so one is made here for the slider.
std::unique_ptr<window::ISetupScreenController> make3DLUTTab(const TargetTabParts& parts) {
    setup::SetupTabPorts shared = setupTabPorts(parts.engine, parts.center, parts.window, parts.instruments);
    setup::BrightnessSliderPorts slider = setup::brightnessSliderPorts(
        parts.hub, parts.center, lut3d_hdr::_3DLUTCalibrationViewController::kName, shared);
    return std::make_unique<lut3d_hdr::_3DLUTCalibrationViewController>(targetTabPorts(parts), std::move(slider));
}

// Adds the peak brightness ports to the target ports. Without an engine the four that write, read
// or report on the monitor's peak stay unset, while the levels, busy, tracking and display change
// ports are there in either case.
std::unique_ptr<window::ISetupScreenController> makeHDRTab(const TargetTabParts& parts) {
    lut3d_hdr::SetupTabPorts ports = targetTabPorts(parts);
    lut3d_hdr::PeakBrightnessPorts peak;
    shell::PreferenceManager& preferences = parts.preferences;
    peak.extendedLevels = [&preferences] { return preferences.readIsExtendedPeakBrightness(); };
    // The window is looked up for each change of state; without one the animation is skipped.
    peak.busy = [window = parts.window](bool on) {
        if (window::MainWindowController* shown = window()) {
            if (on) {
                shown->showAnimation();
            } else {
                shown->removeAnimation();
            }
        }
    };
    // Copied here, before the ports are moved into the controller at the end; after that move the
    // function could no longer be relied on.
    peak.tracking = ports.setTrackingState;
    // A display reconfiguration within the last 15 s stops the re-read.
    peak.displayChangeInProgress = [events = parts.events] {
        // Both the function and the coordinator it returns may be missing; either way no display
        // change is reported and the re-read is not held back.
        events::DisplayEventCoordinator* coordinator = events ? events() : nullptr;
        return coordinator != nullptr && coordinator->debounce().isDisplayChangeTriggered();
    };
    if (facade::OrbelEngine* engine = parts.engine) {
        // The facade's write passes the 16-bit level code to the monitor unchanged.
        peak.writePeak = [engine](std::int32_t mode, std::uint16_t code) { return engine->setPeakBrightness(mode, code); };
        // Read and write take the same mode number, so a level written for one mode is read back
        // under that mode.
        peak.readPeak = [engine](std::int32_t mode) { return engine->getPeakBrightness(mode); };
        peak.runInProgress = [engine] { return engine->isCalibrationInProgress(); };
        peak.operationState = [engine](bool on) { engine->peakBrightnessSetOperationState(on); };
    }
    return std::make_unique<lut3d_hdr::HDRCalibrationViewController>(std::move(ports), std::move(peak));
}

}  // namespace app::program
