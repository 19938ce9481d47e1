#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/panelink/DdcLibrary.h"

namespace platform::panelink {

// How long each kind of DDC/CI call may take (nominal, on the platform clock).
// A table write gets `tableWrite` plus `perTableFragment` for each 32-byte
// fragment the bus carries.
struct DdcTimeLimits {
    Clock::Duration detect = std::chrono::seconds(30);
    Clock::Duration open = std::chrono::seconds(5);
    Clock::Duration capabilities = std::chrono::seconds(15);
    Clock::Duration registerAccess = std::chrono::seconds(5);
    Clock::Duration tableRead = std::chrono::seconds(30);
    Clock::Duration tableWrite = std::chrono::seconds(10);
    Clock::Duration perTableFragment = std::chrono::milliseconds(200);
};

// A DDC/CI library behind a time limit. Every call runs on one thread of the
// link's own and the caller waits for it at most its limit; a call that runs
// out of time answers TimedOut and is left to finish on that thread. Until it
// has, the library is held and every further call answers TimedOut at once,
// so a monitor that hangs the bus costs one time limit, not one per call.
// Callers from several threads are served one after the other.
class DdcLink {
public:
    explicit DdcLink(std::shared_ptr<IDdcLibrary> library, DdcTimeLimits limits = {});
    ~DdcLink();
    DdcLink(const DdcLink&) = delete;
    DdcLink& operator=(const DdcLink&) = delete;

    DdcResult detect(std::vector<DdcDisplay>& displays);
    DdcResult open(int busNumber);
    void close();
    DdcResult capabilities(std::string& text);
    DdcResult readRegister(std::uint8_t code, VcpReading& reading);
    DdcResult writeRegister(std::uint8_t code, std::uint16_t value);
    DdcResult readTable(std::uint8_t code, std::vector<std::uint8_t>& bytes);
    DdcResult writeTable(std::uint8_t code, std::span<const std::uint8_t> bytes);

    // True while a call that ran out of time still holds the library.
    bool isHeld() const;

private:
    struct Shared;
    DdcResult run(Clock::Duration limit, std::function<DdcResult(IDdcLibrary&)> job);

    std::shared_ptr<Shared> m_shared;
    DdcTimeLimits m_limits;
};

// Bounded retries of a read: `read` runs up to `attempts` times while it ends
// with NoAnswer or Garbage, with `pause` (on the platform clock) between tries.
// Other outcomes, time-outs included, end the retries at once.
DdcResult retryRead(int attempts, Clock::Duration pause, const std::function<DdcResult()>& read);

}  // namespace platform::panelink
