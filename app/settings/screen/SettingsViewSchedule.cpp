// The reminder schedule of the settings screen: the period and time lists,
// switching reminders on and off, and the next reminder date.
#include <QAction>
#include <QMenu>

#include "platform/Clock.h"
#include "platform/IsoDate.h"
#include "platform/Logger.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "platform/qt/SerialWorkQueue.h"
#include "schedule/RescheduleMessage.h"
#include "schedule/ScheduleDates.h"
#include "schedule/ScheduleTimes.h"
#include "screen/SettingsView.h"
#include "screen/SettingsViewController.h"
#include "shell/PreferenceManager.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/Localiser.h"

namespace app::settings::screen {
namespace {

namespace schedule = app::settings::schedule;
using namespace std::chrono_literals;

// The first entry of a list, after the separator at index 0.
constexpr int kFirstEntry = 1;

// The system clock may tick finer than a millisecond, and such a time does not convert implicitly
// to a coarser one. Rounding down never gives a moment later than the real one: 12.3459 s becomes
// 12.345 s.
platform::Date systemNow() {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string dateText(platform::Date date) { return platform::formatIsoDate(date); }

}  // namespace

// Runs once, from the constructor. Both lists are filled before the stored values are selected in
// them, and the signals are connected last, so none of this counts as a user's choice.
void SettingsViewController::initializeSchedulerUI() {
    fillSchedulerPeriodList();
    fillSchedulerTimeListData();
    const bool on = userPreferences().bIsSchedularOn;
    m_view->scheduler.setStates(on, !on);
    m_view->scheduler.setTitles(widgets::localizedString(QStringLiteral("T_ON")),
                                widgets::localizedString(QStringLiteral("T_OFF")));
    // Only the controls and the flag are set up here; the scheduler service is launched by a click
    // on the pair, not by opening the screen.
    if (on) {
        setSchedulerOn();
    } else {
        setSchedulerOff();
    }
    selectSchedulerTime();
    updateConfigureReservation();

    // A list sends its action also when it closes without a choice; only a choice counts.
    widgets::KestPopUpButton* periods = m_view->m_schedulerListBox;
    widgets::KestPopUpButton* times = m_view->m_schedulerAmPmListBox;
    // Relies on the menu reporting the chosen entry before the list sends its action. Choosing
    // sets the flag, the action takes it and clears it in one go, and a later close without a
    // choice finds false and does nothing.
    QObject::connect(periods->menu(), &QMenu::triggered, periods, [this] { m_periodChosen = true; });
    QObject::connect(times->menu(), &QMenu::triggered, times, [this] { m_timeChosen = true; });
    QObject::connect(periods, &widgets::KestPopUpButton::actionTriggered, periods, [this] {
        if (std::exchange(m_periodChosen, false)) schedulerPeriodButtonAction();
    });
    QObject::connect(times, &widgets::KestPopUpButton::actionTriggered, times, [this] {
        if (std::exchange(m_timeChosen, false)) onSchedulerTabTimeListPopupBtnClicked();
    });
}

// Gives the list a title before the stored period is known; an existing selection is kept. The
// final choice is made by selectSchedulerTime().
void SettingsViewController::fillSchedulerPeriodList() {
    widgets::KestPopUpButton* list = m_view->m_schedulerListBox;
    if (list->selectedItem() != nullptr && !list->titleOfSelectedItem().isEmpty()) {
        list->setTitle(list->titleOfSelectedItem());
        return;
    }
    list->selectItemWithTitle(list->itemTitleAtIndex(kFirstEntry));
    list->setTitle(list->itemTitleAtIndex(kFirstEntry));
}

void SettingsViewController::fillSchedulerTimeListData() {
    widgets::KestPopUpButton* list = m_view->m_schedulerAmPmListBox;
    // Clearing first keeps the entries from doubling if the list is filled again. With the
    // separator at 0, time entry i sits at list index i + 1.
    list->removeAllItems();
    list->insertSeparator(0);
    for (const std::string& text : schedule::timeEntryTexts()) list->addItemWithTitle(QString::fromStdString(text));
    // Binding the reference to a member of the returned copy keeps that whole copy alive until the
    // end of the method.
    const auto& stored = userPreferences().scheduleTimeInfo;
    const auto index = schedule::timeEntryIndex(stored.iScheduleHour, stored.iScheduleMin);
    // Entry 0 is selected as list index 1. A stored time that matches no entry passes -1, and if
    // nothing is selected the title falls back to the first entry's text.
    list->selectItemAtIndex(index ? static_cast<int>(*index) + kFirstEntry : -1);
    list->setTitle(list->selectedItem() ? list->titleOfSelectedItem() : list->itemTitleAtIndex(kFirstEntry));
}

// Selects the entry of the period list whose code equals the stored one; the time list is not
// touched.
void SettingsViewController::selectSchedulerTime() {
    widgets::KestPopUpButton* list = m_view->m_schedulerListBox;
    const std::int32_t code = userPreferences().scheduleTimeInfo.eScheduleDurationType;
    // Inserted before the search, so the index found already counts the separator. Each call adds
    // another separator, so this must run only once per view.
    list->insertSeparator(0);
    int found = -1;
    for (int index = 0; index < list->numberOfItems(); ++index) {
        const QAction* item = list->itemAtIndex(index);
        // A separator carries no data, which toInt() reads as 0, so without the separator test it
        // would match a stored code of 0. If several entries had the same code, the last would
        // win.
        if (item != nullptr && !item->isSeparator() && item->data().toInt() == code) found = index;
    }
    list->selectItemAtIndex(found);
    list->setTitle(list->selectedItem() ? list->titleOfSelectedItem() : list->itemTitleAtIndex(kFirstEntry));
}

// Gives 0 when nothing is selected, so a caller that must tell this from a real code has to check
// the selection first.
std::int32_t SettingsViewController::selectedPeriodCode() const {
    const QAction* item = m_view->m_schedulerListBox->selectedItem();
    return item != nullptr ? item->data().toInt() : 0;
}

// Sets the button states only; the images belong to setSchedulerOn() and setSchedulerOff(), so a
// full change needs both calls.
void SettingsViewController::showSchedulerRadios(bool on) {
    m_view->scheduler.setStates(on, !on);
}

void SettingsViewController::setSchedulerOn() {
    m_view->m_schedulerAmPmListBox->setEnabled(true);
    m_view->m_schedulerListBox->setEnabled(true);
    mIsSchedulerON = true;
    m_view->scheduler.setImages(true);
}

// Also resets the reminder date in the record, but does not write the file; the callers that act
// on a click or a failed launch save afterwards.
void SettingsViewController::setSchedulerOff() {
    m_view->m_schedulerAmPmListBox->setEnabled(false);
    m_view->m_schedulerListBox->setEnabled(false);
    if (m_preferences) m_preferences->updateScheduleDate(schedule::noDate());
    mIsSchedulerON = false;
    m_view->scheduler.setImages(false);
}

void SettingsViewController::schedulerSettingAction(int tag) {
    // Every click on the pair resets the time of the last reminder, even one that leaves the
    // choice as it was, hence the save before the tests.
    if (m_preferences) m_preferences->updateLastReminderShownDateTime(0);
    save();
    if (tag == 1 && !mIsSchedulerON) {
        // The step can be queued before the flag is set because its result comes back through this
        // same thread, after this method has returned. By then mIsSchedulerON is true, as the
        // result handler requires.
        queueSwitchOnStep();
        setSchedulerOn();
        if (m_preferences) m_preferences->updateSchedulerState(true);
        save();
        showSchedulerRadios(true);
    } else if (tag == 0 && mIsSchedulerON) {
        // Makes results of earlier switch-on steps stale. With on, off, on in quick succession,
        // the first step holds 0 and the second 1; the counter is now 1, so only the second is
        // carried out.
        ++m_switchGeneration;
        setSchedulerOff();
        showSchedulerRadios(false);
        if (m_preferences) m_preferences->updateSchedulerState(false);
        save();
    }
}

// The queue makes sure the scheduler runs and waits 1 s (so that it listens
// when the message comes); the preference record is touched on this thread only.
void SettingsViewController::queueSwitchOnStep() {
    // Copied here on the GUI thread, so the worker never reads the counter itself.
    const std::uint64_t generation = m_switchGeneration;
    auto finish = [this, alive = m_alive, generation](bool schedulerRuns) {
        // The alive flag has to be tested first: if the controller is gone, reading the other two
        // members would touch freed memory.
        if (!*alive || generation != m_switchGeneration || !mIsSchedulerON) return;
        finishSwitchOn(schedulerRuns);
    };
    // The step may use this because the destructor joins the queue before the members go. It does
    // not touch the view or the record; both are left to the posted result.
    m_objSchedulerOperationQueue->add([this, finish](std::stop_token stop) {
        std::string why = "no login-item service";
        const bool runs = m_ports.launchSchedulerService && m_ports.launchSchedulerService(&why);
        if (!runs) {
            LV_LOG("Adding LoginItem Failed!!! %s", why.c_str());
            m_dispatcher.post([finish] { finish(false); });
            return;
        }
        // If the wait is cut short by a stop request, the step ends without posting a result.
        if (!platform::Clock::sleepFor(1s, stop)) return;
        m_dispatcher.post([finish] { finish(true); });
    });
}

void SettingsViewController::finishSwitchOn(bool schedulerRuns) {
    if (!schedulerRuns) {
        // Without the scheduler no reminder would come: reminders go back to off.
        ++m_switchGeneration;
        setSchedulerOff();
        showSchedulerRadios(false);
        if (m_preferences) m_preferences->updateSchedulerState(false);
        save();
        return;
    }
    // Sets the present moment as a starting value, so the record holds a date for the message even
    // if no next one can be worked out.
    if (m_preferences) m_preferences->updateScheduleDate(m_ports.now ? m_ports.now() : systemNow());
    updateSchedulerHelperForNextPopUp();
}

void SettingsViewController::updateSchedulerHelperForNextPopUp() {
    const platform::Date now = m_ports.now ? m_ports.now() : systemNow();
    LV_LOG("reminders on at %s", dateText(now).c_str());
    const auto& stored = userPreferences().scheduleTimeInfo;
    const auto next =
        schedule::firstDateAfterSwitchOn(now, stored.eScheduleDurationType, stored.iScheduleHour, stored.iScheduleMin);
    if (next) {
        LV_LOG("next reminder %s", dateText(*next).c_str());
        // Must come before postReschedule(), which reads the date back from the record.
        if (m_preferences) m_preferences->updateScheduleDate(*next);
    }
    postReschedule();
    save();
}

// Sends the date together with period, hour and minute, all taken from a fresh copy of the record.
// Callers therefore update the record first. Without a date no message is sent.
void SettingsViewController::postReschedule() {
    const auto preferences = userPreferences();
    if (!preferences.eScheduleDate) {
        LV_LOG("no next reminder date: the scheduler is not told");
        return;
    }
    const auto& stored = preferences.scheduleTimeInfo;
    const auto info = schedule::rescheduleUserInfo(
        {*preferences.eScheduleDate, stored.eScheduleDurationType, stored.iScheduleHour, stored.iScheduleMin});
    if (m_ports.postDistributed) m_ports.postDistributed(schedule::kRescheduleReminderMessage, info);
}

void SettingsViewController::schedulerPeriodButtonAction() {
    widgets::KestPopUpButton* list = m_view->m_schedulerListBox;
    if (list->selectedItem() == nullptr) return;
    list->setTitle(list->titleOfSelectedItem());
    const std::int32_t code = selectedPeriodCode();
    // Stored before the record is copied below, so that copy and the message sent later carry the
    // new period.
    if (m_preferences) m_preferences->updateSchedulerDurationType(code);
    const auto preferences = userPreferences();
    const auto& stored = preferences.scheduleTimeInfo;
    const platform::Date now = m_ports.now ? m_ports.now() : systemNow();
    // A missing date is replaced by the same marker used for reminders that are off, so the
    // comparison below always has a value to work with.
    const platform::Date current = preferences.eScheduleDate.value_or(schedule::noDate());
    const auto next = schedule::nextDateAfterPeriodChange(now, code, stored.iScheduleHour, stored.iScheduleMin, current);
    if (next && *next != current && m_preferences) m_preferences->updateScheduleDate(*next);
    // Sent even when the date stays the same, because the period in the message has changed.
    postReschedule();
    if (m_preferences) m_preferences->updateLastReminderShownDateTime(0);
    save();
}

void SettingsViewController::onSchedulerTabTimeListPopupBtnClicked() {
    // Reads the file first, so the save at the end builds on what it holds now. This has to
    // precede the hour and minute updates, which a later load could overwrite.
    if (m_preferences) m_preferences->loadUserPreferences();
    widgets::KestPopUpButton* list = m_view->m_schedulerAmPmListBox;
    if (list->selectedItem() == nullptr) return;
    const QString title = list->titleOfSelectedItem();
    list->setTitle(title);
    // The entry's text is the only carrier of the time here and is parsed back into hour and
    // minute. If that fails, the record keeps its former time and no message is sent.
    const auto time = schedule::timeOfEntry(title.toStdString());
    if (!time) {
        LV_LOG("time entry \"%s\" not understood", qPrintable(title));
        return;
    }
    if (m_preferences) {
        m_preferences->updateSchedulerHour(time->hour);
        m_preferences->updateSchedulerMinute(time->minute);
    }
    const auto preferences = userPreferences();
    const platform::Date now = m_ports.now ? m_ports.now() : systemNow();
    const platform::Date current = preferences.eScheduleDate.value_or(schedule::noDate());
    // The period comes from the list on screen, while the current date comes from the record just
    // updated. As with a change of period, an unchanged date is not written again but the
    // scheduler is still told.
    const auto next = schedule::nextDateAfterTimeChange(now, selectedPeriodCode(), time->hour, time->minute, current);
    if (next && *next != current && m_preferences) m_preferences->updateScheduleDate(*next);
    postReschedule();
    if (m_preferences) m_preferences->updateLastReminderShownDateTime(0);
    save();
}

}  // namespace app::settings::screen
