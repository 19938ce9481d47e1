/*
 * Reads a record file as text up to a size limit, moves aside one that cannot be read, and
 * recognises a text without records by its characters alone.
 */
#include "RecordFileText.h"

#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"
#include "platform/Logger.h"

namespace app::records {
namespace {

// At most 14 records of about 1.5 kB each; anything far larger is not a record file.
constexpr std::uintmax_t kLargestRecordFileBytes = 1024 * 1024;

constexpr std::string_view kBlanks = " \t\r\n\v\f";

}  // namespace

std::optional<std::string> readRecordFileText(const std::filesystem::path& file, std::string* why) {
    std::string reason;
    auto text = platform::readBoundedFile(file, kLargestRecordFileBytes, &reason);
    // Copied on success too, so an older text in the caller's string does not survive.
    if (why) *why = reason;
    return text;
}

bool moveUnreadableRecordFileAside(const std::filesystem::path& file) {
    std::string error;
    if (!platform::moveUnreadableFileAside(file, &error)) {
        LV_LOG("Cannot move the unreadable record file %s aside: %s", file.c_str(), error.c_str());
        return false;
    }
    LV_LOG("Unreadable record file kept as %s.unreadable", file.c_str());
    return true;
}

// Without a JSON parser, " [ ]\n" counts as empty, while "[{}]" does not, because "{" stands where
// "]" must be, and "[] x" does not, because text follows.
bool isEmptyRecordText(const std::string& text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return true;
    if (text[first] != '[') return false;
    const auto second = text.find_first_not_of(kBlanks, first + 1);
    if (second == std::string::npos || text[second] != ']') return false;
    return text.find_first_not_of(kBlanks, second + 1) == std::string::npos;
}

}  // namespace app::records
