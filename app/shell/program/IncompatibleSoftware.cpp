/*
 * Searches the desktop's application entries for a fixed list of names and builds the text that
 * tells the user which were found. The folders come from the XDG environment variables, each entry
 * file is read line by line for its name, and the name is compared with the list. Unreadable
 * folders and files count as not installed, so the search itself reports no errors.
 */
#include "shell/program/IncompatibleSoftware.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace app::program::incompatible {
namespace {

namespace fs = std::filesystem;

// The comparison is case-sensitive and keeps spaces, so each spelling needs its own element;
// "I1DISPLAY PRO" does not cover "i1Display Pro". The order here is also the order in the user's
// message.
constexpr std::array<std::string_view, 25> kNames = {
    "COLORMUNKI DESIGN", "COLORMUNKIDESIGN", "I1PUBLISH",         "COLORMUNKI DISPLAY",   "COLORMUNKIDISPLAY",
    "I1DISPLAY PRO",     "i1Display Pro",    "COLORMUNKI PHOTO",  "COLORMUNKIPHOTO",      "I1BASIC PRO",
    "I1BASICPRO",        "I1IO",             "I1ISIS",            "I1PHOTO PRO",          "I1PHOTOPRO",
    "I1PUBLISH PRO",     "I1PUBLISHPRO",     "EYE-ONE MATCH",     "EYE-ONEMATCH",         "I1PROFILER",
    "I1MATCH",           "X-RITE DEVICE MANAGER", "X-RITE DEVICEMANAGER", "X-RITEDEVICEMANAGER",
    "X-RITEDEVICE MANAGER",
};

// Desktop entries are small; a longer file is not read further.
constexpr std::size_t kLongestEntryLine = 4096;
constexpr int kMostEntryLines = 2000;

// A relative path is treated like an unset variable, so the caller falls back to its default.
std::optional<fs::path> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

fs::path dataHome() {
    if (auto fromEnvironment = absoluteVariable("XDG_DATA_HOME")) return *fromEnvironment;
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/") / ".local" / "share";
}

std::vector<fs::path> dataDirectories() {
    const char* value = std::getenv("XDG_DATA_DIRS");
    const std::string list = (value != nullptr && *value != '\0') ? value : "/usr/local/share/:/usr/share/";
    std::vector<fs::path> folders;
    std::size_t begin = 0;
    // With "/a:/b" the first round takes "/a" and sets begin to 3; the second finds no colon,
    // takes "/b" up to size 5 and sets begin to 6, which ends the loop. Empty pieces, as in
    // "/a::/b", are not absolute and are dropped.
    while (begin <= list.size()) {
        const std::size_t end = std::min(list.find(':', begin), list.size());
        fs::path entry(list.substr(begin, end - begin));
        if (entry.is_absolute()) folders.push_back(entry);
        begin = end + 1;
    }
    return folders;
}

// The "Name=" of the "[Desktop Entry]" group (not a localised "Name[xx]=").
std::optional<std::string> entryName(const fs::path& file) {
    std::ifstream stream(file);
    if (!stream) return std::nullopt;
    std::string line;
    bool inMainGroup = false;
    for (int count = 0; count < kMostEntryLines && std::getline(stream, line); ++count) {
        if (line.size() > kLongestEntryLine) return std::nullopt;
        if (!line.empty() && line.front() == '[') {
            // A further group header ends the search, so a "Name=" in a later group, such as a
            // desktop action, is not mistaken for the application's name.
            if (inMainGroup) return std::nullopt;
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (inMainGroup && line.rfind("Name=", 0) == 0) return line.substr(5);
    }
    return std::nullopt;
}

bool isVisibleEntryFile(const fs::directory_entry& entry) {
    const std::string fileName = entry.path().filename().string();
    std::error_code error;
    return !fileName.empty() && fileName.front() != '.' && entry.path().extension() == ".desktop" &&
           entry.is_regular_file(error);
}

}  // namespace

std::span<const std::string_view> applicationNames() { return kNames; }

std::vector<fs::path> applicationFolders() {
    std::vector<fs::path> folders{dataHome() / "applications"};
    for (const fs::path& directory : dataDirectories()) folders.push_back(directory / "applications");
    return folders;
}

bool isApplicationInstalled(std::string_view name, std::span<const fs::path> folders) {
    for (const fs::path& folder : folders) {
        std::error_code error;
        fs::directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
        // A folder that does not exist sets `error` at once, so the loop is skipped and the next
        // folder is tried.
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            // An entry without a readable name yields an empty optional, which equals no name.
            if (isVisibleEntryFile(*entry) && entryName(entry->path()) == name) return true;
        }
    }
    return false;
}

std::vector<std::string> installedApplications(std::span<const fs::path> folders) {
    std::vector<std::string> found;
    // The outer loop runs over the names, so one found in several folders is still listed once.
    for (const std::string_view name : kNames) {
        if (isApplicationInstalled(name, folders)) found.emplace_back(name);
    }
    return found;
}

std::optional<std::string> message(const std::string& introduction, const std::vector<std::string>& names) {
    if (names.empty()) return std::nullopt;
    std::string list;
    for (const std::string& name : names) list += name + "\n";
    return introduction + "\n" + list;
}

}  // namespace app::program::incompatible
