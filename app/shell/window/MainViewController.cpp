/*
 * Runs the main view: a strip of tab buttons on the left and, beside it, the setup screen of the
 * chosen tab or a message about the monitor set-up. A click updates the hub's calibration mode or
 * menu type, marks the tab and goes through loadDesiredView, which makes setup screens on first
 * use and keeps them in m_setupScreens. When the view appears, updateViewWithDesiredView picks the
 * content afresh from the monitor state and the hub's current menu. Ports may be unset and the
 * delegate null, so each use is guarded.
 */
#include "shell/window/MainViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/Ports.h"
#include "engine/values/LocalizedText.h"
#include "shell/window/CoveringScreens.h"
#include "shell/window/ShowWatcher.h"
#include "platform/NotificationCenter.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestCustomButton.h"
#include "widgets/Theme.h"

namespace app::window {
namespace {

// updateViewWithDesiredView tests these four kinds as one range, so they must stay contiguous,
// with kExceptionNoMonitor lowest and kExceptionNoUsbLink highest.
constexpr int kExceptionNoMonitor = 1;
constexpr int kExceptionSeveralMonitors = 2;
constexpr int kExceptionMirrorMode = 3;
constexpr int kExceptionNoUsbLink = 4;

// Both tables, the buttons, the row heights and the constructor's action list share the tab number
// as index, so a change of order has to be made in all of them.
const char* const kTabTitles[] = {"T_1D_LUT", "T_DICOM", "T_3D_LUT", "T_HDR", "T_VALIDATION", "T_SETTINGS", "T_TUTORIAL"};
const char* const kTabNames[] = {"1DLUT", "DICOM", "3DLUT", "HDR", "Validation", "Settings", "Tutorial"};

QString localized(const char* key) { return app::values::localizedText(key); }

}  // namespace

MainViewController::MainViewController(UIManager& hub, MainViewPorts ports, IMainViewDelegate* delegate,
                                       platform::NotificationCenter* center)
    : m_hub(hub),
      m_ports(std::move(ports)),
      m_delegate(delegate),
      m_center(center),
      m_view(std::make_unique<QWidget>()),
      m_mainContentView(new QWidget(m_view.get())),
      m_cMonitorExceptionContentLabel(new QLabel(m_view.get())),
      m_objLblInformation(new QLabel(m_view.get())),
      m_LblLastCalibrationDate(new QLabel(m_view.get())),
      m_LblLastCalibrationCalibrator(new QLabel(m_view.get())) {
    ports::audit("MainViewPorts", m_ports);
    m_view->setObjectName(QStringLiteral("MainViewController"));
    m_cMonitorExceptionContentLabel->setAlignment(Qt::AlignCenter);
    m_cMonitorExceptionContentLabel->hide();
    // The strip keeps its width: the last-calibration lines wrap inside it.
    auto* stripView = new QWidget(m_view.get());
    stripView->setObjectName(QStringLiteral("tabStrip"));
    stripView->setFixedWidth(kStripWidth);
    auto* strip = new QVBoxLayout(stripView);
    strip->setContentsMargins(kStripMargin, kStripMargin, kStripMargin, kStripMargin);
    strip->setSpacing(kStripSpacing);
    const app::widgets::Theme& look = app::widgets::theme();
    for (int tab = 0; tab < kTabCount; ++tab) {
        auto* button = new app::widgets::KestCustomButton(stripView);
        button->setIsTab(true);
        button->setObjectName(QString::fromLatin1(kTabNames[tab]));
        button->setText(localized(kTabTitles[tab]));
        button->setFixedHeight(kRowHeight);
        // Only the chosen tab and the one under the pointer are filled; a disabled one dims its title.
        button->setSelectedColor(look.faceNormal);
        button->setFocusColor(look.faceHover);
        button->setPressedColor(look.facePressed);
        button->setDisableColor(QColor());
        button->setTextColor(look.primaryText);
        button->setFocusTextColor(look.primaryText);
        m_buttons[tab] = button;
        m_rowHeights[tab] = kRowHeight;
        strip->addWidget(button);
    }
    // The stretch keeps the tabs at the top and pushes the last-calibration lines to the bottom of
    // the strip.
    strip->addStretch();
    for (QLabel* line : {m_objLblInformation, m_LblLastCalibrationDate, m_LblLastCalibrationCalibrator}) {
        line->setParent(stripView);
        line->setWordWrap(true);
        QPalette colours = line->palette();
        colours.setColor(QPalette::WindowText, line == m_objLblInformation ? look.primaryText : look.secondaryText);
        line->setPalette(colours);
        strip->addWidget(line);
    }
    // This is the layout that loadDesiredView and removeTabViews fetch through
    // m_mainContentView->layout(); without it they would work on a null pointer.
    auto* content = new QVBoxLayout(m_mainContentView);
    content->setContentsMargins(0, 0, 0, 0);
    auto* area = new QVBoxLayout;
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(m_cMonitorExceptionContentLabel);
    area->addWidget(m_mainContentView, 1);
    auto* layout = new QHBoxLayout(m_view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(stripView);
    layout->addLayout(area, 1);

    // Listed in tab order, since the loop below pairs each entry with the button of the same
    // index.
    const std::array<void (MainViewController::*)(), kTabCount> actions = {
        &MainViewController::btn1DLUTClicked,    &MainViewController::btnDICOMClicked,
        &MainViewController::btn3DLUTClicked,    &MainViewController::btnHDRLUTClicked,
        &MainViewController::btnValidationClicked, &MainViewController::btnSettingsClicked,
        &MainViewController::btnTutorialClicked};
    // The view is the context object of the connections, so a queued click that is still pending
    // when the view is destroyed is dropped instead of reaching a dead controller.
    for (int tab = 0; tab < kTabCount; ++tab) {
        // Queued: an action may replace the screens whose button sent it.
        QObject::connect(m_buttons[tab], &app::widgets::PaintedButton::actionTriggered, m_view.get(),
                         [this, action = actions[tab]] { (this->*action)(); }, Qt::QueuedConnection);
    }
    // The window shows its content again under a run screen or the tutorial
    // it put over itself: that is not this view appearing, and the UI state
    // stays the covering screen's.
    onEachShow(m_view.get(), [this] {
        if (!isCoveringScreenState(m_hub.getCurrentUIState())) viewWillAppear();
    });

    if (m_center != nullptr) {
        m_observer = m_center->addObserver("CalibratorListUpdated", [this](const platform::Notification&) {
            updateValidationButtonState();
        });
    }
    // The notification only reports later changes, so the starting state is worked out here.
    updateValidationButtonState();
}

MainViewController::~MainViewController() {
    // The observer captures this, so it must not outlive the controller.
    if (m_center != nullptr) m_center->removeObserver(m_observer);
    // Destroys the screen controllers while m_view and the container that may hold one of their
    // views still exist.
    m_setupScreens.clear();
}

QWidget* MainViewController::view() { return m_view.get(); }

// Runs each time the view is shown with no covering screen up, so all its steps must bear
// repeating. The content is chosen last, because it marks a tab and would lose that mark to the
// reset at the top.
void MainViewController::viewWillAppear() {
    resetPreviousButtonSelection();
    updateLastCalibratedDetails();
    updateValidationButtonState();
    updateViewWithDesiredView();
}

// Buttons.

bool MainViewController::isSelected(Tab tab) const { return m_buttons[tab]->isSelected(); }
bool MainViewController::isEnabled(Tab tab) const { return m_buttons[tab]->mbIsEnabled(); }
bool MainViewController::isTracking(Tab tab) const { return m_buttons[tab]->hoverTracking(); }

void MainViewController::resetPreviousButtonSelection() {
    for (auto* button : m_buttons) button->setSelected(false);
}

void MainViewController::resetAllTabs() {
    for (auto* button : m_buttons) button->resetButtonState();
}

// Clearing all the marks first keeps at most one tab selected. Only the buttons change; neither
// the hub nor the shown screen is touched.
void MainViewController::select(Tab tab) {
    resetPreviousButtonSelection();
    m_buttons[tab]->setSelected(true);
}

// Marks the tab of a menu type without loading its screen. Types not listed, validation and
// tutorial among them, fall back to the 1D LUT tab.
void MainViewController::selectTab(std::int64_t menuType) {
    switch (menuType) {
    case eCalibrationMenuDICOM: select(kDICOM); break;
    case eCalibrationMenu3DLUT: select(k3DLUT); break;
    case eCalibrationMenuHDR: select(kHDR); break;
    case eCalibrationMenuSettings: select(kSettings); break;
    default: select(k1DLUT); break;
    }
}

void MainViewController::enableTracking(bool enable) {
    for (Tab tab : {k1DLUT, kDICOM, k3DLUT, kValidation, kSettings, kTutorial}) m_buttons[tab]->setHoverTracking(enable);
    for (std::int32_t state : {eUIState1DLUTTab, eUIStateSettingsTab, eUIStateDICOMTab}) {
        if (ISetupScreenController* screen = setupScreen(state)) screen->enableTracking(enable);
    }
}

void MainViewController::updateValidationButtonState() {
    // Validation needs both a connected instrument and an earlier calibration. An unset port
    // counts as zero instruments or no data, which leaves the button disabled.
    const bool enabled = (m_ports.numberOfConnectedCalibrators ? m_ports.numberOfConnectedCalibrators() : 0) >= 1 &&
                         (m_ports.isLastCalibratedDataAvailable && m_ports.isLastCalibratedDataAvailable());
    m_buttons[kValidation]->setMbIsEnabled(enabled);
}

void MainViewController::updatedSupportedCalibrationForMonitor(const std::vector<std::int32_t>& hidden) {
    // All the rows that can be hidden are restored first, so a kind missing from the new list
    // comes back. With hidden = {0, 3} the DICOM and HDR rows end at height 0 and the other tabs
    // keep kRowHeight; a kind outside the cases changes nothing.
    for (Tab tab : {kDICOM, k1DLUT, k3DLUT, kValidation, kHDR}) m_rowHeights[tab] = kRowHeight;
    for (const std::int32_t kind : hidden) {
        switch (kind) {
        case 0: m_rowHeights[kDICOM] = 0; break;
        case 2: m_rowHeights[k3DLUT] = 0; break;
        case 3: m_rowHeights[kHDR] = 0; break;
        case 4: m_rowHeights[kValidation] = 0; break;
        default: break;
        }
    }
    for (int tab = 0; tab < kTabCount; ++tab) {
        m_buttons[tab]->setFixedHeight(m_rowHeights[tab]);
        m_buttons[tab]->setVisible(m_rowHeights[tab] > 0);
    }
}

// Screens.

ISetupScreenController* MainViewController::setupScreen(std::int32_t state) const {
    // Uses find instead of the index operator, so that asking for a screen not made yet returns
    // null and adds no empty entry.
    const auto found = m_setupScreens.find(state);
    return found != m_setupScreens.end() ? found->second.get() : nullptr;
}

ISetupScreenController* MainViewController::shownSetupScreen() const {
    for (const auto& [state, screen] : m_setupScreens) {
        // The parent widget is the record of what is on display: loadDesiredView puts a view into
        // the container and removeTabViews takes it out again.
        if (screen->view() != nullptr && screen->view()->parentWidget() == m_mainContentView) return screen.get();
    }
    return nullptr;
}

// Detaches the views but keeps their controllers, so a screen returns with its state when its tab
// is chosen again.
void MainViewController::removeTabViews() {
    for (const auto& [state, screen] : m_setupScreens) {
        QWidget* view = screen->view();
        if (view != nullptr && view->parentWidget() == m_mainContentView) {
            m_mainContentView->layout()->removeWidget(view);
            // Hidden before it loses its parent, since a widget without one is a window of its
            // own.
            view->hide();
            view->setParent(nullptr);
        }
    }
}

bool MainViewController::isPictureModeChangePending() const {
    // Without an engine no change counts as pending.
    const IEngineFacadeQueries* engine = m_hub.engineFacade();
    return engine != nullptr &&
           (engine->isPictureModeChangeOnCalibrationSuccess() || engine->isPictureModeChangeOnValidationSuccess());
}

// Takes away the current screen and brings up the one for the state. The states fall into three
// groups: Settings and DICOM are always displayed, 1D LUT, 3D LUT and HDR only while no picture
// mode change is pending, and the tutorial is handed to the delegate with the container left
// empty.
void MainViewController::loadDesiredView(std::int32_t state) {
    removeTabViews();
    // A modified peak brightness overrides the request, whatever it was: asked for the Settings
    // state, this still marks the HDR tab and loads the HDR screen.
    if (m_ports.isPeakBrightnessModified && m_ports.isPeakBrightnessModified()) {
        select(kHDR);
        state = eUIStateHDRTab;
    }
    // Has to come before the tutorial is launched: the show handler set up in the constructor
    // reads this state to tell a covering screen from the main view appearing.
    m_hub.setCurrentUIState(state);
    const bool alwaysShown = state == eUIStateSettingsTab || state == eUIStateDICOMTab;
    const bool shownWithoutPending = state == eUIState1DLUTTab || state == eUIState3DLUTTab || state == eUIStateHDRTab;
    if (alwaysShown || shownWithoutPending) {
        // The index operator adds an empty entry for a new state, which the lines below either
        // fill or erase.
        auto& screen = m_setupScreens[state];
        if (!screen && m_ports.makeSetupScreen) screen = m_ports.makeSetupScreen(state);
        if (!screen) {
            // An entry without a screen must not remain, because the loops over m_setupScreens use
            // each controller without a null check.
            m_setupScreens.erase(state);
            return;
        }
        QWidget* view = screen->view();
        view->setParent(nullptr);
        // With a picture mode change pending, a 1D LUT, 3D LUT or HDR screen is still made and
        // kept, but stays out of the container.
        if (alwaysShown || !isPictureModeChangePending()) {
            view->setParent(m_mainContentView);
            m_mainContentView->layout()->addWidget(view);
            view->show();
        }
    } else if (state == eUIStateTutorial && m_delegate != nullptr) {
        m_delegate->launchOrbelTutorial();
    }
}

void MainViewController::initializeView(bool dropManualWhitePoint) {
    for (std::int32_t state : {eUIState1DLUTTab, eUIStateDICOMTab, eUIState3DLUTTab, eUIStateHDRTab}) {
        // Reaches only screens that have been made already; the others are skipped, not created.
        if (ISetupScreenController* screen = setupScreen(state)) screen->initializeView(dropManualWhitePoint);
    }
    // Tells the calibration scheduler that the main view is up.
    if (dropManualWhitePoint && m_ports.postDistributed) m_ports.postDistributed("LOGIN_SCHEDULE_NOTIFY_PELL");
}

void MainViewController::updateBrightnessSlider(std::int32_t brightness) {
    if (ISetupScreenController* dicom = setupScreen(eUIStateDICOMTab)) dicom->updateBrightnessSliderValue(brightness);
}

void MainViewController::openDICOMTabView() {
    select(kDICOM);
    m_hub.updateCurrentCalibrationMode(eCalibrationModeDICOM);
    m_hub.setCurrentCalibrationMenuType(eCalibrationMenuDICOM);
    loadDesiredView(eUIStateDICOMTab);
    // Comes after loadDesiredView, which makes the screen on first use. The lookup can still find
    // nothing, for example when a modified peak brightness led to the HDR screen instead.
    if (ISetupScreenController* dicom = setupScreen(eUIStateDICOMTab)) dicom->initializeView(true);
}

// Loads the tab even when 3D LUT is already the current menu, and does not call the screen's
// initializeView, unlike a click on the tab.
void MainViewController::open3DLUTTabView() {
    select(k3DLUT);
    m_hub.updateCurrentCalibrationMode(eCalibrationMode3DLUT);
    m_hub.setCurrentCalibrationMenuType(eCalibrationMenu3DLUT);
    loadDesiredView(eUIState3DLUTTab);
}

// Exception and default tab.

bool MainViewController::isExceptionShown() const { return !m_cMonitorExceptionContentLabel->isHidden(); }
QString MainViewController::exceptionText() const { return m_cMonitorExceptionContentLabel->text(); }
QString MainViewController::lastCalibrationDateText() const { return m_LblLastCalibrationDate->text(); }
QString MainViewController::lastCalibrationInstrumentText() const { return m_LblLastCalibrationCalibrator->text(); }

void MainViewController::hideLastCalibrationInfo(bool hide) {
    for (QLabel* label : {m_objLblInformation, m_LblLastCalibrationDate, m_LblLastCalibrationCalibrator}) {
        label->setHidden(hide);
    }
}

void MainViewController::animation(bool on) {
    if (m_delegate != nullptr) m_delegate->showAnimationIcon(on);
}

void MainViewController::peakBrightnessIdle() {
    if (m_ports.peakBrightnessSetOperationState) m_ports.peakBrightnessSetOperationState(false);
}

// Puts the message for the kind into the label and marks the 1D LUT tab. withBlock also hides the
// last-calibration lines. A kind outside the four leaves the text and the selected tab as they
// were, though the label is already shown by then.
void MainViewController::showException(std::int64_t kind, bool withBlock) {
    m_cMonitorExceptionContentLabel->show();
    QString message;
    switch (kind) {
    case kExceptionNoMonitor:
    case kExceptionNoUsbLink:
        message = QStringLiteral("%1\n%2").arg(localized("T_CONNECT_SUPPORTED_MONITOR"),
                                              localized("T_CONNECT_USB_CABLE_TO_PC_MONITOR"));
        break;
    case kExceptionSeveralMonitors: message = localized("T_SUPPORTS_ONLY_ONE_MONITOR"); break;
    case kExceptionMirrorMode: message = localized("T_CAN_NOT_USE_IN_MIRROR_MODE"); break;
    default: return;
    }
    select(k1DLUT);
    m_cMonitorExceptionContentLabel->setText(message);
    if (withBlock) hideLastCalibrationInfo(true);
}

void MainViewController::updateViewWithDesiredView() {
    m_cMonitorExceptionContentLabel->show();
    const std::int64_t kind = m_ports.getOrbelExceptionalType ? m_ports.getOrbelExceptionalType() : 0;
    removeTabViews();
    resetAllTabs();
    animation(true);
    // Only kinds 1 to 4 stop here with a message; 0 and other values go on to the normal choice of
    // tab.
    if (kind >= kExceptionNoMonitor && kind <= kExceptionNoUsbLink) {
        showException(kind, true);
        return;
    }
    // While a picture mode change is pending no tab is loaded, so the container stays empty after
    // removeTabViews.
    if (!isPictureModeChangePending()) updateDefaultDesiredView();
}

// Chooses the tab from the hub's current menu, with corrections applied in order: modified peak
// brightness, DICOM support, then menus that have no setup screen.
void MainViewController::updateDefaultDesiredView() {
    // The busy animation stays up while the window is hidden or the application is still
    // initialising.
    if (m_delegate != nullptr && m_delegate->isWindowVisible() &&
        !(m_ports.readIsAppInitInProgress && m_ports.readIsAppInitInProgress())) {
        m_delegate->removeAnimation();
    }
    hideLastCalibrationInfo(false);
    m_cMonitorExceptionContentLabel->hide();
    if (m_ports.isPeakBrightnessModified && m_ports.isPeakBrightnessModified()) {
        // Stored before the menu is read below, so that the brightness change decides the tab.
        m_hub.setCurrentCalibrationMenuType(eCalibrationMenuHDR);
    }
    std::int64_t menu = m_hub.getCurrentCalibrationMenuType();
    if (menu == eCalibrationMenuDICOM &&
        !(m_ports.isCurrentMonitorSupportsDicom && m_ports.isCurrentMonitorSupportsDicom())) {
        // Only the local choice changes; the hub's menu type stays DICOM.
        menu = eCalibrationMenu1DLUT;
    }
    // Validation and the tutorial have no screen in the container, so the view goes back to the
    // menu used before them. Coming from 3D LUT to the tutorial, for example, leads back to the 3D
    // LUT tab.
    if (menu == eCalibrationMenuValidation || menu == eCalibrationMenuTutorial) {
        menu = m_hub.getPreviousCalibrationMenuType();
    }
    switch (menu) {
    case eCalibrationMenu1DLUT: select(k1DLUT); loadDesiredView(eUIState1DLUTTab); break;
    case eCalibrationMenuDICOM: select(kDICOM); loadDesiredView(eUIStateDICOMTab); break;
    case eCalibrationMenu3DLUT: select(k3DLUT); loadDesiredView(eUIState3DLUTTab); break;
    case eCalibrationMenuHDR: select(kHDR); loadDesiredView(eUIStateHDRTab); break;
    // Reached only when the previous menu was validation or the tutorial as well; 1D LUT is the
    // last resort.
    case eCalibrationMenuValidation:
    case eCalibrationMenuTutorial:
        select(k1DLUT);
        loadDesiredView(eUIState1DLUTTab);
        animation(false);
        break;
    case eCalibrationMenuSettings: select(kSettings); loadDesiredView(eUIStateSettingsTab); animation(false); break;
    // An unknown menu type leaves no tab marked and no screen loaded.
    default: resetPreviousButtonSelection(); break;
    }
}

void MainViewController::updateLastCalibratedDetails() {
    // These stay empty when there is no data or no date, and setting them below then clears
    // whatever the labels showed before.
    QString heading, date, instrument;
    if (m_ports.isLastCalibratedDataAvailable && m_ports.isLastCalibratedDataAvailable() && m_ports.fetchLastCalibratedDate) {
        const auto [type, dateText] = m_ports.fetchLastCalibratedDate();
        if (!dateText.empty()) {
            const std::string name = m_ports.calibratorNameForType ? m_ports.calibratorNameForType(type) : std::string();
            heading = localized("T_INFORMATIOM");
            // The two-argument form of arg fills both places in one pass, so a percent sign
            // followed by a digit in the inserted text is not taken for a placeholder.
            date = QStringLiteral("%1: %2").arg(localized("T_LAST_CALIB_DATE"), QString::fromStdString(dateText));
            instrument = QStringLiteral("%1: %2").arg(localized("T_METER_SENSOR"), QString::fromStdString(name));
        }
    }
    m_objLblInformation->setText(heading);
    m_LblLastCalibrationDate->setText(date);
    m_LblLastCalibrationCalibrator->setText(instrument);
}

// Button actions. The calibration tabs ignore a click on the current tab.

void MainViewController::btn1DLUTClicked() {
    if (m_hub.getCurrentCalibrationMenuType() == eCalibrationMenu1DLUT) return;
    peakBrightnessIdle();
    const std::int64_t kind = m_ports.getOrbelExceptionalType ? m_ports.getOrbelExceptionalType() : 0;
    animation(true);
    // The hub's mode and menu type are left alone in this branch, so the next click on the tab
    // passes the check at the top and can load the screen once the exception is gone.
    if (kind != 0) {
        resetPreviousButtonSelection();
        removeTabViews();
        // Without the block the last-calibration lines keep their visibility.
        showException(kind, false);
        m_cMonitorExceptionContentLabel->show();
        return;
    }
    select(k1DLUT);
    m_hub.updateCurrentCalibrationMode(eCalibrationMode1DLUT);
    m_hub.setCurrentCalibrationMenuType(eCalibrationMenu1DLUT);
    loadDesiredView(eUIState1DLUTTab);
    if (ISetupScreenController* screen = setupScreen(eUIState1DLUTTab)) screen->initializeView(true);
}

void MainViewController::btnDICOMClicked() {
    // Has to be tested before the menu type is set below, or every click would look like one on
    // the current tab.
    if (m_hub.getCurrentCalibrationMenuType() == eCalibrationMenuDICOM) return;
    peakBrightnessIdle();
    m_hub.updateCurrentCalibrationMode(eCalibrationModeDICOM);
    m_hub.setCurrentCalibrationMenuType(eCalibrationMenuDICOM);
    animation(true);
    openDICOMTabView();
}

void MainViewController::btn3DLUTClicked() {
    openCalibrationTab(Tab::k3DLUT, eCalibrationMode3DLUT, eCalibrationMenu3DLUT, eUIState3DLUTTab);
}

void MainViewController::btnHDRLUTClicked() {
    openCalibrationTab(Tab::kHDR, eCalibrationModeHDR, eCalibrationMenuHDR, eUIStateHDRTab);
}

// The common path of the 3D LUT and HDR tabs. The hub is updated before the screen is loaded, and
// the screen is initialised last because loadDesiredView may only just have made it. If that call
// went to HDR instead, the lookup by the requested state may find no screen, and the
// initialisation is skipped.
void MainViewController::openCalibrationTab(Tab tab, std::int32_t mode, std::int64_t menu, std::int32_t state) {
    if (m_hub.getCurrentCalibrationMenuType() == menu) return;
    peakBrightnessIdle();
    m_hub.updateCurrentCalibrationMode(mode);
    m_hub.setCurrentCalibrationMenuType(menu);
    select(tab);
    animation(true);
    loadDesiredView(state);
    if (ISetupScreenController* screen = setupScreen(state)) screen->initializeView(true);
}

void MainViewController::btnValidationClicked() {
    peakBrightnessIdle();
    m_hub.setCurrentCalibrationMenuType(eCalibrationMenuValidation);
    // Set before the validation screen is launched, so the block is already in place when that
    // begins.
    m_hub.updateShouldBlockAutoCalibration(true);
    select(kValidation);
    m_hub.launchValidationProcessViewController(1);
}

// There is no check for the current tab here: a repeated click takes the Settings view out of the
// container and puts the same one back.
void MainViewController::btnSettingsClicked() {
    peakBrightnessIdle();
    m_hub.setCurrentCalibrationMenuType(eCalibrationMenuSettings);
    select(kSettings);
    loadDesiredView(eUIStateSettingsTab);
    animation(false);
}

void MainViewController::btnTutorialClicked() {
    peakBrightnessIdle();
    m_hub.setCurrentCalibrationMenuType(eCalibrationMenuTutorial);
    animation(false);
    select(kTutorial);
    // Empties the container and sets the tutorial state before the delegate launches it, unless a
    // modified peak brightness turns the request into the HDR tab.
    loadDesiredView(eUIStateTutorial);
}

}  // namespace app::window
