/*
 * Runs two independent chains of wall-clock timers, one for reminders and one for automatic
 * calibrations, both driven by dates in the preference file. A reschedule reads the file, compares
 * the due date with the present, and either arms a timer for it or moves the stored date on and
 * arms the next. When a timer acts, its handler does the work and, unless reservations are
 * switched off, leads back to the reschedule. Callbacks hold the shared State weakly, so timers
 * and messages that outlast the scheduler do nothing.
 */
#include "TidewatchScheduler.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ScheduleSettings.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramMessages.h"
#include "platform/IsoDate.h"
#include "platform/Logger.h"
#include "schedule/ScheduleDates.h"

namespace helpers::tidewatch {
namespace {

namespace schedule = app::settings::schedule;

using platform::Date;
using namespace std::chrono_literals;
namespace keys = preference_keys;

std::optional<Date> dateOf(const platform::Notification& message) {
    const auto found = message.userInfo.find(message_keys::kDate);
    return found == message.userInfo.end() ? std::nullopt : found->second.toDate();
}

}  // namespace

struct TidewatchScheduler::State {
    // One chain's armed timer: only the timer of the latest arming acts.
    struct Chain {
        // Raised by each arming; a timer callback carrying an older number returns without acting.
        std::uint64_t generation = 0;
        Date deadline{};
    };

    TidewatchServices services;
    platform::qt::DistributedNotifications& notifications;
    // Weak, because a shared pointer to itself would keep State alive for ever. The scheduler's
    // constructor sets it before any timer is armed.
    std::weak_ptr<State> self;
    ScheduleSettings schedule;
    bool didShowReminder = false;
    Chain reminderChain;
    Chain reservationChain;
    // The reserved minute whose automatic calibration was started last.
    std::optional<Date> launchedReservation;
    // The reservation date the automatic-calibration timer was last armed for.
    std::optional<Date> armedReservation;

    State(TidewatchServices given, platform::qt::DistributedNotifications& centre)
        : services(std::move(given)), notifications(centre) {}

    platform::plist::PropertyListRead readPreferences() { return services.readPreferences(); }
    // Asks for a fresh read on each call, so a switch changed in the file counts the next time it
    // is tested.
    bool flag(const char* key) { return preferences::boolean(readPreferences(), key); }

    void readSchedule() {
        const auto read = readPreferences();
        // A missing file is passed over silently and other failures are logged; either way the
        // schedule read last stays in use.
        if (!takeScheduleSettings(read, schedule) && read.status != platform::plist::PropertyListRead::Status::Missing) {
            LV_LOG("the schedule stays as it was: %s", read.error.c_str());
        }
    }

    void write(const char* key, const platform::Value& value) {
        if (!services.writePreference(key, value)) LV_LOG("\"%s\" was not written", key);
    }

    // --- timers

    void arm(Chain& chain, Date deadline, void (State::*action)()) {
        chain.deadline = deadline;
        wait(chain, ++chain.generation, action);
    }

    // A timer may run out early (long delays are clamped, and the platform
    // clock may be scaled): it acts only once the wall clock has reached its deadline.
    void wait(Chain& chain, std::uint64_t generation, void (State::*action)()) {
        const auto delay = std::max<platform::Clock::Duration>(chain.deadline - services.now(), 0ms);
        // `chain` is a reference into State, so the callback may touch it only after locking
        // `weak`; the order of the tests below matters.
        services.timer->start(delay, [weak = self, &chain, generation, action] {
            const auto alive = weak.lock();
            if (!alive || chain.generation != generation) return;
            if (alive->services.now() < chain.deadline) {
                alive->wait(chain, generation, action);
                return;
            }
            (alive.get()->*action)();
        });
    }

    // --- reminders

