/*
 * Links the radio pairs and buttons of the settings screen to the stored preference record. The
 * constructor shows the record's values in the view and only then attaches the click handlers. A
 * radio handler compares the clicked tag with an mIs... flag; on a real change it updates flag,
 * buttons and record, then saves. The flags are therefore the screen's own idea of the current
 * choice and must move together with the buttons. Effects outside the screen go through functions
 * in m_ports, which may be empty and are tested before each call. The reminder schedule's methods
 * are in SettingsViewSchedule.cpp.
 */
#include "screen/SettingsViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "shell/Ports.h"
#include "platform/Logger.h"
#include "platform/qt/SerialWorkQueue.h"
#include "screen/HelpLanguages.h"
#include "screen/HelpPages.h"
#include "screen/SettingsView.h"
#include "shell/PreferenceManager.h"
#include "shell/window/ShowWatcher.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/Localiser.h"
#include "widgets/PreferredLanguage.h"

namespace app::settings::screen {
namespace {

using widgets::localizedString;

constexpr const char* kConfigureReservationNotification = "CONFIGURE_RESERVATION_NOTIFICATION";
// Equal to the row height SettingsView builds with, so showing the row brings back its original
// size.
constexpr int kReservationRowShown = 50;
constexpr int kReservationRowHidden = 15;

// The pair's state: the first button chosen (true) or the second.
void choose(RadioPair& pair, bool first) {
    // The two states are always opposite, so one button of the pair is on; the images get the same
    // flag so that picture and state agree.
    pair.setStates(first, !first);
    pair.setImages(first);
}

}  // namespace

// A null preferences pointer is allowed: reads then give an empty record and saving does nothing.
// The dispatcher is held by reference and must outlive the controller.
SettingsViewController::SettingsViewController(SettingsPorts ports, shell::PreferenceManager* preferences,
                                               platform::qt::MainThreadDispatcher& dispatcher)
    : m_ports(std::move(ports)),
      m_preferences(preferences),
      m_dispatcher(dispatcher),
      m_view(std::make_unique<SettingsView>()),
      m_objSchedulerOperationQueue(std::make_unique<platform::qt::SerialWorkQueue>()) {
    // The parameter has been moved from by now, so the check reads the member. The parameter's
    // name does not hide the namespace, because a name before :: is looked up only among
    // namespaces, types and templates.
    ports::audit("SettingsPorts", m_ports);
    initializeUI();
    m_view->m_versionInfo->setText(QStringLiteral("Version ") + m_ports.programVersion +
                                   QStringLiteral("/Lumivane monitor calibration"));
    // Comes after initializeUI(), so filling the controls cannot reach an action through these
    // handlers and save a value nobody chose.
    connectControls();
    app::window::onEachShow(m_view.get(), [this] { viewWillAppear(); });
}

// Clearing the flag covers results already posted to this thread: each holds its own share of the
// flag and sees false before it touches the controller. Joining the queue covers the step still
// running, which uses m_ports and m_dispatcher and so must end before they are destroyed.
SettingsViewController::~SettingsViewController() {
    *m_alive = false;
    // The queue goes first: its running step is asked to stop and joined.
    m_objSchedulerOperationQueue.reset();
}

QWidget* SettingsViewController::view() { return m_view.get(); }

void SettingsViewController::connectControls() {
    SettingsView& view = *m_view;
    view.autoStart.onClick([this](int tag) { autoStartAction(tag); });
    view.autoUpdate.onClick([this](int tag) { autoUpdateAction(tag); });
    view.configureReservation.onClick([this](int tag) { onConfigureReservationRadioBtnClicked(tag); });
    view.profileVersion.onClick([this](int tag) { setProfileVersion(tag); });
    view.profileFormat.onClick([this](int tag) { setProfileFormat(tag); });
    view.colorPatch.onClick([this](int tag) { setColorPatchOption(tag); });
    view.scheduler.onClick([this](int tag) { schedulerSettingAction(tag); });
    // The button is also the context object, so the connection ends with it. The controller owns
    // the view, hence the captured this cannot be used after the controller is gone.
    QObject::connect(view.m_helpBtn, &QPushButton::clicked, view.m_helpBtn, [this] { helpAction(); });
    QObject::connect(view.m_swUpdateBtn, &QPushButton::clicked, view.m_swUpdateBtn, [this] { softwareUpgradeOption(); });
}

// Returns a copy. A caller that updates the record afterwards must call this again to see the new
// values.
shell::preferenceSettingInformation SettingsViewController::userPreferences() const {
    return m_preferences ? m_preferences->getUserPreference() : shell::preferenceSettingInformation{};
}

void SettingsViewController::save() {
    if (m_preferences) m_preferences->saveUserPreference();
}

void SettingsViewController::viewWillAppear() {
    if (m_preferences) m_preferences->loadUserPreferences();
    updateConfigureReservation();
}

void SettingsViewController::initializeUI() {
    initializeAutoStartUI();
    initializeAutoUpdateUI();
    initializeSchedulerUI();
    initializeProfileUI();
    initializeValidationUI();
    if (m_preferences) m_preferences->loadUserPreferences();
}

void SettingsViewController::initializeAutoStartUI() {
    mIsAutoStartON = userPreferences().isAutoStartON;
    m_view->autoStart.setTitles(localizedString(QStringLiteral("T_ON")), localizedString(QStringLiteral("T_OFF")));
    choose(m_view->autoStart, mIsAutoStartON);
}

void SettingsViewController::initializeAutoUpdateUI() {
    mIsAutoUpdateON = userPreferences().isAutoUpdateON;
    m_view->autoUpdate.setTitles(localizedString(QStringLiteral("T_ON")), localizedString(QStringLiteral("T_OFF")));
    choose(m_view->autoUpdate, mIsAutoUpdateON);
    // A port that is not provided counts as no server, and the note beside the pair then says so.
    const bool serverSet = m_ports.isUpdateServerSet && m_ports.isUpdateServerSet();
    m_view->autoUpdateState->setText(serverSet ? QString() : localizedString(QStringLiteral("T_SETTINGS_AUTO_UPDATE_NO_SERVER")));
    m_view->autoUpdateState->setVisible(!serverSet);
}

void SettingsViewController::initializeProfileUI() {
    const auto preferences = userPreferences();
    RadioPair& version = m_view->profileVersion;
    mIsICCV4Selected = preferences.eICCProfileVersion == 1;
    // A value other than 1 and 0 leaves both states off; the images follow the flag.
    version.setStates(preferences.eICCProfileVersion == 1, preferences.eICCProfileVersion == 0);
    version.setImages(mIsICCV4Selected);
    version.setTitles(localizedString(QStringLiteral("T_ICC_VER_4")), localizedString(QStringLiteral("T_ICC_VER_2")));

    // Any stored format other than 1 is shown as table-based.
    mIsMatrixSelected = preferences.eICCProfileFormat == 1;
    choose(m_view->profileFormat, mIsMatrixSelected);
    m_view->profileFormat.setTitles(localizedString(QStringLiteral("T_MATRIX_BASED")),
                                    localizedString(QStringLiteral("T_TABLE_BASED")));
    m_view->m_profileFormatMsgField->setText(localizedString(mIsMatrixSelected
                                                                 ? QStringLiteral("T_PREFERENCE_PROFILE_TAB_MATRIXBASED_NAME")
                                                                 : QStringLiteral("T_PREFERENCE_PROFILE_TAB_TABLEBASED_NAME")));
}

void SettingsViewController::initializeValidationUI() {
    // Any stored value other than 1 shows the ISO set. That covers the 2 which
    // setColorPatchOption() stores as well as the 0 of an empty record.
    mIsBasicSelected = userPreferences().eValidationMethod == 1;
    choose(m_view->colorPatch, mIsBasicSelected);
    m_view->colorPatch.setTitles(localizedString(QStringLiteral("T_BASIC")),
                                 localizedString(QStringLiteral("T_ISO_12646_STANDARD")));
    if (mIsBasicSelected) {
        setColorPatchBasicMode();
    } else {
        setColorPatchISOMode();
    }
}

// The total is the sum of the two parts: 21 grey + 24 colour = 45. Change the three texts
// together.
void SettingsViewController::setColorPatchBasicMode() {
    m_view->m_cValidationPatchLabel->setText(QStringLiteral("45"));
    m_view->m_cvalidationGrayLabel->setText(localizedString(QStringLiteral("T_21_PATCHES")));
    m_view->m_cValidationColorLabel->setText(localizedString(QStringLiteral("T_24_PATCHES")));
}

// Here the sum is 21 grey + 120 colour = 141; only the colour part differs from the basic set.
void SettingsViewController::setColorPatchISOMode() {
    m_view->m_cValidationPatchLabel->setText(QStringLiteral("141"));
    m_view->m_cvalidationGrayLabel->setText(localizedString(QStringLiteral("T_21_PATCHES")));
    m_view->m_cValidationColorLabel->setText(localizedString(QStringLiteral("120 Patches")));
}

// Runs while the screen is set up and again on each showing, so a change of monitor support in
// between is picked up. Without support the row shrinks to a gap of 15 and the method returns
// early, leaving the flag and the stored choice as they were.
void SettingsViewController::updateConfigureReservation() {
    SettingsView& view = *m_view;
    const bool supported = m_ports.isAutoSchedulerSupportedMonitor && m_ports.isAutoSchedulerSupportedMonitor();
    if (!supported) {
        view.reservationRow->setFixedHeight(kReservationRowHidden);
        view.configureReservation.setVisible(false);
        view.m_ConfigureReservationLbl->setVisible(false);
        return;
    }
    view.reservationRow->setFixedHeight(kReservationRowShown);
    view.configureReservation.setVisible(true);
    view.m_ConfigureReservationLbl->setVisible(true);
    view.configureReservation.setTitles(localizedString(QStringLiteral("T_ON")), localizedString(QStringLiteral("T_OFF")));
    mIsResrevationON = userPreferences().bIsSchedulerReservationOn;
    choose(view.configureReservation, mIsResrevationON);
}

bool SettingsViewController::addHelperToLoginItem() {
    // This text is logged when the port is missing, since the call that could replace it is then
    // skipped.
    std::string why = "no login-item service";
    const bool added = m_ports.setAutoLaunchHelperLoginItem && m_ports.setAutoLaunchHelperLoginItem(true, &why);
    if (added) {
        LV_LOG("Adding LoginItem Success!!!");
    } else {
        LV_LOG("Adding LoginItem Failed!!! %s", why.c_str());
    }
    return added;
}

void SettingsViewController::removeHelperFromLoginItem() {
    std::string why = "no login-item service";
    if (m_ports.setAutoLaunchHelperLoginItem && m_ports.setAutoLaunchHelperLoginItem(false, &why)) {
        LV_LOG("Removing LoginItem Success!!!");
    } else {
        LV_LOG("Removing LoginItem Failed!!! %s", why.c_str());
    }
}

// Acts only on a real change, so a second click on the chosen button neither registers the helper
// again nor writes the file. When switching on fails, off is stored and the buttons go back to
// off.
void SettingsViewController::autoStartAction(int tag) {
    if (tag == 1 && !mIsAutoStartON) {
        // Without its autostart entry the helper would not start: the choice stays off.
        const bool on = addHelperToLoginItem();
        choose(m_view->autoStart, on);
        mIsAutoStartON = on;
        if (m_preferences) m_preferences->updateAutoStartState(on);
        save();
    } else if (tag == 0 && mIsAutoStartON) {
        removeHelperFromLoginItem();
        choose(m_view->autoStart, false);
        mIsAutoStartON = false;
        if (m_preferences) m_preferences->updateAutoStartState(false);
        save();
    }
}

void SettingsViewController::autoUpdateAction(int tag) {
    // The first test drops clicks that change nothing, such as tag 0 while already off. The second
    // drops unknown tags: tag 5 while on would pass the first test and be taken for off.
    if ((tag == 1) == mIsAutoUpdateON || (tag != 1 && tag != 0)) return;
    mIsAutoUpdateON = tag == 1;
    choose(m_view->autoUpdate, mIsAutoUpdateON);
    if (m_preferences) m_preferences->updateAutoUpdateState(mIsAutoUpdateON);
    save();
}

void SettingsViewController::onConfigureReservationRadioBtnClicked(int tag) {
    if ((tag == 1 && !mIsResrevationON) || (tag == 0 && mIsResrevationON)) {
        mIsResrevationON = tag == 1;
        choose(m_view->configureReservation, mIsResrevationON);
        if (m_preferences) m_preferences->updateSchedulerReservationState(mIsResrevationON);
        save();
    }
    // Sent for every click, even one that changes nothing. After a change it follows the save, so
    // a receiver that reads the file finds the new choice.
    if (m_ports.postLocal) m_ports.postLocal(kConfigureReservationNotification);
}

void SettingsViewController::setProfileVersion(int tag) {
    if ((tag == 1) == mIsICCV4Selected || (tag != 1 && tag != 0)) return;
    mIsICCV4Selected = tag == 1;
    choose(m_view->profileVersion, mIsICCV4Selected);
    if (m_preferences) m_preferences->updateProfileVersion(mIsICCV4Selected ? 1 : 0);
    save();
}

void SettingsViewController::setProfileFormat(int tag) {
    if ((tag == 1) == mIsMatrixSelected || (tag != 1 && tag != 0)) return;
    mIsMatrixSelected = tag == 1;
    choose(m_view->profileFormat, mIsMatrixSelected);
    if (m_preferences) m_preferences->updateProfileFormat(mIsMatrixSelected ? 1 : 0);
    // The explanatory text depends on the flag, so it has to be set after the flag has changed,
    // just as initializeProfileUI() does.
    m_view->m_profileFormatMsgField->setText(localizedString(mIsMatrixSelected
                                                                 ? QStringLiteral("T_PREFERENCE_PROFILE_TAB_MATRIXBASED_NAME")
                                                                 : QStringLiteral("T_PREFERENCE_PROFILE_TAB_TABLEBASED_NAME")));
    save();
}

void SettingsViewController::setColorPatchOption(int tag) {
    if ((tag == 1) == mIsBasicSelected || (tag != 1 && tag != 0)) return;
    mIsBasicSelected = tag == 1;
    choose(m_view->colorPatch, mIsBasicSelected);
    // The ISO 12646 set is stored as 2.
    if (m_preferences) m_preferences->updateValidationMethod(mIsBasicSelected ? 1 : 2);
    save();
    if (mIsBasicSelected) {
        setColorPatchBasicMode();
    } else {
        setColorPatchISOMode();
    }
}

// The preferred language selects the help folder, and prepareHelpPages() turns the installed and
// cache folders into the page to open. An empty result means there is nothing to open, which is
// logged and otherwise ignored.
void SettingsViewController::helpAction() {
    const QString language = widgets::firstPreferredLanguage();
    const auto folder = helpLanguageFolder(language);
    const QString installed = m_ports.helpPagesFolder ? m_ports.helpPagesFolder() : QString();
    const QString cache = m_ports.helpCacheFolder ? m_ports.helpCacheFolder() : QString();
    const QString page = prepareHelpPages(installed, folder, cache);
    if (page.isEmpty()) {
        LV_LOG("no help page to open (language \"%s\")", qPrintable(language));
        return;
    }
    if (m_ports.openFile) m_ports.openFile(page);
}

void SettingsViewController::softwareUpgradeOption() {
    // All trailing slashes are removed, so the path added below is joined with exactly one. The
    // loop also ends for a base made of slashes only, which becomes empty and is refused.
    QString base = m_ports.makerSiteBase ? m_ports.makerSiteBase() : QString();
    while (base.endsWith(u'/')) base.chop(1);
    // Strict parsing rejects malformed text instead of repairing it. The host is tested separately
    // because a URL can be valid without one. QUrl gives the scheme in lower case, so the
    // comparison holds for any spelling.
    const QUrl site(base, QUrl::StrictMode);
    if (base.isEmpty() || !site.isValid() || (site.scheme() != u"https" && site.scheme() != u"http") ||
        site.host().isEmpty()) {
        LV_LOG("the maker's web site is not set: nothing opened");
        return;
    }
    if (m_ports.openUrl) m_ports.openUrl(base + QStringLiteral("/common/index.jsp"));
}

}  // namespace app::settings::screen
