#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QObject>

#include "platform/Value.h"
#include "screens/data/MainViewData.h"
#include "settings/reservation/ReservationOutlets.h"
#include "settings/reservation/ReservationRecords.h"
#include "shell/PreferenceRecord.h"
#include "shell/window/ScreenControllers.h"

class QAction;
class QWidget;

namespace app::shell {
class PreferenceManager;
}

namespace app::reservation {

// What the pop-up needs of the program.
struct ReservationPorts {
    // The preference store; without one the pop-up reads an all-zero record and stores nothing.
    app::shell::PreferenceManager* preferences = nullptr;
    // Closes the pop-up through the hub; called once the Reserve step has returned.
    std::function<void()> closePopUp;
    // Posts "ORBEL_RESCHEDULE_AUTO_CALIBRATION_MSG" to the scheduler with this user info.
    std::function<void(const platform::UserInfo& userInfo)> postReschedule;
    // The current time; the system clock when empty.
    std::function<platform::Date()> now;
};

// The calibration-reservation pop-up: the target to reserve, the reservation
// in force, the last automatic calibration, and when the reservation runs.
// Each showing of its view reloads the preference file and fills every table
// again. Schedule changes stay in a working copy; only Reserve stores them,
// with the target, and tells the scheduler. Main thread only.
class ConfigureReservationViewController final : public QObject, public app::window::IScreenController {
public:
    explicit ConfigureReservationViewController(ReservationPorts ports);
    ~ConfigureReservationViewController() override;

    QWidget* view() override { return m_view.get(); }

    // The opening sequence; runs each time the view is shown.
    void viewWillAppear();
    // The Reserve button's action.
    void onReserveButtonPressed();
    // The lists' actions, for the entry each list has selected.
    void schedulerPeriodButtonAction();
    void onSchedulerTabTimeListPopupBtnClicked();

    const ReservationOutlets& outlets() const { return m_ui; }
    std::optional<platform::Date> nextScheduledDate() const { return m_nextScheduledDate; }
    const app::shell::scheduleTimeInformation& workingSchedule() const { return m_nextscheduleTimeInfo; }
    // Heights of the HDR line and of the result table's separator offset, as the layout has them now.
    int hdrContentViewHeight() const { return m_HDRContentViewHeight; }
    int verticalSeparatorBottom() const { return m_VSeparatorBottonConstraints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadView();
    app::shell::preferenceSettingInformation userPreferences() const;
    void reloadPreferences();
    platform::Date now() const;

    void readCalibrationDataFromPreferenceFile();
    void readPreviouslySavedCalibrationDataFromPreferenceFile();
    void readCalibrationResultDataFromPreferenceFile();
    void initializeReservePopUpUI();
    void updateTargetTableUI();
    void updatePreviouslySavedCalibrationUI();
    void updateCalibrationResultTableUI();
    void updateRecentResultCalibrationMode();
    void handleLastCalibrationFailed();
    void handlePreviousCalibrationResultError(const QString& message);
    void handleNoPreviousSavedCalibrationData();
    void handleNoPreviousCalibrationResult();
    void adjustConstraintsForMultiLanguageStrings();
    void setHdrLine(int height, int separatorBottom);

    // Schedule controls.
    void connectSchedulerLists();
    void initializeSchedulerUI();
    void fillSchedulerPeriodList();
    void fillSchedulerTimeListData();
    void selectSchedulerTime();
    void updateSchedulerHelperForNextPopUp();
    void showNextScheduledDate();

    ReservationPorts m_ports;
    std::unique_ptr<QWidget> m_view;
    ReservationOutlets m_ui;
    int m_HDRContentViewHeight = 0;
    int m_VSeparatorBottonConstraints = 0;

    StoredReservationTarget m_calibrationData;
    std::optional<StoredReservationTarget> m_previousSavedCalibrationData;
    StoredReservationResult m_calibrationResultData;
    bool m_IsPreviousCalibrationDataSaved = false;
    bool m_IsPreviousResultDataAvailable = false;
    std::optional<platform::Date> m_nextScheduledDate;
    app::shell::scheduleTimeInformation m_nextscheduleTimeInfo;
    // Set when the user picks an entry; a list closed without a choice sends its action too.
    bool m_periodChosen = false;
    bool m_timeChosen = false;
};

}  // namespace app::reservation
