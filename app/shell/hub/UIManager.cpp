/*
 * Keeps the state that the screens and the engine side share, and passes window requests on to one
 * main window controller. Questions about the monitor go to the engine facade, whose model name is
 * then looked up in the model catalogue. Calibration targets and the brightness range sit behind
 * m_targetMutex; the rest is plain state without a lock. The factory has to be set before
 * loadMainWindow, since window calls do nothing until a controller exists.
 */
#include "shell/hub/UIManager.h"

#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include "engine/values/LocalizedText.h"
#include "platform/Logger.h"
#include "platform/qt/QueuedHandOver.h"
#include "screens/data/StoredTargetReader.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/ThreeDLutTargetOption.h"

namespace {

// The display id answered while no engine facade is set.
constexpr std::uint32_t kNoDisplay = 0xFFFFFFFF;
constexpr std::int32_t kEngineStarted = 1;

}  // namespace

UIManager& UIManager::sharedManager() {
    // Built on the first call, which should come from the main thread because the constructor ties
    // m_mainThreadContext to the calling thread.
    static UIManager manager(app::shell::PreferenceManager::sharedPreferenceManager());
    return manager;
}

// The preference store is held by reference and has to outlive the hub. The validation result is
// allocated once here and never replaced, so m_ptrObjValidationResult never answers null.
UIManager::UIManager(app::shell::PreferenceManager& preferences)
    : m_preferences(preferences),
      m_mainThreadContext(std::make_unique<QObject>()),
      m_validationResult(std::make_shared<ValidationResultInfo>()) {
    m_objMonitorModelProfileManager.InitializeMonitorProfileInformation();
}

// Defined here because the header only forward-declares QObject, and destroying the unique_ptr to
// it needs the complete type.
UIManager::~UIManager() = default;

void UIManager::setMainWindowFactory(MainWindowFactory factory) {
    m_mainWindowFactory = std::move(factory);
}

void UIManager::setEngineFacade(std::shared_ptr<const IEngineFacadeQueries> engine) {
    m_engine = std::move(engine);
}

void UIManager::loadMainWindow() {
    // The factory is kept after use, since dropMainWindow lets it run again. With no factory set,
    // no controller is made and the show below does nothing.
    if (!m_objMainWindowController && m_mainWindowFactory) m_objMainWindowController = m_mainWindowFactory();
    forward([](IMainWindowController& window) { window.showWindow(); });
}

// Looks the monitor up afresh on each call. With no facade, or no model name from it, the caller
// gets a default-constructed record rather than an error.
app::models::T_S_MONITOR_MODEL_INFORMATION UIManager::getCurrentMonitorProfileInfo() const {
    app::models::T_S_MONITOR_MODEL_INFORMATION information;
    if (!m_engine) return information;
    const std::optional<std::string> modelName = m_engine->currentMonitorModelName();
    if (!modelName) return information;
    m_objMonitorModelProfileManager.GetProfilemanager().GetMonitorProfileInformation(*modelName, information);
    return information;
}

// Refreshes the cached copies. This also overwrites a gamut stored through setGamutInfo, and when
// no monitor is known it replaces the earlier values with defaults.
void UIManager::readCurrentMonitorProfileInfo() {
    m_objMonitorInfo = getCurrentMonitorProfileInfo();
    m_gamutInfo = m_objMonitorInfo.stGamutInfo;
}

const app::models::ProfileManager& UIManager::readProfileManager() const {
    return m_objMonitorModelProfileManager.GetProfilemanager();
}

app::models::ProfileManager& UIManager::readProfileManager() {
    return m_objMonitorModelProfileManager.GetProfilemanager();
}

std::uint32_t UIManager::readCurrentWindowDisplayID() const {
    return m_engine ? m_engine->currentDisplayId() : kNoDisplay;
}

void UIManager::updateAutoRunResultDictionary(std::shared_ptr<AutoTestCompleteCalibrationData> record) {
    m_objAutoRunResultDictionary = std::move(record);
}

std::shared_ptr<AutoTestCompleteCalibrationData> UIManager::readAutoRunResultDictionary() const {
    return m_objAutoRunResultDictionary;
}

// An empty optional clears the stored range.
void UIManager::updateBrightnessRange(std::optional<BrightnessRangeInfo> range) {
    std::lock_guard lock(m_targetMutex);
    m_BrightnessInfo = range;
}

std::optional<BrightnessRangeInfo> UIManager::readBrightnessRange() const {
    std::lock_guard lock(m_targetMutex);
    return m_BrightnessInfo;
}

void UIManager::setPopupInteractionCompletion(IMainWindowController::PopupCompletion completion) {
    m_popupInteractionCompletion = std::move(completion);
}

