/*
 * Runs the reservation pop-up, which shows the reserved target, the one reserved before it and the
 * last result beside the schedule controls. Each time the view is shown, the stored dictionaries
 * are read first, then the tables and the schedule lists are filled, and the font sizes are set
 * last; later steps use the members that earlier ones set. Choices in the schedule lists change
 * only a working date and time. Reserve writes these to the preferences, posts a reschedule
 * message built from the stored values and then has the pop-up closed.
 */
#include "settings/reservation/ConfigureReservationViewController.h"

#include <chrono>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "schedule/RescheduleMessage.h"
#include "schedule/ScheduleDates.h"
#include "settings/reservation/ReservationCellTexts.h"
#include "settings/reservation/ReservationFontSizes.h"
#include "shell/PreferenceManager.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestView.h"
#include "widgets/Localiser.h"
#include "widgets/PreferredLanguage.h"

namespace app::reservation {

namespace {

using Field = widgets::KestAttributedTextField;

constexpr int kHDRLineOpenHeight = 28;
constexpr int kSeparatorBottomWithHDRLine = -28;

// A null dictionary and an empty one both count as nothing stored.
bool hasEntries(const app::shell::SharedDictionary& dictionary) {
    return dictionary && !dictionary->empty();
}

// The eight value cells and the mode cell of one target table.
struct TargetCells {
    // The order of the members matters. Callers fill this struct by position with ten pointers of
    // one type, so two swapped cells would still compile and show each other's text.
    Field* pictureMode;
    Field* gamut;
    Field* brightness;
    Field* colorTemp;
    Field* gammaCaption;
    Field* gamma;
    Field* red;
    Field* green;
    Field* blue;
    Field* mode;
};

void fillTargetCells(const TargetCells& cells, const TargetTableTexts& texts) {
    cells.pictureMode->setText(texts.pictureMode);
    cells.gamut->setText(texts.gamut);
    cells.brightness->setText(texts.brightness);
    cells.colorTemp->setText(texts.colorTemp);
    // The caption arrives as a localisation key and is looked up here, while the other texts are
    // set as they come.
    cells.gammaCaption->setText(widgets::localizedString(texts.gammaCaptionKey));
    cells.gamma->setText(texts.gamma);
    cells.red->setText(texts.red);
    cells.green->setText(texts.green);
    cells.blue->setText(texts.blue);
    // A mode outside 1 to 4 leaves the mode cell as it is.
    if (texts.calibrationMode) cells.mode->setText(*texts.calibrationMode);
}

}  // namespace

// The view is built at once, but the stored data are read only when it is shown.
ConfigureReservationViewController::ConfigureReservationViewController(ReservationPorts ports)
    : m_ports(std::move(ports)) {
    loadView();
}

ConfigureReservationViewController::~ConfigureReservationViewController() = default;

void ConfigureReservationViewController::loadView() {
    m_view = std::make_unique<QWidget>();
    m_view->setObjectName(QStringLiteral("ConfigureReservationView"));
    m_ui = buildReservationView(*m_view);
    // This filter is what leads to viewWillAppear; without it no stored data would reach the
    // cells.
    m_view->installEventFilter(this);
    // Queued: the Reserve step closes the pop-up, which ends this controller and its button.
    connect(m_ui.m_reserveButton, &widgets::KestCustomButton::actionTriggered, this,
            [this] { onReserveButtonPressed(); }, Qt::QueuedConnection);
    connectSchedulerLists();
}

// The Show event is only observed. The base class returns false, so the view still receives the
// event. Every further showing reads and fills everything again.
bool ConfigureReservationViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view.get() && event->type() == QEvent::Show) viewWillAppear();
    return QObject::eventFilter(watched, event);
}

