/*
 * Keeps one instance per name with a write lock on a file in a folder private to the user. A claim
 * stores the open descriptor in a map, and the lock lasts as long as that descriptor: until
 * release closes it or the process ends. Asking who holds a lock looks in the map first and then
 * queries the file without locking it.
 */
#include "helpers/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace helpers::instance_lock {
namespace {

// Guards s_held. A claim keeps it from the lookup to the insertion: two descriptors of one process
// conflict under this kind of lock, so a second thread would otherwise be told that another
// process holds it.
std::mutex s_mutex;
// Lock name -> the descriptor that holds it.
std::map<std::string, int> s_held;

std::string errorText(int number) { return std::system_category().message(number); }

// A folder that is this user's alone: a real folder (no link), owned by this
// user, with no access for the group or others.
bool isPrivateFolder(const std::filesystem::path& folder, std::string* why) {
    struct stat status {};
    // lstat looks at a link itself, not at its target, so a link to a good folder fails the
    // directory test below.
    if (::lstat(folder.c_str(), &status) != 0) {
        if (why) *why = folder.string() + ": " + errorText(errno);
        return false;
    }
    // The mask 077 covers the group's and others' bits: mode 0700 leaves 0, while 0750 leaves 050
    // and is refused.
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 077) != 0) {
        if (why) *why = folder.string() + " is not a folder of this user's alone";
        return false;
    }
    return true;
}

bool makePrivateFolder(const std::filesystem::path& folder, std::string* why) {
    // A folder that exists already is accepted here, then held to the same test as a new one.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (why) *why = "cannot make " + folder.string() + ": " + errorText(errno);
        return false;
    }
    return isPrivateFolder(folder, why);
}

// $XDG_RUNTIME_DIR when it is an absolute path to a folder of this user's alone.
std::filesystem::path runtimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        // No reason is asked for, because an unfit folder only leads to the fallback under the
        // temporary folder.
        if (isPrivateFolder(runtime, nullptr)) return runtime;
    }
    std::error_code error;
    const auto temporary = std::filesystem::temp_directory_path(error);
    if (error) return {};
    return temporary / ("lumivane-" + std::to_string(::getuid()));
}

// Lock names are bus names: letters, digits, ".", "_" and "-" only.
bool isSafeName(const std::string& name) {
    // Without "/" in the allowed characters and without a leading dot, a name cannot lead out of
    // the lock folder.
    if (name.empty() || name.front() == '.') return false;
    for (const char character : name) {
        const bool allowed = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
                             (character >= '0' && character <= '9') || character == '.' || character == '_' ||
                             character == '-';
        if (!allowed) return false;
    }
    return true;
}

std::optional<std::filesystem::path> lockFile(const std::string& name, std::string* why) {
    if (!isSafeName(name)) {
        if (why) *why = "\"" + name + "\" is no lock name";
        return std::nullopt;
    }
    const auto folder = lockFolder(why);
    if (!folder) return std::nullopt;
    return *folder / (name + ".lock");
}

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // Length 0 means up to the end of the file however far it grows, so writing the process id
    // does not matter to the lock.
    lock.l_len = 0;
    // Open-file-description locks require a process id of 0 on the way in.
    lock.l_pid = 0;
    return lock;
}

}  // namespace

std::optional<std::filesystem::path> lockFolder(std::string* why) {
    const auto runtime = runtimeFolder();
    if (runtime.empty()) {
        if (why) *why = "no temporary folder for the lock";
        return std::nullopt;
    }
    // mkdir makes one level at a time, so the outer folder has to come first.
    if (!makePrivateFolder(runtime, why)) return std::nullopt;
    const auto folder = runtime / "lumivane";
    if (!makePrivateFolder(folder, why)) return std::nullopt;
    return folder;
}

Claim claim(const std::string& name, std::string* why) {
    const std::lock_guard guard(s_mutex);
    if (s_held.count(name) != 0) return Claim::Held;
    const auto path = lockFile(name, why);
    if (!path) return Claim::Unavailable;
    const int descriptor = ::open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        if (why) *why = "cannot open " + path->string() + ": " + errorText(errno);
        return Claim::Unavailable;
    }
    struct flock lock = wholeFile(F_WRLCK);
    // The lock belongs to the open file description, not to the process. Closing another
    // descriptor of the same file, as isHeld does, therefore does not drop it, as it would with an
    // ordinary fcntl lock.
    if (::fcntl(descriptor, F_OFD_SETLK, &lock) != 0) {
        // Saved before close, which may change errno.
        const int number = errno;
        ::close(descriptor);
        if (number == EAGAIN || number == EACCES) return Claim::HeldByAnother;
        if (why) *why = "cannot lock " + path->string() + ": " + errorText(number);
        return Claim::Unavailable;
    }
    // The holder's process id, for whoever looks at the file.
    const std::string holder = std::to_string(::getpid()) + "\n";
    // A note that could not be written leaves the lock held all the same.
    [[maybe_unused]] const bool noted = ::ftruncate(descriptor, 0) == 0 &&
                                        ::pwrite(descriptor, holder.data(), holder.size(), 0) > 0;
    s_held[name] = descriptor;
    return Claim::Held;
}

bool release(const std::string& name) {
    const std::lock_guard guard(s_mutex);
    const auto held = s_held.find(name);
    if (held == s_held.end()) return false;
    ::close(held->second);
    // The file itself stays. Were it removed, one process could hold the old file and another a
    // new one of the same name.
    s_held.erase(held);
    return true;
}

bool isHeld(const std::string& name) {
    {
        const std::lock_guard guard(s_mutex);
        if (s_held.count(name) != 0) return true;
    }
    const auto path = lockFile(name, nullptr);
    if (!path) return false;
    // Opened without O_CREAT: a missing file means that nobody holds the lock. The folders may
    // still have been made by lockFile.
    const int descriptor = ::open(path->c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) return false;
    struct flock lock = wholeFile(F_WRLCK);
    const bool asked = ::fcntl(descriptor, F_OFD_GETLK, &lock) == 0;
    ::close(descriptor);
    // The kernel sets F_UNLCK when the lock could be had, and otherwise describes the one in the
    // way. A file left by an ended process thus counts as free.
    return asked && lock.l_type != F_UNLCK;
}

}  // namespace helpers::instance_lock
