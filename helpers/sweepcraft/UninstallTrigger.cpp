/*
 * Turns a stream of folder changes into at most one clean-up. The first change opens a batch and
 * starts a timer; when the batch closes with a Trash arrival in it, a second wait leads to the
 * presence check, the question and the removal. The timer callbacks hold weak pointers to the
 * shared state, so one that fires after the trigger is gone does nothing.
 */
#include "UninstallTrigger.h"

#include <utility>

#include "platform/Logger.h"

namespace helpers::sweepcraft {

struct UninstallTrigger::State {
    UninstallServices services;
    bool isBatchOpen = false;
    bool batchHasTrashArrival = false;
    bool hasActed = false;

    void closeBatch(const std::weak_ptr<State>& self) {
        isBatchOpen = false;
        if (!batchHasTrashArrival || hasActed) return;
        services.timer->start(kSettleWait, [self] {
            if (const auto alive = self.lock()) alive->actIfMainProgramWasTrashed();
        });
    }

    void actIfMainProgramWasTrashed() {
        if (hasActed || services.isMainProgramPresent() || services.readDeletedFlag()) return;
        // Set before the question, so that changes reported while the user is being asked cannot
        // start a second round.
        hasActed = true;
        services.writeDeletedFlag(true);
        if (!services.confirm()) {
            LV_LOG("the clean-up was refused");
            services.writeDeletedFlag(false);
        } else {
            const bool removed = services.removeFiles();
            if (!removed) LV_LOG("the clean-up left files behind");
            services.writeDeletedFlag(removed);
        }
        services.quit();
    }
};

UninstallTrigger::UninstallTrigger(UninstallServices services)
    : m_state(std::make_shared<State>(State{std::move(services)})) {}

void UninstallTrigger::start() {
    m_state->services.writeDeletedFlag(false);
}

void UninstallTrigger::onChange(bool hasTrashArrival) {
    State& state = *m_state;
    if (state.hasActed) return;
    if (!state.isBatchOpen) {
        state.isBatchOpen = true;
        state.batchHasTrashArrival = false;
        const std::weak_ptr<State> self = m_state;
        state.services.timer->start(kBatchLatency, [self] {
            if (const auto alive = self.lock()) alive->closeBatch(self);
        });
    }
    // Arrivals stick: false, true, false within one batch still counts as an arrival.
    state.batchHasTrashArrival = state.batchHasTrashArrival || hasTrashArrival;
}

}  // namespace helpers::sweepcraft
