/*
 * Runs calls to the DDC/CI library on a thread of its own, so that a call that hangs costs the
 * caller only a time limit. Each DdcLink method wraps its library call in a job, and run() hands
 * it over and waits for the result. Jobs own the data they use through shared pointers, because
 * they may still be running after run() has returned. While such an overdue job occupies the
 * thread, further calls are turned away. retryRead() is a separate helper that repeats reads.
 */
#include "platform/panelink/DdcLink.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/Logger.h"

namespace platform::panelink {

namespace {

constexpr std::size_t kTableFragmentBytes = 32;

}  // namespace

// What the caller and the link's thread share; the thread keeps it alive, so
// a call left running past its limit never touches a destroyed link.
struct DdcLink::Shared {
    std::shared_ptr<IDdcLibrary> library;
    std::thread thread;
    bool threadStarted = false;

    std::mutex callMutex;  // one caller at a time
    mutable std::mutex mutex;
    std::condition_variable wake;      // a job arrived, or the link ends
    std::condition_variable finished;  // a job ended
    std::function<DdcResult(IDdcLibrary&)> job;
    bool hasJob = false;
    bool running = false;
    bool ending = false;
    // Number of the newest job handed over; run() compares it with lastFinished to recognise the
    // end of its own job.
    std::uint64_t lastJob = 0;
    std::uint64_t lastFinished = 0;
    DdcResult result = DdcResult::Failed;

    void serve() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return hasJob || ending; });
            // A waiting job takes precedence over ending, so a job already handed over is still
            // run before the thread leaves.
            if (!hasJob) return;
            auto current = std::move(job);
            job = nullptr;
            hasJob = false;
            running = true;
            const std::uint64_t number = lastJob;
            // The library call runs without the lock; otherwise isHeld() and a caller whose limit
            // has passed would block until it ended.
            lock.unlock();
            const DdcResult answer = current(*library);
            current = nullptr;  // what the job holds goes before the lock is taken again
            lock.lock();
            running = false;
            result = answer;
            lastFinished = number;
            finished.notify_all();
        }
    }
};

DdcLink::DdcLink(std::shared_ptr<IDdcLibrary> library, DdcTimeLimits limits)
    : m_shared(std::make_shared<Shared>()), m_limits(limits) {
    m_shared->library = std::move(library);
    if (!m_shared->library) return;
    try {
        // The thread holds its own reference to the shared state, so the library object and the
        // mutexes outlive the DdcLink if the thread is detached.
        m_shared->thread = std::thread([shared = m_shared] { shared->serve(); });
        m_shared->threadStarted = true;
    } catch (const std::system_error& error) {
        log::write(log::Level::Error, std::string("DDC/CI: no thread for the monitor link: ") + error.what());
    }
}

DdcLink::~DdcLink() {
    if (!m_shared->threadStarted) return;
    bool held = false;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->ending = true;
        held = m_shared->running || m_shared->hasJob;
    }
    m_shared->wake.notify_all();
    // A call that ran out of time gets one more short limit to end; a thread
    // still inside it then cannot be waited for and ends on its own.
    if (held) {
        std::unique_lock lock(m_shared->mutex);
        held = !m_shared->finished.wait_for(lock, Clock::scaled(m_limits.open),
                                            [&] { return !m_shared->running && !m_shared->hasJob; });
    }
    if (held) {
        // The thread finishes by itself: ending is already set, so serve() returns once the stuck
        // call comes back.
        m_shared->thread.detach();
    } else {
        m_shared->thread.join();
    }
}

bool DdcLink::isHeld() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->running || m_shared->hasJob;
}

