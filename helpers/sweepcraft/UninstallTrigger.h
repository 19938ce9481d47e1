#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/qt/DelayTimer.h"

namespace helpers::sweepcraft {

// What the clean-up does to the world, handed in so that tests can stand in for it.
struct UninstallServices {
    std::function<bool()> isMainProgramPresent;
    std::function<bool()> readDeletedFlag;
    std::function<void(bool deleted)> writeDeletedFlag;
    std::function<bool()> confirm;      // the user's consent
    std::function<bool()> removeFiles;  // true when everything listed is gone
    std::function<void()> quit;
    std::shared_ptr<platform::qt::DelayTimer> timer;
};

// Changes are gathered into batches this long, counted from a batch's first change.
inline constexpr std::chrono::seconds kBatchLatency{2};
// The wait after a batch before the main program's presence is tested: an
// upgrade that replaces it has put the new one in place by then.
inline constexpr std::chrono::seconds kSettleWait{1};

// Decides, batch by batch, whether the main program has been moved to the
// Trash; then asks the user and cleans up once, and quits.
class UninstallTrigger {
public:
    explicit UninstallTrigger(UninstallServices services);
    UninstallTrigger(const UninstallTrigger&) = delete;
    UninstallTrigger& operator=(const UninstallTrigger&) = delete;

    // Resets the deleted flag, as every start does.
    void start();

    // One change in a watched folder.
    void onChange(bool hasTrashArrival);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace helpers::sweepcraft
