#include "facade/ProgramEnvironment.h"

#include <QCoreApplication>

#include <cstdlib>

#include "displays/CatalogueRecordSource.h"
#include "displays/MonitorManagement.h"
#include "facade/HubConnection.h"
#include "facade/ProgramWiring.h"
#include "facade/Relaunch.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "manager/DIRIAppManager.h"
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
    manager->adoptRunReports(std::make_unique<lumivane::manager::RunReportPoster>(*manager, poster));
    return manager;
}

}  // namespace

FacadeEnvironment programEnvironment(ProgramParts parts) {
    FacadeEnvironment env;
    env.makeApplicationManager = [&notifications = parts.notifications, observe = parts.observeManagerPosts] {
        return makeApplicationManager([&notifications, observe](const platform::Notification& notification) {
            if (observe) observe(notification);
            notifications.post(notification);
        });
    };
    env.makeMonitorManagement = [&hub = parts.hub, &source = parts.displays, tables = parts.tables.management] {
        auto monitors = std::make_unique<displays::MonitorManagement>(source, tables);
        monitors->setCurrentModelRecordSource(displays::catalogueRecordSource(hub.readProfileManager(), *monitors));
        return monitors;
    };
    env.hub = std::make_shared<UIManagerFacadeHub>(parts.hub, std::move(parts.window));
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
    env.launchNewInstance = [] { return relaunchOwnExecutable(helpers::busNameOf(helpers::programs::kLumivane)); };
    env.terminateApplication = [] { QCoreApplication::quit(); };
    env.exitProcess = [](int status) { std::exit(status); };
    env.communicationErrorText = values::localizedText("T_COMMUNICATION_EROR_REINIT").toStdString();
    return env;
}

}  // namespace app::facade
