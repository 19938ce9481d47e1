/*
 * Binds the steps that follow a successful run to the engine and its application manager. Stopping
 * is split into an announcement and a finish, which lets the screen wait between the two calls.
 * The engine is captured by reference and must outlive the ports; callbacks that find no manager
 * do nothing or answer false.
 */
#include "screens/run/FacadeRunSuccessPorts.h"

#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"

namespace app::run {
namespace {

using lumivane::manager::DIRIAppManager;

// Changing only one of the two pauses breaks the build instead of letting the split stop drift
// from the manager's.
static_assert(kFinishedRunStopPause == DIRIAppManager::kStopAnnouncementPause,
              "the screen pauses as long as the manager's own stop");

}  // namespace

RunSuccessPorts facadeRunSuccessPorts(facade::OrbelEngine& engine, std::function<void()> showBusyAnimation) {
    RunSuccessPorts ports;
    ports.announceRunStop = [&engine] {
        if (DIRIAppManager* manager = engine.m_ptrObjMCCAppManager()) manager->announceCalibrationStop();
    };
    ports.finishRunStop = [&engine] {
        if (DIRIAppManager* manager = engine.m_ptrObjMCCAppManager()) manager->FinishCalibrationStop();
    };
    ports.isForceChangePictureModeSupported = [&engine] {
        DIRIAppManager* manager = engine.m_ptrObjMCCAppManager();
        return manager != nullptr && manager->IsForceChangePictureModeSupported();
    };
    ports.forceChangePictureMode = [&engine](std::int32_t pictureModeId) {
        if (DIRIAppManager* manager = engine.m_ptrObjMCCAppManager()) {
            // The manager takes a picture mode value, not the id the screen holds, hence the
            // conversion first.
            manager->ForceChangePictureModeWithMultiEDIDMonitor(
                DIRIAppManager::ConvertPictureModeIDtoPictureModeValue(static_cast<_T_E_PICTUREMODE>(pictureModeId)));
        }
    };
    ports.saveCalibrationResultForMultiEDID = [&engine] {
        // The result is fetched when the callback runs, so it must be called while the finished
        // run's data is still in place.
        engine.multiEdidResults().saveCalibrationResult(engine.m_ptrObjCalibrationResult().getData());
    };
    ports.isEngineResetInProgress = [&engine] { return engine.ReadIsEngineResetInProgress(); };
    ports.showBusyAnimation = std::move(showBusyAnimation);
    return ports;
}

}  // namespace app::run
