/*
 * Puts a temporary profile on a display and later brings back what was there. Installing validates
 * the file, loads the display's record, copies the profile into the ICC folder, saves the record
 * and then calls the X11 and colord publishers, which share that record and a callback to save it.
 * Restoring lets both publishers undo first, and deletes the copies and the record only when
 * neither has anything left. The ledger of installed files decides which copies may be overwritten
 * or removed.
 */
#include "platform/displayprofile/DisplayProfile.h"

#include <system_error>

#include "DisplayAssignment.h"
#include "InstalledProfileLedger.h"
#include "NameLists.h"
#include "Publishers.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"
#include "platform/Logger.h"
#include "platform/Paths.h"

namespace platform::displayprofile {
namespace {

std::string outcomeText(const char* publisher, const PublisherOutcome& outcome) {
    return std::string(publisher) + (outcome.reached ? ": reached (" : ": not reached (") + outcome.detail + ")";
}

// The header fields every ICC profile has: its size and the "acsp" signature.
bool isIccProfile(const std::string& bytes) {
    // The length test comes first, so that the reads at bytes 36 to 39 and 0 to 3 stay inside the
    // data.
    if (bytes.size() < 132 || bytes.compare(36, 4, "acsp") != 0) return false;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    // The size is stored big-endian: bytes 00 00 02 0C declare 524, and a file of any other length
    // is refused.
    const std::uint32_t declared = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    return declared == bytes.size();
}

bool isInstalledForAnotherDisplay(const std::string& name, std::uint32_t display) {
    for (const std::uint32_t other : recordedDisplays()) {
        // The display's own record still exists during its undo and must not count.
        if (other == display) continue;
        const auto loaded = loadAssignment(other);
        // An unreadable record may name the file: keep it.
        if (!loaded.assignment || contains(loaded.assignment->installedFiles, name)) return true;
    }
    return false;
}

// Removes the copies this display's installation made, unless another display still uses them.
bool removeInstalledCopies(const DisplayAssignment& record, std::string* why) {
    const auto installed = readInstalledFiles(why);
    if (!installed) return false;
    for (const std::string& name : record.installedFiles) {
        // A name not in the ledger, or still needed elsewhere, is skipped without being an error.
        if (!contains(*installed, name) || isInstalledForAnotherDisplay(name, record.display)) continue;
        std::error_code error;
        std::filesystem::remove(iccFolder() / name, error);
        if (error) {
            if (why) *why = "cannot remove " + (iccFolder() / name).string() + ": " + error.message();
            return false;
        }
        // The file goes before its ledger entry: if forgetting fails, a later undo finds no file,
        // which remove accepts, and tries the entry again.
        if (!forgetInstalledFile(name, why)) return false;
    }
    return true;
}

// Copies the profile into the ICC folder; the copy's path, or nothing with the reason.
std::optional<std::filesystem::path> copyIntoIccFolder(const std::string& name, const std::string& bytes,
                                                       std::string* why) {
    const auto installed = readInstalledFiles(why);
    if (!installed) return std::nullopt;
    const auto target = iccFolder() / name;
    std::error_code error;
    // A file of the same name that the ledger lacks is treated as someone else's; one it lists is
    // overwritten.
    if (std::filesystem::exists(target, error) && !contains(*installed, name)) {
        if (why) *why = target.string() + " was not installed by this program; it is left as it is";
        return std::nullopt;
    }
    // Noted before the copy exists, so that no copy of ours is ever unaccounted for.
    if (!recordInstalledFile(name, why) || !writeFileAtomically(target, bytes, why)) return std::nullopt;
    return target;
}

}  // namespace

std::string InstallResult::describe() const {
    if (!error.empty()) return "not installed: " + error;
    return "copied to " + installedFile.string() + "; " + outcomeText("X11", x11) + "; " +
           outcomeText("colord", colord);
}

std::string RestoreResult::describe() const {
    if (!hadInstallation) return "no temporary profile to undo";
    std::string text = outcomeText("X11", x11) + "; " + outcomeText("colord", colord);
    return error.empty() ? text : error + "; " + text;
}

std::filesystem::path iccFolder() {
    return paths::lumivaneData().parent_path() / "icc";
}

std::vector<std::string> installedProfileFiles() {
    return readInstalledFiles(nullptr).value_or(std::vector<std::string>{});
}

std::vector<std::uint32_t> displaysWithTemporaryProfile() {
    return recordedDisplays();
}

InstallResult installTemporaryProfile(const DisplayTarget& display, const std::filesystem::path& profile) {
    InstallResult result;
    // Each way out of the function passes through here, so failures are logged too.
    const auto finish = [&]() {
        log::write(result.succeeded() ? log::Level::Info : log::Level::Warning,
                   "Display profile " + profile.string() + " for display " + std::to_string(display.index) + ": " +
                       result.describe());
        return result;
    };
    std::string why;
    const auto bytes = readBoundedFile(profile, kLargestProfileBytes, &why);
    const std::string name = profile.filename().string();
    if (!bytes || !isIccProfile(*bytes) || paths::safeFileName(name) != name) {
        result.error = bytes ? profile.string() + " is no ICC profile" : why;
        return finish();
    }
    // Loaded before anything is changed: an unreadable record may hold the only note of the
    // earlier state, so it stops the installation instead of being replaced.
    const auto loaded = loadAssignment(display.index);
    if (!loaded.error.empty()) {
        result.error = loaded.error;
        return finish();
    }
    const auto copy = copyIntoIccFolder(name, *bytes, &why);
    if (!copy) {
        result.error = why;
        return finish();
    }
    result.installedFile = *copy;

    // An existing record is extended, so the state noted before the first temporary profile
    // survives a second installation.
    DisplayAssignment record = loaded.assignment.value_or(DisplayAssignment{display.index, display.outputName, {}, {}, {}});
    if (!contains(record.installedFiles, name)) record.installedFiles.push_back(name);
    // Captures the record by reference, so that each save writes what the publishers have added to
    // it by then.
    const SaveRecord save = [&record](std::string* reason) { return saveAssignment(record, reason); };
    // Saved before publishing, so an undo can find the copy even if the program stops midway.
    if (!save(&why)) {
        result.error = "cannot record the installation: " + why;
        return finish();
    }
    const std::span<const std::uint8_t> content(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    result.x11 = publishOnX11(display, content, record, save);
    result.colord = publishOnColord(display, *copy, content, record, save);
    return finish();
}

RestoreResult restoreDisplayProfile(std::uint32_t displayIndex) {
    RestoreResult result;
    const auto loaded = loadAssignment(displayIndex);
    result.hadInstallation = loaded.assignment.has_value() || !loaded.error.empty();
    if (!loaded.error.empty()) result.error = loaded.error;
    if (!loaded.assignment) return result;

    DisplayAssignment record = *loaded.assignment;
    result.x11 = record.x11Previous ? restoreOnX11(record) : PublisherOutcome{false, "had not taken the profile"};
    result.colord = record.colord ? restoreOnColord(record) : PublisherOutcome{false, "had not taken the profile"};
    // A publisher without noted state has nothing to undo and counts as done, though its outcome
    // says not reached.
    const bool x11Done = !record.x11Previous || result.x11.reached;
    const bool colordDone = !record.colord || result.colord.reached;
    std::string why;
    if (x11Done && colordDone) {
        // The record goes last: if a copy cannot be removed, it stays and the restore can be
        // repeated.
        if (!removeInstalledCopies(record, &why) || !removeAssignment(displayIndex, &why)) result.error = why;
    } else {
        result.error = "the display's previous profile is not back everywhere";
        // What is back needs no second undo.
        if (x11Done) record.x11Previous.reset();
        // With X11 back and colord not, the saved record keeps only its colord entry, and the next
        // restore leaves X11 alone.
        if (colordDone) record.colord.reset();
        if (!saveAssignment(record, &why)) result.error += "; cannot update the record: " + why;
    }
    log::write(result.succeeded() ? log::Level::Info : log::Level::Warning,
               "Display profile of display " + std::to_string(displayIndex) + ": " + result.describe());
    return result;
}

}  // namespace platform::displayprofile
