#pragma once

#include <memory>

#include "screen/SettingsPorts.h"
#include "shell/PreferenceRecord.h"
#include "shell/window/ScreenControllers.h"

namespace app::shell {
class PreferenceManager;
}
namespace platform::qt {
class MainThreadDispatcher;
class SerialWorkQueue;
}  // namespace platform::qt

namespace app::settings::screen {

class SettingsView;

// The Settings tab: the program-wide choices as radio pairs, the reminder
// schedule, the version, help and the maker's web site. Every effective
// click stores the preference record to its file at once. GUI thread only,
// except the switch-on step's wait on the work queue.
class SettingsViewController final : public app::window::ISetupScreenController {
public:
    // A store of null leaves the screen on an all-zero record that is never saved.
    SettingsViewController(SettingsPorts ports, shell::PreferenceManager* preferences,
                           platform::qt::MainThreadDispatcher& dispatcher);
    ~SettingsViewController() override;

    QWidget* view() override;
    // The hover-tracking flag the main view passes to every tab; not used here.
    void enableTracking(bool) override {}

    SettingsView& settingsView() { return *m_view; }

    // Each showing: the preference file again, and the reservation row.
    void viewWillAppear();
    shell::preferenceSettingInformation userPreferences() const;

    // The radio actions, with the clicked button's tag (1 first, 0 second choice).
    void autoStartAction(int tag);
    void autoUpdateAction(int tag);
    void onConfigureReservationRadioBtnClicked(int tag);
    void setProfileVersion(int tag);
    void setProfileFormat(int tag);
    void setColorPatchOption(int tag);
    void schedulerSettingAction(int tag);
    // The lists' actions, after the user chose an entry.
    void schedulerPeriodButtonAction();
    void onSchedulerTabTimeListPopupBtnClicked();

    void helpAction();
    void softwareUpgradeOption();
    void updateConfigureReservation();

    bool isSchedulerOn() const { return mIsSchedulerON; }
    // Waits for the queued switch-on steps (tests).
    platform::qt::SerialWorkQueue& schedulerQueue() { return *m_objSchedulerOperationQueue; }

private:
    void initializeUI();
    void initializeAutoStartUI();
    void initializeAutoUpdateUI();
    void initializeProfileUI();
    void initializeValidationUI();
    void setColorPatchBasicMode();
    void setColorPatchISOMode();
    bool addHelperToLoginItem();
    void removeHelperFromLoginItem();
    void save();
    void connectControls();

    // The reminder schedule.
    void initializeSchedulerUI();
    void fillSchedulerPeriodList();
    void fillSchedulerTimeListData();
    void selectSchedulerTime();
    void setSchedulerOn();
    void setSchedulerOff();
    void showSchedulerRadios(bool on);
    void queueSwitchOnStep();
    void finishSwitchOn(bool schedulerRuns);
    void updateSchedulerHelperForNextPopUp();
    void postReschedule();
    std::int32_t selectedPeriodCode() const;

    SettingsPorts m_ports;
    shell::PreferenceManager* m_preferences;
    platform::qt::MainThreadDispatcher& m_dispatcher;
    std::unique_ptr<SettingsView> m_view;
    std::unique_ptr<platform::qt::SerialWorkQueue> m_objSchedulerOperationQueue;
    // Set while the chosen entry of a list is being handled; a list closed
    // without a choice sends its action as well, which then does nothing.
    bool m_periodChosen = false;
    bool m_timeChosen = false;
    bool mIsSchedulerON = false;
    bool mIsAutoStartON = false;
    bool mIsAutoUpdateON = false;
    bool mIsICCV4Selected = false;
    bool mIsMatrixSelected = false;
    bool mIsBasicSelected = false;
    bool mIsResrevationON = false;
    // Bumped by every switch-off, so that a switch-on step queued before it does not store.
    std::uint64_t m_switchGeneration = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::settings::screen
