/*
 * Keeps one JSON record per display of what a temporary installation changed, and loads, saves,
 * deletes and lists these records. The bytes of an earlier X11 profile lie in a file of their own
 * beside the record, so saving writes them before the record that refers to them, and loading
 * refuses a record whose bytes are missing. Loading checks types before it converts values and
 * refuses the whole record on a mismatch, because an undo acts on what it says.
 */
#include "DisplayAssignment.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "Json.h"
#include "platform/BoundedFile.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace platform::displayprofile {
namespace {

std::filesystem::path recordFile(std::uint32_t display) {
    return assignmentFolder() / ("Display" + std::to_string(display) + ".json");
}

// The X property the display had, byte for byte, beside its record.
std::filesystem::path previousPropertyFile(std::uint32_t display) {
    return assignmentFolder() / ("Display" + std::to_string(display) + "-X11.icc");
}

bool isString(const Json& object, const char* key) {
    return object.contains(key) && object[key].is_string();
}

bool isBoolean(const Json& object, const char* key) {
    return object.contains(key) && object[key].is_boolean();
}

std::optional<ColordAssignment> colordFromJson(const Json& object) {
    if (!object.is_object() || !isString(object, "device") || !isString(object, "previousDefault") ||
        !object.contains("changes") || !object["changes"].is_array()) {
        return std::nullopt;
    }
    ColordAssignment colord{object["device"], object["previousDefault"], {}};
    for (const Json& change : object["changes"]) {
        // One malformed change voids the whole entry, so no undo runs from half a list.
        if (!change.is_object() || !isString(change, "profile") || !isBoolean(change, "created") ||
            !isBoolean(change, "added")) {
            return std::nullopt;
        }
        colord.changes.push_back({change["profile"], change["created"], change["added"]});
    }
    return colord;
}

Json colordToJson(const ColordAssignment& colord) {
    // An explicit array keeps an empty list as [] rather than null, which colordFromJson would
    // refuse.
    Json changes = Json::array();
    for (const auto& change : colord.changes) {
        changes.push_back({{"profile", change.profile}, {"created", change.created}, {"added", change.added}});
    }
    return {{"device", colord.device}, {"previousDefault", colord.previousDefault}, {"changes", changes}};
}

// A name that the record may hand to the ICC folder.
bool isPlainFileName(const std::string& name) {
    return paths::safeFileName(name) == name;
}

}  // namespace

std::filesystem::path assignmentFolder() {
    return paths::lumivaneData() / "DisplayProfiles";
}

// Three outcomes: no record file gives neither assignment nor error, an unusable record gives only
// an error, a good one gives only the assignment.
LoadedAssignment loadAssignment(std::uint32_t display) {
    const auto file = recordFile(display);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return {};
    const auto unusable = [&](const std::string& why) {
        return LoadedAssignment{std::nullopt, "the record " + file.string() + " " + why};
    };
    std::string why;
    const auto text = readBoundedFile(file, kLargestProfileBytes, &why);
    if (!text) return unusable("cannot be read: " + why);
    // The last argument turns parse exceptions off, so malformed text yields a discarded value
    // instead.
    const Json record = Json::parse(text->begin(), text->end(), nullptr, false);
    if (record.is_discarded() || !record.is_object()) return unusable("is no JSON object");
    // The number inside must match the one in the file name, so a record of display 1 renamed to
    // Display2.json is refused.
    if (!record.contains("display") || !record["display"].is_number_unsigned() || record["display"] != display ||
        !isString(record, "outputName") || !record.contains("installedFiles") ||
        !record["installedFiles"].is_array()) {
        return unusable("lacks its display, output name or installed files");
    }
    DisplayAssignment assignment;
    assignment.display = display;
    assignment.outputName = record["outputName"];
    for (const Json& name : record["installedFiles"]) {
        // Installed names are later joined to the ICC folder for deletion, so one that
        // safeFileName would change is refused.
        if (!name.is_string() || !isPlainFileName(name)) return unusable("names an installed file that is no file name");
        assignment.installedFiles.push_back(name);
    }
    if (record.contains("x11")) {
        const Json& x11 = record["x11"];
        if (!x11.is_object() || !isBoolean(x11, "hadProfile")) return unusable("has an unreadable X11 entry");
        ProfileProperty previous;
        previous.present = x11["hadProfile"];
        if (previous.present) {
            const auto bytes = readBoundedFile(previousPropertyFile(display), kLargestProfileBytes, &why);
            // Without the old bytes an undo could not put the profile back, and
            // X11ProfileProperty::write refuses an empty one.
            if (!bytes || bytes->empty()) return unusable("misses the display's previous profile: " + why);
            previous.bytes.assign(bytes->begin(), bytes->end());
        }
        // Set even when present is false: that means the display had no property, while an empty
        // x11Previous makes the restore skip X11.
        assignment.x11Previous = previous;
    }
    if (record.contains("colord")) {
        assignment.colord = colordFromJson(record["colord"]);
        if (!assignment.colord) return unusable("has an unreadable colord entry");
    }
    return {assignment, {}};
}

bool saveAssignment(const DisplayAssignment& assignment, std::string* why) {
    Json record = {{"display", assignment.display},
                   {"outputName", assignment.outputName},
                   {"installedFiles", assignment.installedFiles}};
    if (assignment.x11Previous) {
        record["x11"] = {{"hadProfile", assignment.x11Previous->present}};
        // The bytes go to disk first; if that fails, the record file is left as it was.
        if (assignment.x11Previous->present &&
            !writeFileAtomically(previousPropertyFile(assignment.display), assignment.x11Previous->bytes, why)) {
            return false;
        }
    }
    if (assignment.colord) record["colord"] = colordToJson(*assignment.colord);
    return writeFileAtomically(recordFile(assignment.display), record.dump(2) + "\n", why);
}

// Files already gone count as removed, since std::filesystem::remove reports no error for them.
// The record goes first: if that fails, the bytes it needs are still there.
bool removeAssignment(std::uint32_t display, std::string* why) {
    std::error_code error;
    std::filesystem::remove(recordFile(display), error);
    if (!error) std::filesystem::remove(previousPropertyFile(display), error);
    if (error && why) *why = error.message();
    return !error;
}

namespace {

// The display of a record file "Display<n>.json", n of 1 to 10 digits within 32 bits.
std::optional<std::uint32_t> displayOfRecordName(const std::string& name) {
    constexpr std::string_view prefix = "Display", suffix = ".json";
    // At least one digit is needed: "Display.json" has 12 characters, exactly prefix plus suffix,
    // and is refused.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) {
        return std::nullopt;
    }
    const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - suffix.size());
    // Ten digits are at most 9,999,999,999, so the 64-bit sum cannot overflow before the 32-bit
    // check below.
    if (digits.size() > 10) return std::nullopt;
    std::uint64_t display = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        display = display * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (display > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(display);
}

}  // namespace

std::vector<std::uint32_t> recordedDisplays() {
    std::vector<std::uint32_t> displays;
    std::error_code error;
    // If the folder cannot be opened the iterator equals the end, and the list stays empty. Other
    // files, such as the "-X11.icc" ones, fail the name test.
    for (const auto& entry : std::filesystem::directory_iterator(assignmentFolder(), error)) {
        if (const auto display = displayOfRecordName(entry.path().filename().string())) {
            displays.push_back(*display);
        }
    }
    std::sort(displays.begin(), displays.end());
    return displays;
}

}  // namespace platform::displayprofile
