/*
 * Assembles the callbacks and objects through which the facade reaches the rest of the program.
 * The callbacks mostly hold references to long-lived program parts and do their work when the
 * facade calls them, whereas the reference profiles and the communication error text are fetched
 * once, during assembly. Product data that cannot be loaded shows up as a null application manager
 * or an absent profile table, so users of the environment have to allow for both.
 */
#include "facade/ProgramEnvironment.h"

#include <QCoreApplication>

#include <cstdlib>

#include "displays/CatalogueRecordSource.h"
#include "displays/MonitorManagement.h"
#include "facade/DisplayProperties.h"
#include "facade/HubConnection.h"
#include "facade/OrbelEngine.h"
#include "facade/ProgramWiring.h"
#include "facade/Relaunch.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "manager/DIRIAppManager.h"
#include "models/ModelIdentification.h"
#include "manager/RunReportPoster.h"
#include "platform/Logger.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "productdata/ProductData.h"
#include "profiles/DisplayProfileKeeper.h"
#include "profiles/DisplayTargets.h"
#include "records/ProfileManagementHandler.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/UIManager.h"
#include "values/LocalizedText.h"

namespace app::facade {
namespace {

// Returns null, after logging the reason, when the product data or the id remap made from it
// cannot be had. The same poster serves the manager's own notifications and its run reports.
std::unique_ptr<lumivane::manager::DIRIAppManager> makeApplicationManager(
    const lumivane::manager::DIRIAppManager::DistributedPoster& poster) {
    const auto productData = lumivane::productdata::ProductData::loadDefault();
    if (!productData) {
        LV_LOG("%s", productData.error.toStdString().c_str());
        return nullptr;
    }
    auto remap = lumivane::manager::MonitorIdRemap::fromProductData(*productData.data);
    if (!remap.remap) {
        LV_LOG("%s", remap.error.toStdString().c_str());
        return nullptr;
    }
    auto manager = std::make_unique<lumivane::manager::DIRIAppManager>(std::move(*remap.remap));
    manager->setDistributedPoster(poster);
    // The report poster is constructed on the manager that then adopts it, so the manager must
    // already exist at its final heap address.
    manager->adoptRunReports(std::make_unique<lumivane::manager::RunReportPoster>(*manager, poster));
    return manager;
}

std::optional<ReferenceProfiles> loadReferenceProfiles() {
    const auto productData = lumivane::productdata::ProductData::loadDefault();
    // This failure is not logged here, unlike a faulty table below; both leave the caller without
    // reference profiles.
    if (!productData) return std::nullopt;
    auto load = readReferenceProfiles(*productData.data);
    if (!load.table) LV_LOG("%s", load.error.toStdString().c_str());
    // The table is a member of `load`, not a local variable, so a plain return would copy it
    // instead of moving it.
    return std::move(load.table);
}

// The calibrated profile's record from the facade, the hub and the profile handler.
CalibratedProfileSaving::Ports profileSavingPorts(const OrbelEngine& engine, UIManager& hub) {
    // The ports capture the engine and the hub by reference, so both must outlive them. Values are
    // read when a port is called, not when it is made, and two ports called at different times may
    // therefore see different monitor states.
    CalibratedProfileSaving::Ports ports;
    ports.modelName = [&engine] {
        const auto names = engine.currentMonitorNames();
        // Without monitor names the port yields the literal text "None", so the caller gets a
        // string and no sign of failure; the serial number port does the same.
        return names ? names->modelName : std::string("None");
    };
    ports.serialNumber = [&engine] {
        const auto names = engine.currentMonitorNames();
        return names ? names->serialNumber : std::string("None");
    };
    ports.displayId = [&engine] { return engine.currentDisplayId(); };
    // The display id passed in is ignored: the size is the engine's current resolution whichever
    // id the caller names.
    ports.displaySize = [&engine](std::uint32_t) { return std::pair{engine.readResX(), engine.readResY()}; };
    ports.isPictureModeChangePending = [&engine] { return engine.isPictureModeChangeOnCalibrationSuccess(); };
    ports.currentResult = [&engine] { return engine.m_ptrObjCalibrationResult().getData(); };
    ports.keptResult = [&engine] { return engine.multiEdidResults().readCalibrationResult(); };
    ports.currentTargets = [&hub] { return std::shared_ptr<const MainViewData>(hub.readCurrentCalibrationData()); };
    ports.keptTargets = [&hub] { return std::shared_ptr<const MainViewData>(hub.ReadCalibrationDataMultiEDID()); };
    ports.currentCalibrationMode = [&hub] { return hub.readCurrentCalibrationMode(); };
    ports.isPictureModeMonitor = [&engine] { return engine.isPictureModeMonitor(); };
    ports.isHDRSupportedMonitor = [&engine] {
        return engine.capability([](const displays::FacadeCapabilities& monitor) { return monitor.isHDRSupportedMonitor(); });
    };
    ports.selectedCaChannel = [&engine] { return engine.readSelectCAChannel(); };
    ports.profileType = [&engine] { return engine.readCalibartionProfileType(); };
    ports.saveProfile = [&engine](const std::string& name, const records::profileData& record, std::int32_t kinds,
                                  std::int32_t type) {
        // The handler is fetched at each save. A null one turns into kNotSaved, so the caller sees
        // an ordinary failed save instead of a null dereference.
        const auto handler = engine.readProfileManagementHandler();
        return handler != nullptr ? handler->saveICMProfileWithName(name, record, kinds, type)
                                  : CalibratedProfileSaving::kNotSaved;
    };
    ports.updateCalibratedProfileName = [&hub](const std::string& name) { hub.updateCalibratedProfileName(name); };
    return ports;
}

}  // namespace

FacadeEnvironment programEnvironment(ProgramParts parts) {
    FacadeEnvironment env;
    // `parts` is gone once this function returns. Captures bound through its reference members
    // refer to the program's own objects and stay valid, while the observer, and further down the
    // tables, live inside `parts` and must be captured by value.
    env.makeApplicationManager = [&notifications = parts.notifications, observe = parts.observeManagerPosts] {
        return makeApplicationManager([&notifications, observe](const platform::Notification& notification) {
            // Calling an empty std::function would throw std::bad_function_call, hence the test.
            if (observe) observe(notification);
            notifications.post(notification);
        });
    };
    env.makeMonitorManagement = [&hub = parts.hub, &source = parts.displays, tables = parts.tables.management] {
        auto monitors = std::make_unique<displays::MonitorManagement>(source, tables);
        // The record source needs the finished monitor object, so it is set in a second step.
        // Returning the unique_ptr does not move the object itself, and the reference given here
        // stays good.
        monitors->setCurrentModelRecordSource(displays::catalogueRecordSource(hub.readProfileManager(), *monitors));
        return monitors;
    };
    // Moving the window requests out of `parts` is possible because nothing further down reads
    // them.
    env.hub = std::make_shared<UIManagerFacadeHub>(parts.hub, std::move(parts.window));
    env.referenceProfiles = loadReferenceProfiles();
    env.brightnessRange = [&hub = parts.hub] { return hub.readBrightnessRange(); };
    // The engine comes in as an argument because it does not exist yet while its environment is
    // being assembled.
    env.profileSavingPorts = [&hub = parts.hub](const OrbelEngine& engine) { return profileSavingPorts(engine, hub); };
    env.configureProfileHandler = [&source = parts.displays](records::ProfileManagementHandler& handler) {
        handler.setDisplayProfileKeeper(
            std::make_unique<profiles::DisplayProfileKeeper>(profiles::connectorOrderOf(source)));
    };
    env.preferences = &shell::PreferenceManager::sharedPreferenceManager();
    env.postToMain = [&dispatcher = parts.dispatcher](std::function<void()> task) { dispatcher.post(std::move(task)); };
    env.postToMainAfter = [&dispatcher = parts.dispatcher](platform::Clock::Duration delay,
                                                           std::function<void()> task) {
        dispatcher.postAfter(delay, std::move(task));
    };
    env.postDistributed = [&notifications = parts.notifications](const platform::Notification& notification) {
        notifications.post(notification);
    };
    env.setSharedSuiteFlag = writeSharedSuiteFlag;
    // Starting the new instance does not end this one; terminateApplication is a separate
    // callback.
    env.launchNewInstance = [] { return relaunchOwnExecutable(helpers::busNameOf(helpers::programs::kLumivane)); };
    env.terminateApplication = [] { QCoreApplication::quit(); };
    // Unlike quit(), which asks the event loop to finish and returns to its caller, std::exit does
    // not return and leaves objects on the stack undestroyed.
    env.exitProcess = [](int status) { std::exit(status); };
    // The text is looked up once, so a later change of language does not reach it.
    env.communicationErrorText = values::localizedText("T_COMMUNICATION_EROR_REINIT").toStdString();
    env.joinRunThread = [](EngineThreadHandle thread) { return JoinEngineRunThread(thread); };
    env.displayProperties = [&screens = parts.screens](std::uint32_t displayId) {
        return findMonitorColorDepth(screens, displayId);
    };
    env.modelsWithoutMonitorIdQuery = models::modelsWithoutMonitorIdQuery();
    return env;
}

}  // namespace app::facade
