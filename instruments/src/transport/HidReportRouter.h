#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/devices/HidTransport.h"

// One reader thread per open HID device. Each input report goes either to the
// listener, while one is set (button reports), or to the queue a command's
// exchange waits on (replies).
namespace metrova::transport {

class HidReportRouter {
public:
    using Report = std::vector<std::uint8_t>;
    using Listener = std::function<void(const Report&)>;

    HidReportRouter(std::unique_ptr<HidTransport> transport, std::size_t reportSize);
    ~HidReportRouter();  // stops the reader thread, then closes the device
    HidReportRouter(const HidReportRouter&) = delete;
    HidReportRouter& operator=(const HidReportRouter&) = delete;

    bool start(std::string* error = nullptr);

    bool write(std::span<const std::uint8_t> report);

    // Drops the replies that nobody took.
    void discardQueued();

    // The oldest queued report, waiting until `deadline` at most.
    std::optional<Report> waitForReport(platform::Clock::TimePoint deadline);

    // Reports go to `listener` on the reader thread while it is set; an empty one queues them again.
    void setListener(Listener listener);

    // False once the device failed (unplugged).
    bool isAlive() const;

private:
    void readLoop(std::stop_token stop);
    void route(Report report);

    std::unique_ptr<HidTransport> m_transport;
    std::size_t m_reportSize;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Report> m_queue;
    Listener m_listener;
    bool m_isAlive = true;
    std::jthread m_readerThread;
};

}  // namespace metrova::transport
