#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "shell/hub/IMainWindowController.h"

namespace app::shell {

// A pop-up's completion that also tells its owner when the pop-up went away
// unanswered. The program's error presenter drops a completion uncalled when
// its pop-up is replaced or closed; once the last copy of a completion that
// was never called is gone, `unanswered` runs (on the thread that dropped it,
// the main thread for the presenter).
inline IMainWindowController::PopupCompletion completionTellingUnanswered(
    IMainWindowController::PopupCompletion answered, std::function<void()> unanswered) {
    struct Notice {
        std::function<void()> unanswered;
        bool wasAnswered = false;
        ~Notice() {
            if (!wasAnswered && unanswered) unanswered();
        }
    };
    auto notice = std::make_shared<Notice>();
    notice->unanswered = std::move(unanswered);
    return [answered = std::move(answered), notice](std::int32_t origin, std::int32_t flow) {
        notice->wasAnswered = true;
        if (answered) answered(origin, flow);
    };
}

}  // namespace app::shell
