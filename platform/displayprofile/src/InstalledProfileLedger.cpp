/*
 * Keeps a JSON list of the file names the program copied into the ICC folder. Recording and
 * forgetting both read the whole list, change it in memory and write it back atomically. An
 * unreadable list is an error, not an empty one: both stop there and leave the file as it is.
 */
#include "InstalledProfileLedger.h"

#include <algorithm>
#include <system_error>

#include "DisplayAssignment.h"
#include "Json.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"
#include "platform/Paths.h"

namespace platform::displayprofile {
namespace {

constexpr std::uintmax_t kLargestLedger = 1U << 20;

std::filesystem::path ledgerFile() {
    return assignmentFolder() / "InstalledFiles.json";
}

bool writeInstalledFiles(const std::vector<std::string>& names, std::string* why) {
    return writeFileAtomically(ledgerFile(), Json{{"files", names}}.dump(2) + "\n", why);
}

}  // namespace

std::optional<std::vector<std::string>> readInstalledFiles(std::string* why) {
    std::error_code error;
    if (!std::filesystem::exists(ledgerFile(), error)) return std::vector<std::string>{};
    const auto text = readBoundedFile(ledgerFile(), kLargestLedger, why);
    if (!text) return std::nullopt;
    const Json ledger = Json::parse(text->begin(), text->end(), nullptr, false);
    // The return type is spelled out because std::nullopt alone would not give an optional.
    const auto unreadable = [&]() -> std::optional<std::vector<std::string>> {
        if (why) *why = ledgerFile().string() + " is no list of installed files";
        return std::nullopt;
    };
    if (ledger.is_discarded() || !ledger.is_object() || !ledger.contains("files") || !ledger["files"].is_array()) {
        return unreadable();
    }
    std::vector<std::string> names;
    for (const Json& name : ledger["files"]) {
        // Callers decide by these names what to delete, so a single one that safeFileName would
        // change voids the list.
        if (!name.is_string() || paths::safeFileName(name.get<std::string>()) != name.get<std::string>()) {
            return unreadable();
        }
        names.push_back(name);
    }
    return names;
}

bool recordInstalledFile(const std::string& name, std::string* why) {
    auto names = readInstalledFiles(why);
    if (!names) return false;
    // A name already listed succeeds without a write, which keeps the list free of duplicates.
    if (std::find(names->begin(), names->end(), name) != names->end()) return true;
    names->push_back(name);
    return writeInstalledFiles(*names, why);
}

bool forgetInstalledFile(const std::string& name, std::string* why) {
    auto names = readInstalledFiles(why);
    if (!names) return false;
    // The kept names shift forward and their new end is returned; if that is still end(), the name
    // was absent and no write is needed.
    const auto end = std::remove(names->begin(), names->end(), name);
    if (end == names->end()) return true;
    names->erase(end, names->end());
    return writeInstalledFiles(*names, why);
}

}  // namespace platform::displayprofile