    void rescheduleReminder() {
        readSchedule();
        const ScheduleEntry& reminder = schedule.reminder;
        if (!reminder.nextDate) return;
        const Date now = services.now();
        const auto link = scheduleLink(reminder, *reminder.nextDate, now, now);
        if (!link) {
            LV_LOG("no reminder: %d:%d is no time of day", reminder.hour, reminder.minute);
            return;
        }
        if (link->due > now) {
            arm(reminderChain, link->due, &State::reminderDue);
            return;
        }
        if (link->due == now) {
            reminderDue();
            return;
        }
        // The date has passed: either reminderDue() has just shown it and set didShowReminder, or
        // it was missed, say during sleep, and may be shown late. showReminder() reads the
        // schedule again, so the new date is stored after it; set earlier, it would be overwritten
        // by the file's old one.
        if (!didShowReminder && flag(keys::kSchedulerEnabled)) showReminder();
        schedule.reminder.nextDate = link->next;
        write(keys::kCalibrationTime, link->next);
        didShowReminder = false;
        arm(reminderChain, link->next, &State::reminderDue);
    }

    void reminderDue() {
        // The re-run below follows even when reminders are switched off, so the chain keeps moving
        // on.
        if (flag(keys::kSchedulerEnabled)) showReminder();
        // A newer arming (a reschedule, a clock change) supersedes the re-run.
        const auto generation = reminderChain.generation;
        services.timer->start(kReminderRerunDelay, [weak = self, generation] {
            const auto alive = weak.lock();
            if (alive && alive->reminderChain.generation == generation) alive->rescheduleReminder();
        });
    }

    // Not shown while fewer days than the period code have passed since the
    // reminder was last shown.
    void showReminder() {
        readSchedule();
        const double lastShown = realValue(readPreferences(), keys::kLastShownReminderDateTime);
        const double nowMilliseconds =
            static_cast<double>(services.now().time_since_epoch().count());
        // 259,200,000 ms / 86400 / 1000 is 3 days, so a period code of 7 suppresses the reminder
        // and one of 3 lets it through. A last-shown time of 0 or in the future skips this test.
        if (lastShown > 0 && nowMilliseconds > lastShown) {
            const auto days = static_cast<float>((nowMilliseconds - lastShown) / 86400 / 1000);
            if (static_cast<float>(schedule.reminder.period) > days) return;
        }
        if (!services.launchReminder()) LV_LOG("the reminder was not launched");
        // Set even when the launch failed, so the re-run moves the chain on instead of trying
        // again.
        didShowReminder = true;
    }

    void onReminderReschedule(const platform::Notification& message) {
        didShowReminder = false;
        const auto date = dateOf(message);
        if (!date) {
            LV_LOG("a reminder reschedule without a date is ignored");
            return;
        }
        readSchedule();
        arm(reminderChain, *date + 1s, &State::reminderDue);
    }

    // --- automatic calibration

    void rescheduleReservation() {
        readSchedule();
        const ScheduleEntry& reservation = schedule.reservation;
        if (!reservation.nextDate) return;
        const Date now = services.now();
        const Date minute = schedule::toTheMinute(now);
        const auto link = scheduleLink(reservation, *reservation.nextDate, now, minute);
        if (!link) {
            LV_LOG("no reservation: %d:%d is no time of day", reservation.hour, reservation.minute);
            return;
        }
        // Compared by the minute, so a timer acting at 02:00:40 still counts as on time for 02:00,
        // not as late.
        if (link->due > minute) {
            armedReservation = reservation.nextDate;
            arm(reservationChain, link->due, &State::reservationDue);
            return;
        }
        // A missed reservation is not caught up on: an error code is recorded and the chain moves
        // on.
        if (link->due < minute) write(keys::kCalibrationErrorCode, std::int32_t{5});
        schedule.reservation.nextDate = link->next;
        write(keys::kAutoSchedulerNextDate, link->next);
        // The reserved minute is the current one: its calibration starts once,
        // and the chain then moves on to a date after now.
        const bool startsNow = link->due == minute && launchedReservation != link->due;
        armedReservation = link->next;
        // When the calibration starts now, the deadline is already reached and the timer gets no
        // delay. reservationDue() then records the launch and comes back through this method,
        // which arms the next date.
        arm(reservationChain, startsNow ? link->due : link->next, &State::reservationDue);
    }