// Hands one job to the thread and waits for at most the scaled limit. A job may outlive this call,
// so it must not refer to the caller's variables or buffers. Returns Failed if the thread could
// not be started.
DdcResult DdcLink::run(Clock::Duration limit, std::function<DdcResult(IDdcLibrary&)> job) {
    if (!m_shared->threadStarted) return DdcResult::Failed;
    std::lock_guard call(m_shared->callMutex);
    std::unique_lock lock(m_shared->mutex);
    // An earlier job that overran its limit still occupies the thread. Returning at once avoids
    // waiting behind it and keeps its late result from being mistaken for this one's.
    if (m_shared->running || m_shared->hasJob) return DdcResult::TimedOut;
    m_shared->job = std::move(job);
    m_shared->hasJob = true;
    const std::uint64_t number = ++m_shared->lastJob;
    m_shared->wake.notify_one();
    const bool ended = m_shared->finished.wait_for(lock, Clock::scaled(limit),
                                                   [&] { return m_shared->lastFinished == number; });
    if (!ended) {
        log::write(log::Level::Warning, "DDC/CI: a call to the monitor did not end within its time limit");
        return DdcResult::TimedOut;
    }
    return m_shared->result;
}

DdcResult DdcLink::detect(std::vector<DdcDisplay>& displays) {
    // The job writes into this shared vector and the caller's is assigned only after Ok, so a late
    // finish cannot touch it. The other reading methods work the same way.
    auto found = std::make_shared<std::vector<DdcDisplay>>();
    const DdcResult result =
        run(m_limits.detect, [found](IDdcLibrary& library) { return library.detect(*found); });
    if (result == DdcResult::Ok) displays = std::move(*found);
    return result;
}

DdcResult DdcLink::open(int busNumber) {
    return run(m_limits.open, [busNumber](IDdcLibrary& library) { return library.open(busNumber); });
}

void DdcLink::close() {
    // Closing also goes through the thread, so library calls do not overlap. A timeout here is not
    // reported.
    run(m_limits.open, [](IDdcLibrary& library) {
        library.close();
        return DdcResult::Ok;
    });
}

DdcResult DdcLink::capabilities(std::string& text) {
    auto answer = std::make_shared<std::string>();
    const DdcResult result =
        run(m_limits.capabilities, [answer](IDdcLibrary& library) { return library.capabilities(*answer); });
    if (result == DdcResult::Ok) text = std::move(*answer);
    return result;
}

DdcResult DdcLink::readRegister(std::uint8_t code, VcpReading& reading) {
    auto answer = std::make_shared<VcpReading>();
    const DdcResult result = run(m_limits.registerAccess, [code, answer](IDdcLibrary& library) {
        return library.readRegister(code, *answer);
    });
    if (result == DdcResult::Ok) reading = *answer;
    return result;
}

DdcResult DdcLink::writeRegister(std::uint8_t code, std::uint16_t value) {
    return run(m_limits.registerAccess,
               [code, value](IDdcLibrary& library) { return library.writeRegister(code, value); });
}

DdcResult DdcLink::readTable(std::uint8_t code, std::vector<std::uint8_t>& bytes) {
    auto answer = std::make_shared<std::vector<std::uint8_t>>();
    const DdcResult result =
        run(m_limits.tableRead, [code, answer](IDdcLibrary& library) { return library.readTable(code, *answer); });
    if (result == DdcResult::Ok) bytes = std::move(*answer);
    return result;
}

DdcResult DdcLink::writeTable(std::uint8_t code, std::span<const std::uint8_t> bytes) {
    // The job keeps its own copy: it may outlive the caller's buffer.
    auto copy = std::make_shared<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    // Rounds up to whole fragments to extend the limit with the size: 32 bytes count as 1, 33 as
    // 2, and an empty table as 0.
    const auto fragments = static_cast<Clock::Duration::rep>((bytes.size() + kTableFragmentBytes - 1) /
                                                             kTableFragmentBytes);
    const Clock::Duration limit = m_limits.tableWrite + m_limits.perTableFragment * fragments;
    return run(limit, [code, copy](IDdcLibrary& library) { return library.writeTable(code, *copy); });
}

// Repeats a read only after NoAnswer or Garbage, which may pass; any other result is final.
// TimedOut is among those, since the link may still be held by the overdue call. The pause falls
// between attempts, so 3 attempts pause at most twice. With attempts of zero or less, nothing is
// read and the result is Failed.
DdcResult retryRead(int attempts, Clock::Duration pause, const std::function<DdcResult()>& read) {
    DdcResult result = DdcResult::Failed;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0) Clock::sleepFor(pause);
        result = read();
        if (result != DdcResult::NoAnswer && result != DdcResult::Garbage) break;
    }
    return result;
}

}  // namespace platform::panelink
