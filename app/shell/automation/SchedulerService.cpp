/*
 * Starts, stops and restarts the scheduler helper through its login item and a kill message. A
 * restart removes the service, polls until it has ended, launches it again and then runs the
 * waiting callbacks. The alive flag guards the poll timer against a destroyed service object.
 */
#include "shell/automation/SchedulerService.h"

#include <string>

#include "helpers/LoginItems.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "platform/Logger.h"

namespace app::automation {

SchedulerService::Ports SchedulerService::tidewatch(
    std::function<void(const platform::Notification&)> postDistributed) {
    Ports ports;
    ports.isRunning = [] { return helpers::isProgramRunning(helpers::programs::kTidewatch); };
    ports.enableLoginItem = [] {
        std::string why;
        const bool enabled = helpers::login_items::enable(helpers::programs::kTidewatch, &why);
        if (!enabled) LV_LOG("the scheduler's login item is not on: %s", why.c_str());
        return enabled;
    };
    ports.disableLoginItem = [] {
        std::string why;
        const bool disabled = helpers::login_items::disable(helpers::programs::kTidewatch, &why);
        if (!disabled) LV_LOG("the scheduler's login item is not off: %s", why.c_str());
        return disabled;
    };
    ports.postDistributed = std::move(postDistributed);
    return ports;
}

SchedulerService::SchedulerService(Ports ports, std::shared_ptr<platform::qt::DelayTimer> timer)
    : m_ports(std::move(ports)), m_timer(std::move(timer)) {}

SchedulerService::~SchedulerService() { *m_alive = false; }

bool SchedulerService::checkIfSchedulerServiceIsRunning() const { return m_ports.isRunning && m_ports.isRunning(); }

void SchedulerService::launchSchedulerService() {
    if (checkIfSchedulerServiceIsRunning()) return;
    const bool enabled = m_ports.enableLoginItem && m_ports.enableLoginItem();
    LV_LOG("scheduler login item enabled: %d", enabled ? 1 : 0);
}

void SchedulerService::removeSchedulerService() {
    const bool disabled = m_ports.disableLoginItem && m_ports.disableLoginItem();
    LV_LOG("scheduler login item disabled: %d", disabled ? 1 : 0);
    // Posted even if the login item could not be disabled, so a running scheduler is still told to
    // end.
    if (m_ports.postDistributed) m_ports.postDistributed({helpers::messages::kKillSchedulerService, {}, {}});
}

void SchedulerService::launchSechedulerServiceIfKilled(std::function<void()> finished) {
    if (finished) m_finished.push_back(std::move(finished));
    // A call during a restart only adds its callback: one removal and one launch serve all the
    // callers.
    if (isRestarting()) return;
    removeSchedulerService();
    m_isRestarting = true;
    m_pollsLeft = kEndPolls;
    pollForEnd();
}

void SchedulerService::pollForEnd() {
    // Without a timer there is no waiting: the restart finishes after this one look.
    if (!checkIfSchedulerServiceIsRunning() || !m_timer) {
        finishRestart();
        return;
    }
    // Were kEndPolls 3, the count would go to 2, 1 and 0 with a wait each, and the fourth look
    // would give up at -1.
    if (--m_pollsLeft < 0) {
        finishRestart();
        return;
    }
    m_timer->start(kEndPollInterval, [this, alive = std::weak_ptr<bool>(m_alive)] {
        const auto living = alive.lock();
        if (living && *living) pollForEnd();
    });
}

void SchedulerService::finishRestart() {
    m_isRestarting = false;
    m_pollsLeft = 0;
    if (checkIfSchedulerServiceIsRunning()) {
        LV_LOG("the scheduler still runs after %d s: it is not started again", kEndPolls);
    } else {
        launchSchedulerService();
    }
    // The list is emptied before the calls because a callback may request another restart, which
    // appends to m_finished and would invalidate a loop over it.
    auto finished = std::move(m_finished);
    m_finished.clear();
    for (auto& call : finished) call();
}

}  // namespace app::automation