// A clock given in the ports takes precedence over the system clock. The system time is cut to
// whole milliseconds, not rounded: 1.2349 s becomes 1.234 s.
platform::Date ConfigureReservationViewController::now() const {
    if (m_ports.now) return m_ports.now();
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

// Without a store the caller gets default settings, so no caller needs a null test of its own. The
// result is a separate value: a later reload does not change the fields of one already taken.
app::shell::preferenceSettingInformation ConfigureReservationViewController::userPreferences() const {
    if (m_ports.preferences == nullptr) return {};
    return m_ports.preferences->getUserPreference();
}

// Does nothing without a store; the readers then go on with the default settings from
// userPreferences.
void ConfigureReservationViewController::reloadPreferences() {
    if (m_ports.preferences != nullptr) m_ports.preferences->loadUserPreferences();
}

// The order counts. The three readers set the data and flags that initializeReservePopUpUI tests,
// and that method sets the working hour and minute by which initializeSchedulerUI selects the time
// entry.
void ConfigureReservationViewController::viewWillAppear() {
    readCalibrationDataFromPreferenceFile();
    readPreviouslySavedCalibrationDataFromPreferenceFile();
    readCalibrationResultDataFromPreferenceFile();
    initializeReservePopUpUI();
    initializeSchedulerUI();
    adjustConstraintsForMultiLanguageStrings();
}

void ConfigureReservationViewController::readCalibrationDataFromPreferenceFile() {
    reloadPreferences();
    const app::shell::SharedDictionary stored = userPreferences().calibrationData;
    // Missing data give a default target, so that nothing from an earlier showing stays in the
    // member.
    m_calibrationData = hasEntries(stored) ? readReservationTarget(*stored) : StoredReservationTarget{};
}

// Without stored data only the flag and the cells are reset. m_previousSavedCalibrationData can
// still hold an older target, so code that uses it must test the flag as well.
void ConfigureReservationViewController::readPreviouslySavedCalibrationDataFromPreferenceFile() {
    reloadPreferences();
    const app::shell::SharedDictionary stored = userPreferences().previouslySavedCalibrationData;
    if (!hasEntries(stored)) {
        handleNoPreviousSavedCalibrationData();
        m_IsPreviousCalibrationDataSaved = false;
        return;
    }
    m_previousSavedCalibrationData = readReservationTarget(*stored);
    m_IsPreviousCalibrationDataSaved = true;
}

// When nothing is stored, the result cells are blanked, and the false flag keeps
// updateCalibrationResultTableUI from filling them.
void ConfigureReservationViewController::readCalibrationResultDataFromPreferenceFile() {
    reloadPreferences();
    const app::shell::SharedDictionary stored = userPreferences().calibrationResultData;
    if (!hasEntries(stored)) {
        handleNoPreviousCalibrationResult();
        m_IsPreviousResultDataAvailable = false;
        return;
    }
    m_calibrationResultData = readReservationResult(*stored);
    m_IsPreviousResultDataAvailable = true;
}

// Keeps the height member and the widget's fixed height in step, so change the height through this
// method.
void ConfigureReservationViewController::setHdrLine(int height, int separatorBottom) {
    m_HDRContentViewHeight = height;
    m_VSeparatorBottonConstraints = separatorBottom;
    m_ui.m_HDRContentView->setFixedHeight(height);
}

void ConfigureReservationViewController::initializeReservePopUpUI() {
    // Closed first, because updateCalibrationResultTableUI only opens the line. Without this, a
    // line opened for an earlier result would stay open for one that does not need it.
    setHdrLine(0, 0);
    const app::shell::preferenceSettingInformation preferences = userPreferences();
    // The working date and time start again from the stored schedule, which drops choices made in
    // an earlier showing without Reserve.
    m_nextScheduledDate = preferences.eAutoSchedulerNextScheduledDate;
    m_nextscheduleTimeInfo.iScheduleHour = preferences.autoSchedulerTimeInfo.iScheduleHour;
    m_nextscheduleTimeInfo.iScheduleMin = preferences.autoSchedulerTimeInfo.iScheduleMin;
    m_nextscheduleTimeInfo.eScheduleDurationType = preferences.autoSchedulerTimeInfo.eScheduleDurationType;
    updateTargetTableUI();
    updatePreviouslySavedCalibrationUI();
    // Zero fills the table with the stored result, and another code puts the failure texts in its
    // place.
    if (preferences.calibrationErrorCode != 0) {
        handleLastCalibrationFailed();
    } else {
        updateCalibrationResultTableUI();
    }
    updateRecentResultCalibrationMode();
}

void ConfigureReservationViewController::updateTargetTableUI() {
    const TargetTableTexts texts = targetTableTexts(m_calibrationData);
    fillTargetCells({m_ui.m_goalPictureMode, m_ui.m_goalColorGamut, m_ui.m_goalBrightness, m_ui.m_goalColorTemp,
                     m_ui.m_goalGammaLbl, m_ui.m_goalGamma, m_ui.m_goalRed, m_ui.m_goalGreen, m_ui.m_goalBlue,
                     m_ui.m_goalCalibrationMode},
                    texts);
    const app::shell::preferenceSettingInformation preferences = userPreferences();
    if (preferences.bIsSchedulerReservationOn) {
        // An empty optional and the value noDate both mean that no date is set. A new one is then
        // worked out from the stored period and time.
        if (!m_nextScheduledDate || *m_nextScheduledDate == settings::schedule::noDate()) {
            updateSchedulerHelperForNextPopUp();
            showNextScheduledDate();
        } else if (preferences.eAutoSchedulerNextScheduledDate) {
            // initializeReservePopUpUI copies this stored date into the working date before it
            // calls this method, so the field and the working copy agree.
            m_ui.m_nextScheduledTime->setText(scheduleDateText(*preferences.eAutoSchedulerNextScheduledDate));
        }
    } else {
        m_ui.m_nextScheduledTime->setText(QString());
    }
}

// The data table and the empty view exclude each other. Both branches set the visibility of both,
// since the same view can be shown again after the stored data have changed.
void ConfigureReservationViewController::updatePreviouslySavedCalibrationUI() {
    if (!m_IsPreviousCalibrationDataSaved || !m_previousSavedCalibrationData) {
        m_ui.m_previousReservationDataTable->hide();
        m_ui.m_noReservationCustomView->show();
        m_ui.m_previousReservationTargetLabel->hide();
        m_ui.m_previousReservationTargetLabel->setText(widgets::localizedString(QStringLiteral("T_NO_PREVIOUS_RESERVATION")));
        QPalette palette = m_ui.m_previousReservationTargetLabel->palette();
        // The alpha value is qRound(0.8 * 255) = 204, which is 80 per cent opacity.
        palette.setColor(QPalette::WindowText, QColor(153, 153, 155, qRound(0.8 * 255)));
        m_ui.m_previousReservationTargetLabel->setPalette(palette);
        return;
    }
    m_ui.m_previousReservationDataTable->show();
    m_ui.m_noReservationCustomView->hide();
    m_ui.m_previousReservationTargetLabel->show();
    const TargetTableTexts texts = targetTableTexts(*m_previousSavedCalibrationData);
    fillTargetCells({m_ui.m_previouslySavedPictureMode, m_ui.m_previouslySavedColorGamut,
                     m_ui.m_previouslySavedBrightness, m_ui.m_previouslySavedColorTemp, m_ui.m_previouslySavedGammaLbl,
                     m_ui.m_previouslySavedGamma, m_ui.m_previouslySavedRed, m_ui.m_previouslySavedGreen,
                     m_ui.m_previouslySavedBlue, m_ui.m_previousSavedCalibrationMode},
                    texts);
}

// Without a result nothing is touched, so the message and blank cells from
// handleNoPreviousCalibrationResult stay.
void ConfigureReservationViewController::updateCalibrationResultTableUI() {
    if (!m_IsPreviousResultDataAvailable) return;
    const ResultTableTexts texts = resultTableTexts(m_calibrationResultData, m_calibrationData);
    m_ui.m_lastReservationTime->setText(texts.completedTime);
    m_ui.m_resultTargetBrightness->setText(texts.targetBrightness);
    m_ui.m_resultCurrentBrightness->setText(texts.resultBrightness);
    m_ui.m_resultDeviationBrightness->setText(texts.brightnessDeviation);
    m_ui.m_resultTargetColorTemp->setText(texts.targetColorTemp);
    m_ui.m_resultCurrentColorTemp->setText(texts.resultColorTemp);
    m_ui.m_resultDeviationColorTemp->setText(texts.colorTempDeviation);
    // Set back before the HDR test, because the label keeps the caption that an earlier showing
    // may have given it.
    m_ui.m_objLblGamma->setLocalizationID(QStringLiteral("T_GAMMA"));
    if (texts.hdrLineOpen) {
        setHdrLine(kHDRLineOpenHeight, kSeparatorBottomWithHDRLine);
        m_ui.m_objLblGamma->setLocalizationID(texts.gammaCaptionKey);
    }
    m_ui.m_resultTargetGamma->setText(texts.targetGamma);
    m_ui.m_resultCurrentGamma->setText(texts.resultGamma);
    // Both texts are optional, and a missing one leaves its cell as it was.
    if (texts.gammaDeviation) m_ui.m_resultDeviationGamma->setText(*texts.gammaDeviation);
    if (texts.averageDeltaITP) m_ui.m_gammaDEITPAvg->setText(*texts.averageDeltaITP);
    // Removes a message left by an earlier failure or by a missing result; while an error code is
    // stored, the message must stay.
    if (userPreferences().calibrationErrorCode == 0) m_ui.m_lastCalibrationErrorMsg->setText(QString());
}

// Runs after the failure texts as well as after a normal result. A mode without a text leaves the
// cell unchanged.
void ConfigureReservationViewController::updateRecentResultCalibrationMode() {
    if (const auto text = calibrationModeText(m_calibrationResultData.calibrationMode)) {
        m_ui.m_resultCalibrationMode->setText(*text);
    }
}

// A code for which there is no message changes neither the message field nor the result cells.
void ConfigureReservationViewController::handleLastCalibrationFailed() {
    if (const auto message = lastCalibrationErrorMessage(userPreferences().calibrationErrorCode)) {
        handlePreviousCalibrationResultError(*message);
    }
}

// The target cells still get values, while the result and deviation cells for gamma, colour
// temperature and brightness read NG. The average cell is blanked so that no number from an
// earlier result stands beside them.
void ConfigureReservationViewController::handlePreviousCalibrationResultError(const QString& message) {
    const QString notGood = QStringLiteral("NG");
    // The previous target is passed as a pointer, null when the flag or the data are missing, so
    // an outdated target left in the member is not used.
    const ErrorTargetTexts targets = errorTargetTexts(
        m_calibrationResultData, m_IsPreviousCalibrationDataSaved && m_previousSavedCalibrationData
                                     ? &*m_previousSavedCalibrationData
                                     : nullptr);
    showResultMessage(*m_ui.m_lastCalibrationErrorMsg, message, true);
    m_ui.m_resultTargetGamma->setText(targets.gamma);
    m_ui.m_resultCurrentGamma->setText(notGood);
    m_ui.m_resultDeviationGamma->setText(notGood);
    m_ui.m_gammaDEITPAvg->setText(QString());
    m_ui.m_resultTargetColorTemp->setText(targets.colorTemp);
    m_ui.m_resultCurrentColorTemp->setText(notGood);
    m_ui.m_resultDeviationColorTemp->setText(notGood);
    m_ui.m_resultTargetBrightness->setText(targets.brightness);
    m_ui.m_resultCurrentBrightness->setText(notGood);
    m_ui.m_resultDeviationBrightness->setText(notGood);
}

// Blanks the cells so that an earlier target's values do not linger;
// updatePreviouslySavedCalibrationUI later hides the table that goes with them.
void ConfigureReservationViewController::handleNoPreviousSavedCalibrationData() {
    for (Field* cell : {m_ui.m_lastCalibrationSavedDataMsg, m_ui.m_previousSavedCalibrationMode,
                        m_ui.m_previouslySavedPictureMode, m_ui.m_previouslySavedColorGamut,
                        m_ui.m_previouslySavedBrightness, m_ui.m_previouslySavedColorTemp, m_ui.m_previouslySavedGamma,
                        m_ui.m_previouslySavedRed, m_ui.m_previouslySavedGreen, m_ui.m_previouslySavedBlue}) {
        cell->setText(QString());
    }
}

void ConfigureReservationViewController::handleNoPreviousCalibrationResult() {
    // The last argument is true for a failed calibration and false here, where there is merely no
    // result.
    showResultMessage(*m_ui.m_lastCalibrationErrorMsg,
                      widgets::localizedString(QStringLiteral("T_NO_PREVIOUS_RESERVATION")), false);
    for (Field* cell : {m_ui.m_resultCalibrationMode, m_ui.m_resultTargetGamma, m_ui.m_resultCurrentGamma,
                        m_ui.m_resultDeviationGamma, m_ui.m_resultTargetColorTemp, m_ui.m_resultCurrentColorTemp,
                        m_ui.m_resultDeviationColorTemp, m_ui.m_resultTargetBrightness,
                        m_ui.m_resultCurrentBrightness, m_ui.m_resultDeviationBrightness,
                        m_ui.m_lastReservationTime}) {
        cell->setText(QString());
    }
}

// The first preferred language alone decides the sizes. The title gets a size each time, but the
// two groups of captions only where the language has one for them; otherwise they keep their font.
void ConfigureReservationViewController::adjustConstraintsForMultiLanguageStrings() {
    const ReservationFontSizes sizes = reservationFontSizes(widgets::firstPreferredLanguage());
    m_ui.m_configureReservationTitleLbl->setTextFieldFontSize(sizes.title);
    if (sizes.pictureModeAndColorTempCaptions) {
        for (Field* caption : {m_ui.m_targetColorTempLbl, m_ui.m_targetPictureModeLbl,
                               m_ui.m_previouslySavedColorTempLbl, m_ui.m_previouslySavedPictureModeLbl}) {
            caption->setTextFieldFontSize(*sizes.pictureModeAndColorTempCaptions);
        }
    }
    if (sizes.gammaCaptions) {
        for (Field* caption : {m_ui.m_previouslySavedGammaLbl, m_ui.m_goalGammaLbl}) {
            caption->setTextFieldFontSize(*sizes.gammaCaptions);
        }
    }
}

// The current target becomes the previous one, the working schedule is written, and one save then
// stores it all. The timer that closes the pop-up has the application as its context, not this
// controller, so the call does not depend on the controller's life.
void ConfigureReservationViewController::onReserveButtonPressed() {
    app::shell::PreferenceManager* store = m_ports.preferences;
    if (store != nullptr) {
        // Loaded again so that the target copied below is the one now stored, not the one read
        // when the pop-up was shown.
        store->loadUserPreferences();
        const app::shell::SharedDictionary target = store->getUserPreference().calibrationData;
        // A copy of its own, so that the two stored targets never share one dictionary.
        store->updatePreviouslySavedCalibrationData(
            target ? std::make_shared<platform::UserInfo>(*target) : std::make_shared<platform::UserInfo>());
        // Without a working date the stored date stays, while hour, minute and period are written
        // in any case.
        if (m_nextScheduledDate) store->updateAutoSchedulerNextScheduledDate(*m_nextScheduledDate);
        store->updateAutoSchedulerHour(m_nextscheduleTimeInfo.iScheduleHour);
        store->updateAutoSchedulerMinute(m_nextscheduleTimeInfo.iScheduleMin);
        store->updateAutoSchedulerDurationType(m_nextscheduleTimeInfo.eScheduleDurationType);
        store->saveUserPreference();
    }
    // Read back after the save, so that the message carries what the store holds and not the
    // working copy.
    const app::shell::preferenceSettingInformation stored = userPreferences();
    platform::UserInfo userInfo;
    // Without a stored date the message is still posted, but with an empty userInfo.
    if (stored.eAutoSchedulerNextScheduledDate) {
        userInfo = settings::schedule::rescheduleUserInfo({*stored.eAutoSchedulerNextScheduledDate,
                                                           stored.autoSchedulerTimeInfo.eScheduleDurationType,
                                                           stored.autoSchedulerTimeInfo.iScheduleHour,
                                                           stored.autoSchedulerTimeInfo.iScheduleMin});
    }
    // Posted after the save, so that a receiver which reads the preferences finds the new schedule
    // there.
    if (m_ports.postReschedule) m_ports.postReschedule(userInfo);
    // Closing ends this controller: it runs once the Reserve step has returned.
    if (m_ports.closePopUp) QTimer::singleShot(0, QCoreApplication::instance(), m_ports.closePopUp);
}

}  // namespace app::reservation
