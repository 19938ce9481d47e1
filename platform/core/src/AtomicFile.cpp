/*
 * Replaces a file in one step: the content goes to a temporary file beside the target, is flushed
 * to disk and then renamed over it. Readers see the old content or the new, and a failure before
 * the rename leaves the target as it was.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool writeAll(int descriptor, const unsigned char* data, size_t size) {
    while (size > 0) {
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the next turn offers the
        // remaining 6. An interrupted call is simply repeated.
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::span<const unsigned char> content,
                         std::string* error) {
    std::error_code folderError;
    // A bare file name has an empty parent path, and there is no folder to create for it.
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), folderError);
        if (folderError) {
            if (error) *error = "cannot create " + target.parent_path().string() + ": " + folderError.message();
            return false;
        }
    }
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkstemp overwrites the X's in this string, which then holds the real name.
    std::string temporary = target.string() + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return fail(error, "cannot create a temporary file beside " + target.string());
    (void)::fchmod(descriptor, 0644);
    // The flush comes before the rename, so that a crash does not leave the target's name on data
    // that never reached the disk.
    const bool written = writeAll(descriptor, content.data(), content.size()) && ::fsync(descriptor) == 0;
    // close and unlink may change errno, which fail() turns into the message.
    const int savedErrno = errno;
    ::close(descriptor);
    if (!written) {
        ::unlink(temporary.c_str());
        errno = savedErrno;
        return fail(error, "cannot write " + target.string());
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temporary.c_str());
        errno = renameErrno;
        return fail(error, "cannot replace " + target.string());
    }
    return true;
}

bool writeFileAtomically(const std::filesystem::path& target, std::string_view content, std::string* error) {
    return writeFileAtomically(
        target, std::span(reinterpret_cast<const unsigned char*>(content.data()), content.size()), error);
}

bool moveUnreadableFileAside(const std::filesystem::path& file, std::string* error) {
    std::filesystem::path aside = file;
    // Appends to the whole name, so "a.plist" becomes "a.plist.unreadable"; an earlier file of
    // that name is replaced.
    aside += ".unreadable";
    std::error_code code;
    std::filesystem::rename(file, aside, code);
    if (code) {
        if (error) *error = code.message();
        return false;
    }
    return true;
}

}  // namespace platform
