#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Clock.h"

namespace platform::plist {

// An advisory lock on "<file>.lock" in the folder of `file`, shared with the
// helper programs: many readers or one writer. Released when destroyed.
class FileLock {
public:
    enum class Kind { Shared, Exclusive };

    // How long a lock is waited for, on the platform clock.
    static constexpr Clock::Duration kLongestWait = std::chrono::seconds(5);

    // Takes the lock, creating the lock file when needed (the folder must
    // exist), and waits for it at most `longestWait`. Nothing, with the
    // reason, when it cannot be had in time or the lock file cannot be opened.
    static std::optional<FileLock> acquire(const std::filesystem::path& file, Kind kind,
                                           Clock::Duration longestWait = kLongestWait, std::string* why = nullptr);

    static std::filesystem::path lockFileFor(const std::filesystem::path& file);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int descriptor) : m_descriptor(descriptor) {}
    int m_descriptor = -1;
};

}  // namespace platform::plist
