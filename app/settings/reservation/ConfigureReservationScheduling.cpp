// The schedule controls of the reservation pop-up: the period and time lists
// edit a working copy of the reservation schedule and the working next date.
// Nothing here is stored or posted; Reserve does that.
#include <utility>

#include <QAction>
#include <QMenu>

#include "schedule/ScheduleDates.h"
#include "schedule/ScheduleTimes.h"
#include "settings/reservation/ConfigureReservationViewController.h"
#include "settings/reservation/ReservationCellTexts.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestPopUpButton.h"

namespace app::reservation {

namespace schedule = settings::schedule;

namespace {

constexpr int kFirstEntryIndex = 1;  // after the separator at index 0

QString toQString(const std::string& text) { return QString::fromStdString(text); }

// The period code an entry carries as its tag; 0 for no entry.
std::int32_t tagOf(const QAction* item) { return item != nullptr ? item->data().toInt() : 0; }

// Separators and entries without data are skipped, because toInt turns missing data into 0 and
// such an entry would match tag 0. The first match wins.
void selectItemWithTag(widgets::KestPopUpButton& list, std::int32_t tag) {
    for (int index = 0; index < list.numberOfItems(); ++index) {
        const QAction* item = list.itemAtIndex(index);
        if (!item->isSeparator() && item->data().isValid() && item->data().toInt() == tag) {
            list.selectItemAtIndex(index);
            return;
        }
    }
    list.selectItemAtIndex(-1);
}

// The list's title: its selected entry's, else the first entry's.
void showSelectionAsTitle(widgets::KestPopUpButton& list) {
    list.setTitle(list.selectedItem() != nullptr ? list.titleOfSelectedItem()
                                                 : list.itemTitleAtIndex(kFirstEntryIndex));
}

}  // namespace

// Each list needs two connections: the menu's triggered signal marks a choice, and the list's own
// action uses the mark up. This relies on triggered arriving first; in the other order a choice
// would be handled only at the next closing.
void ConfigureReservationViewController::connectSchedulerLists() {
    // A list sends its action also when it closes without a choice; only a choice counts.
    connect(m_ui.m_SchedulerPeriodList->menu(), &QMenu::triggered, this, [this] { m_periodChosen = true; });
    connect(m_ui.m_SchedulerTimeList->menu(), &QMenu::triggered, this, [this] { m_timeChosen = true; });
    connect(m_ui.m_SchedulerPeriodList, &widgets::KestPopUpButton::actionTriggered, this, [this] {
        // exchange reads and clears the mark in one step, so a later closing without a choice
        // finds false.
        if (std::exchange(m_periodChosen, false)) schedulerPeriodButtonAction();
    });
    connect(m_ui.m_SchedulerTimeList, &widgets::KestPopUpButton::actionTriggered, this, [this] {
        if (std::exchange(m_timeChosen, false)) onSchedulerTabTimeListPopupBtnClicked();
    });
}

// Needs initializeReservePopUpUI to have run, since the time list selects its entry by the hour
// and minute which that method copies into m_nextscheduleTimeInfo.
void ConfigureReservationViewController::initializeSchedulerUI() {
    fillSchedulerPeriodList();
    fillSchedulerTimeListData();
    selectSchedulerTime();
}

// A titled selection is kept and only shown again; otherwise the entry at index 1 is taken.
// selectSchedulerTime later sets the selection by the stored period.
void ConfigureReservationViewController::fillSchedulerPeriodList() {
    widgets::KestPopUpButton& list = *m_ui.m_SchedulerPeriodList;
    if (list.selectedItem() != nullptr && !list.titleOfSelectedItem().isEmpty()) {
        list.setTitle(list.titleOfSelectedItem());
        return;
    }
    list.selectItemWithTitle(list.itemTitleAtIndex(1));
    list.setTitle(list.titleOfSelectedItem());
}

// The list is emptied first, so that showing the pop-up again does not double the entries.
void ConfigureReservationViewController::fillSchedulerTimeListData() {
    widgets::KestPopUpButton& list = *m_ui.m_SchedulerTimeList;
    list.removeAllItems();
    list.insertSeparator(0);
    for (const std::string& text : schedule::timeEntryTexts()) list.addItemWithTitle(toQString(text));
    const auto entry = schedule::timeEntryIndex(m_nextscheduleTimeInfo.iScheduleHour, m_nextscheduleTimeInfo.iScheduleMin);
    // timeEntryIndex does not count the separator, so its entry 3 is selected at 3 + 1 = 4. A time
    // that has no entry passes -1.
    list.selectItemAtIndex(entry ? static_cast<int>(*entry) + kFirstEntryIndex : -1);
    showSelectionAsTitle(list);
}

void ConfigureReservationViewController::selectSchedulerTime() {
    widgets::KestPopUpButton& list = *m_ui.m_SchedulerPeriodList;
    const std::int32_t period = userPreferences().autoSchedulerTimeInfo.eScheduleDurationType;
    list.insertSeparator(0);
    selectItemWithTag(list, period);
    showSelectionAsTitle(list);
}

// Works from the stored period and time, not from the working copy, and changes only the working
// date. When no date results, the old one stays.
void ConfigureReservationViewController::updateSchedulerHelperForNextPopUp() {
    const app::shell::scheduleTimeInformation stored = userPreferences().autoSchedulerTimeInfo;
    const auto fresh =
        schedule::intervalAheadAt(now(), stored.eScheduleDurationType, stored.iScheduleHour, stored.iScheduleMin);
    if (fresh) m_nextScheduledDate = *fresh;
}

void ConfigureReservationViewController::showNextScheduledDate() {
    m_ui.m_nextScheduledTime->setText(m_nextScheduledDate ? scheduleDateText(*m_nextScheduledDate) : QString());
}

// The new period enters the working copy first, and the next date then follows from it with the
// working hour and minute unchanged. When the rule gives no date, the previous one stays and is
// shown again.
void ConfigureReservationViewController::schedulerPeriodButtonAction() {
    widgets::KestPopUpButton& list = *m_ui.m_SchedulerPeriodList;
    if (list.selectedItem() == nullptr) return;
    list.setTitle(list.titleOfSelectedItem());
    const std::int32_t period = tagOf(list.selectedItem());
    m_nextscheduleTimeInfo.eScheduleDurationType = period;
    // The rule is handed a plain date, so noDate takes the place of a missing one.
    const platform::Date current = m_nextScheduledDate.value_or(schedule::noDate());
    if (const auto next = schedule::nextDateAfterPeriodChange(now(), period, m_nextscheduleTimeInfo.iScheduleHour,
                                                              m_nextscheduleTimeInfo.iScheduleMin, current)) {
        m_nextScheduledDate = *next;
    }
    showNextScheduledDate();
}

void ConfigureReservationViewController::onSchedulerTabTimeListPopupBtnClicked() {
    widgets::KestPopUpButton& list = *m_ui.m_SchedulerTimeList;
    // Loaded again because the stored reservation switch decides below whether the date is shown.
    reloadPreferences();
    if (list.selectedItem() == nullptr) return;
    const QString title = list.titleOfSelectedItem();
    list.setTitle(title);
    // The time is read from the entry's text, not from its index. A text that gives no time ends
    // the step with the working time and date unchanged.
    const auto time = schedule::timeOfEntry(title.toStdString());
    if (!time) return;
    m_nextscheduleTimeInfo.iScheduleHour = time->hour;
    m_nextscheduleTimeInfo.iScheduleMin = time->minute;
    // The period comes from the other list's selection; with nothing selected there it is 0.
    const std::int32_t period = tagOf(m_ui.m_SchedulerPeriodList->selectedItem());
    const platform::Date current = m_nextScheduledDate.value_or(schedule::noDate());
    // The daily rule moves a time already past to the next day.
    if (const auto next = schedule::nextDateAfterTimeChange(now(), period, time->hour, time->minute, current)) {
        m_nextScheduledDate = *next;
    }
    // With the reservation off the date is still worked out and kept, and only the field shows
    // dashes. onReserveButtonPressed stores the working date in either case.
    if (userPreferences().bIsSchedulerReservationOn) {
        showNextScheduledDate();
    } else {
        m_ui.m_nextScheduledTime->setText(QStringLiteral("--"));
    }
}

}  // namespace app::reservation
