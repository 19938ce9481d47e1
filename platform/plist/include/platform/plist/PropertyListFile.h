#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/Clock.h"
#include "platform/Value.h"
#include "platform/plist/FileLock.h"

namespace platform::plist {

// What a read found.
struct PropertyListRead {
    enum class Status {
        Read,         // a dictionary (possibly empty)
        Missing,      // no file
        Invalid,      // unreadable, too large, no XML property list, or no dictionary at the root
        NotLocked     // the lock was not had in time (or not at all); nothing was read
    };
    Status status = Status::Missing;
    UserInfo dictionary;  // entries of kinds the programs do not use (data) are left out
    std::string error;    // why, for Invalid and NotLocked

    bool isRead() const { return status == Status::Read; }
};

struct PropertyListWrite {
    bool written = false;
    bool notLocked = false;  // the lock was not had: nothing was read or written
    std::string error;
};

// An XML property list with a dictionary at its root, shared between processes.
// Reads take the shared lock, every read-modify-write the exclusive one, and the
// file is replaced atomically, so concurrent writers lose no keys and a crash
// never leaves half a file.
class PropertyListFile {
public:
    explicit PropertyListFile(std::filesystem::path file, Clock::Duration longestLockWait = FileLock::kLongestWait);

    const std::filesystem::path& path() const { return m_file; }

    PropertyListRead read() const;

    // Under the exclusive lock: reads the file as it is now, hands what was read
    // and its dictionary (empty unless read) to `edit`, and writes the result.
    // Keys that `edit` leaves unchanged keep their stored form, including values
    // the dictionary does not carry. The folder is made (mode 0700) when missing.
    // Nothing is written when the lock is not had in time or `edit` answers false.
    PropertyListWrite update(const std::function<bool(const PropertyListRead& current, UserInfo& dictionary)>& edit);

private:
    std::filesystem::path m_file;
    Clock::Duration m_longestLockWait;
};

}  // namespace platform::plist