void UIManager::updateCurrentCalibrationData(std::shared_ptr<MainViewData> target) {
    // The model lookup is done before the lock is taken, so m_targetMutex is not held during calls
    // into the facade.
    const bool is1DLUTWith3DLUT = getCurrentMonitorProfileInfo().bIs1DLUTwith3DLUTSupported;
    std::lock_guard lock(m_targetMutex);
    m_CalibrationData = std::move(target);
    // A null target clears the current one; there is then no record to write an option into.
    if (!m_CalibrationData) return;
    // The option is written into the shared record, so the screen that made the target sees it
    // too. It reflects the calibration mode at this moment: a later updateCurrentCalibrationMode
    // leaves it unchanged until the target is stored again. For example, mode
    // eCalibrationMode3DLUT with E_3DLUTMode 1 on a model supporting both gives
    // e3DLUTTarget1DLUTWithAccurate.
    m_CalibrationData->i3DLUTTargetOption =
        derive3DLUTTargetOption(m_CurrentCalibrationMode, m_CalibrationData->E_3DLUTMode, is1DLUTWith3DLUT);
}

std::shared_ptr<MainViewData> UIManager::readCurrentCalibrationData() const {
    std::lock_guard lock(m_targetMutex);
    return m_CalibrationData;
}

void UIManager::updateLastCalibrationData(std::shared_ptr<MainViewData> target) {
    std::lock_guard lock(m_targetMutex);
    m_LastCalibrationData = std::move(target);
}

std::shared_ptr<MainViewData> UIManager::readLastCalibrationData() const {
    std::lock_guard lock(m_targetMutex);
    return m_LastCalibrationData;
}

void UIManager::SaveCalibrationDataMultiEDID() {
    std::lock_guard lock(m_targetMutex);
    if (!m_CalibrationData) {
        LV_LOG("No current calibration target to keep for the multi-EDID monitor");
        return;
    }
    // Later saves assign into the same record, so a holder of the pointer from
    // ReadCalibrationDataMultiEDID sees the new values. The copy keeps the record apart from later
    // edits to the current target's own members.
    if (!m_CalibrationDataMultiEDID) m_CalibrationDataMultiEDID = std::make_shared<MainViewData>();
    *m_CalibrationDataMultiEDID = *m_CalibrationData;
}

std::shared_ptr<MainViewData> UIManager::ReadCalibrationDataMultiEDID() const {
    std::lock_guard lock(m_targetMutex);
    // Once a save has made the hub's own record, it is never reset, so the fallback applies only
    // before the first save. The answer is null when neither record exists.
    return m_CalibrationDataMultiEDID ? m_CalibrationDataMultiEDID : m_LastCalibrationData;
}

std::optional<MainViewData> UIManager::readCalibrationDataFromPreferenceFile() {
    // Loading comes first, so the dictionary is taken from the reloaded preferences; a missing
    // dictionary and an empty one both give nothing.
    m_preferences.loadUserPreferences();
    const app::shell::SharedDictionary reserved = m_preferences.getUserPreference().previouslySavedCalibrationData;
    if (!reserved || reserved->empty()) return std::nullopt;
    return readStoredTarget(*reserved);
}

// Reads the stored member and not the getter, so a pending picture-mode change is not pulled in
// here. Setting B while A is current leaves previous A and current B; setting B again makes both
// B.
void UIManager::setCurrentCalibrationMenuType(std::int64_t menuType) {
    setPreviousCalibrationMenuType(m_eCurrentCalibrationMenuType);
    m_eCurrentCalibrationMenuType = menuType;
}

std::int64_t UIManager::getCurrentCalibrationMenuType() {
    if (m_engine && (m_engine->isPictureModeChangeOnCalibrationSuccess() ||
                     m_engine->isPictureModeChangeOnValidationSuccess())) {
        // Overwrites the current type directly, without moving the old one into the previous type
        // as the setter would. The stored value stays after the pending change has ended.
        m_eCurrentCalibrationMenuType = m_engine->menuTypeSavedForPictureModeChange();
    }
    return m_eCurrentCalibrationMenuType;
}

std::int64_t UIManager::getPreviousCalibrationMenuType() {
    if (m_engine && (m_engine->isPictureModeChangeOnCalibrationSuccess() ||
                     m_engine->isPictureModeChangeOnValidationSuccess())) {
        // The same saved menu type is used for the previous type, so while the change is pending
        // both getters give one answer.
        m_ePreviousCalibrationMenuType = m_engine->menuTypeSavedForPictureModeChange();
    }
    return m_ePreviousCalibrationMenuType;
}