    void reservationDue() {
        // Cleared so that a message naming the same date can arm the timer again.
        armedReservation.reset();
        // With reservations switched off the chain rests here until a reschedule message or
        // resetTimers() takes it up again.
        if (!flag(keys::kReservationEnabled)) return;
        const Date minute = schedule::toTheMinute(services.now());
        // Recorded before rescheduling: the file may still hold the date now due, and without this
        // mark rescheduleReservation() would start the same minute a second time.
        launchedReservation = minute;
        rescheduleReservation();
        if (services.isMainProgramRunning()) {
            notifications.post(messages::kLaunchCalibrationWindow);
            return;
        }
        write(keys::kMainProgramExited, true);
        if (!services.launchMainProgram()) LV_LOG("the main program was not launched");
        // Kept in the preference file for notifyMainProgramIfOwed(), which posts the launch
        // message when kLoginScheduleNotify arrives.
        write(keys::kShouldNotifyMainProgram, true);
    }

    void onReservationReschedule(const platform::Notification& message) {
        const auto date = dateOf(message);
        if (!date) {
            LV_LOG("a reservation reschedule without a date is ignored");
            return;
        }
        // The date the file holds is armed already only when the timer was armed
        // for it: the program stores the new date before it posts the message.
        readSchedule();
        // An empty optional equals no date, so a file without a date or a timer not armed leads on
        // to the arming below.
        if (schedule.reservation.nextDate == *date && armedReservation == *date) return;
        armedReservation = *date;
        // One second later still lies in the reserved minute: 02:00:00 gives 02:00:01, which
        // reservationDue() rounds down to 02:00.
        arm(reservationChain, *date + 1s, &State::reservationDue);
    }

    void notifyMainProgramIfOwed() {
        if (!flag(keys::kShouldNotifyMainProgram)) return;
        notifications.post(messages::kLaunchCalibrationWindow);
        write(keys::kShouldNotifyMainProgram, false);
    }
};

TidewatchScheduler::TidewatchScheduler(platform::qt::DistributedNotifications& notifications,
                                       TidewatchServices services)
    : m_notifications(notifications), m_state(std::make_shared<State>(std::move(services), notifications)) {
    m_state->self = m_state;
}

TidewatchScheduler::~TidewatchScheduler() {
    for (const auto id : m_observers) m_notifications.removeObserver(id);
}

// Meant to be called once, as a second call would register each observer again. The observers are
// in place before the chains are computed.
void TidewatchScheduler::start() {
    m_state->didShowReminder = false;
    const std::weak_ptr<State> weak = m_state;
    const auto observe = [&](const char* name, void (State::*handler)(const platform::Notification&)) {
        m_observers.push_back(m_notifications.addObserver(name, [weak, handler](const platform::Notification& message) {
            if (const auto alive = weak.lock()) (alive.get()->*handler)(message);
        }));
    };
    observe(messages::kRescheduleCalibration, &State::onReminderReschedule);
    observe(messages::kRescheduleAutoCalibration, &State::onReservationReschedule);
    m_observers.push_back(m_notifications.addObserver(messages::kLoginScheduleNotify, [weak](const platform::Notification&) {
        if (const auto alive = weak.lock()) alive->notifyMainProgramIfOwed();
    }));
    m_observers.push_back(m_notifications.addObserver(messages::kKillSchedulerService, [weak](const platform::Notification&) {
        if (const auto alive = weak.lock()) alive->services.quit();
    }));
    m_state->readSchedule();
    m_state->rescheduleReminder();
    m_state->rescheduleReservation();
}

// Both chains treat a deadline that has passed differently: a missed reminder may still be shown,
// a missed reservation is only recorded.
void TidewatchScheduler::resetTimers() {
    m_state->rescheduleReminder();
    m_state->rescheduleReservation();
}

}  // namespace helpers::tidewatch
