/*
 * Implements the lock with flock on a separate lock file, polling without blocking until the lock
 * is had or the wait is used up. The lock belongs to the open descriptor, so two acquires within
 * one process exclude each other just as two processes do. Moving a FileLock moves the descriptor,
 * and -1 marks an object that holds none.
 */
#include "platform/plist/FileLock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Failure.h"

namespace platform::plist {
namespace {

// The pause between two tries; the waits add up to the longest wait.
constexpr Clock::Duration kRetryPause = std::chrono::milliseconds(10);

// 1 locked, 0 held by another, -1 failed (errno tells).
int tryLock(int descriptor, int operation) {
    for (;;) {
        // LOCK_NB keeps flock from blocking, which would ignore the longest wait.
        if (::flock(descriptor, operation | LOCK_NB) == 0) return 1;
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? 0 : -1;
    }
}

}  // namespace

std::filesystem::path FileLock::lockFileFor(const std::filesystem::path& file) {
    return std::filesystem::path(file.string() + ".lock");
}

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& file, Kind kind, Clock::Duration longestWait,
                                          std::string* why) {
    const auto lockFile = lockFileFor(file);
    // O_CLOEXEC matters for the lock itself: a started program that inherited the descriptor would
    // keep the lock held after this object is gone.
    const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        fail(why, "cannot open " + lockFile.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // From here on the object owns the descriptor, so each failing return below closes it.
    FileLock lock(descriptor);
    const int operation = kind == Kind::Shared ? LOCK_SH : LOCK_EX;
    Clock::Duration waited = Clock::Duration::zero();
    for (;;) {
        const int result = tryLock(descriptor, operation);
        if (result == 1) return lock;
        if (result < 0) {
            fail(why, "cannot lock " + lockFile.string() + ": " + std::strerror(errno));
            return std::nullopt;
        }
        // Tested after a try, so a wait of zero still tries once. With 25 ms the tries come after
        // 0, 10, 20 and 30 ms of pauses.
        if (waited >= longestWait) break;
        Clock::sleepFor(kRetryPause);
        waited += kRetryPause;
    }
    fail(why, lockFile.string() + " stayed locked by another program for " +
                  std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(longestWait).count()) + " ms");
    return std::nullopt;
}

FileLock::FileLock(FileLock&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (m_descriptor >= 0) ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    // Closing the descriptor releases the lock.
    if (m_descriptor >= 0) ::close(m_descriptor);
}

}  // namespace platform::plist