void UIManager::launchCalibrationResultUI() {
    forward([](IMainWindowController& window) { window.launchCalibrationResultUI(); });
}
void UIManager::closeCalibrationResultUI() {
    forward([](IMainWindowController& window) { window.closeCalibrationResultUI(); });
}
void UIManager::closeCalibrationProcessViewController(bool showResult, bool clearPattern) {
    // The lambdas here may capture arguments by reference because forward calls them before it
    // returns, or not at all.
    forward([&](IMainWindowController& window) { window.closeCalibrationProcessViewController(showResult, clearPattern); });
}
void UIManager::launchValidationProcessViewController(std::int32_t source) {
    forward([&](IMainWindowController& window) { window.launchValidationProcessViewController(source); });
}
void UIManager::closeValidationProcessViewController(bool showResult) {
    forward([&](IMainWindowController& window) { window.closeValidationProcessViewController(showResult); });
}
void UIManager::launchValidationResultUI() {
    forward([](IMainWindowController& window) { window.launchValidationResultUI(); });
}
void UIManager::closeValidationResultUI() {
    forward([](IMainWindowController& window) { window.closeValidationResultUI(); });
}
void UIManager::closeTutorialViewController() {
    forward([](IMainWindowController& window) { window.closeTutorialViewController(); });
}
void UIManager::switchFullSCreenViewControllerToWindowSize(std::int32_t screen) {
    forward([&](IMainWindowController& window) { window.normalizeFullScreenForViewController(screen); });
}
void UIManager::monitorUSBCablePluggedIn() {
    forward([](IMainWindowController& window) { window.monitorUSBCablePluggedIn(); });
}
void UIManager::monitorUSBCablePluggedOut() {
    forward([](IMainWindowController& window) { window.monitorUSBCablePluggedOut(); });
}
void UIManager::hideMainWindowView(const std::vector<std::int32_t>& views) {
    forward([&](IMainWindowController& window) { window.hideMainWindowView(views); });
}
void UIManager::movePellAppToMainScreenUM() {
    forward([](IMainWindowController& window) { window.movePellAppToMainScreen(); });
}
void UIManager::launchConfigureReservationPopUp() {
    // Opens the reservation view by its UI state value; the hub's own m_eCurrentUIState is not
    // changed by this call.
    forward([](IMainWindowController& window) { window.loadDesiredView(eUIStateCalibrationReservation); });
}
void UIManager::closeConfigureReservationPopUp() {
    forward([](IMainWindowController& window) { window.closeConfigureReservationUI(); });
}

void UIManager::launchCalibrationProcessViewController() {
    // The check runs before the window is asked for anything. Without a facade it is skipped and
    // the launch goes ahead.
    if (m_engine && m_engine->isSameKindOfCalibratorAttached()) {
        // The pop-up only informs, so its completion does nothing with the answer.
        showErrorDialog(app::values::localizedText("T_SYSTEM_LIMITATION_FOR_PELL").toStdString(),
                        [](std::int32_t, std::int32_t) {});
        return;
    }
    forward([](IMainWindowController& window) { window.launchCalibrationProcessViewController(); });
}

void UIManager::showErrorDialog(const std::string& message, IMainWindowController::PopupCompletion completion) {
    // The completion can be moved because forward runs the lambda at most once. With no window it
    // is destroyed uncalled when this method returns, so a caller waiting for an answer needs
    // something like completionTellingUnanswered to hear of it.
    forward([&](IMainWindowController& window) { window.showErrorDialog(message, std::move(completion)); });
}

void UIManager::showErrorDialog(const std::string& message, QWidget* relativeTo,
                                IMainWindowController::PopupCompletion completion) {
    forward([&](IMainWindowController& window) {
        window.showErrorDialogRelativeTo(message, relativeTo, std::move(completion));
    });
}

void UIManager::handleDisplayChange() {
    LV_LOG("Display change");
    QCoreApplication* application = QCoreApplication::instance();
    // Without a Qt application there is no event loop to deliver a queued call, so the work is
    // done at once on the calling thread.
    if (application == nullptr) {
        applyDisplayChange();
        return;
    }
    // The context object belongs to the thread that built the hub, and that is where the queued
    // work runs.
    platform::qt::postQueued(m_mainThreadContext.get(), [this] { applyDisplayChange(); });
}

void UIManager::applyDisplayChange() {
    // The engine state only decides whether this line is logged; the steps below run either way.
    if (m_engine && m_engine->initializationStatus() == kEngineStarted) LV_LOG("Display change after engine start");
    forward([](IMainWindowController& window) { window.closeErrorDialog(); });
    // Set before the refresh, so a window that asks for the menu type while rebuilding gets the 1D
    // LUT one. The tab that was current becomes the previous type.
    setCurrentCalibrationMenuType(eCalibrationMenu1DLUT);
    forward([](IMainWindowController& window) {
        window.refreshMainWindowView();
        window.initiailizeView();
    });
}
