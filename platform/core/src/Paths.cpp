/*
 * Works out where the application keeps its files, from environment variables, the user-dirs.dirs
 * file and the password database. The folder lookups fall back step by step to a place under
 * home(), and home() itself ends at the temporary directory. The functions only compute paths and
 * create no folders. resolve() maps tilde paths onto these folders, and safeFileName() turns free
 * text into a single path component.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <fstream>

#include <pwd.h>
#include <unistd.h>

namespace platform::paths {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// An XDG variable counts only when it holds an absolute path.
std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
    const std::string value = environment(name);
    if (!value.empty() && value.front() == '/') {
        return std::filesystem::path(value);
    }
    return std::nullopt;
}

std::filesystem::path configHome() {
    return absoluteFromEnvironment("XDG_CONFIG_HOME").value_or(home() / ".config");
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a line XDG_DOCUMENTS_DIR="$HOME/Documents".
std::optional<std::filesystem::path> documentsFromUserDirs() {
    std::ifstream file(configHome() / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(file, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        const std::string homeToken = "$HOME";
        if (value.rfind(homeToken, 0) == 0) {
            // relative_path() drops the leading slash, because joining an absolute path would
            // replace home() instead of extending it. "$HOME/Documents" leaves "/Documents", which
            // becomes "Documents" under home().
            return home() / std::filesystem::path(value.substr(homeToken.size())).relative_path();
        }
        // A value that is neither under $HOME nor absolute is passed over, and the search goes on
        // with the next line.
        if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path home() {
    const std::string fromEnvironment = environment("HOME");
    if (!fromEnvironment.empty()) return fromEnvironment;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::filesystem::temp_directory_path();
}

std::filesystem::path lumivaneData() {
    const auto dataHome = absoluteFromEnvironment("XDG_DATA_HOME").value_or(home() / ".local" / "share");
    return dataHome / "Lumivane";
}

std::filesystem::path lumivaneConfig() {
    return configHome() / "Lumivane";
}

std::filesystem::path documents() {
    if (auto fromEnvironment = absoluteFromEnvironment("XDG_DOCUMENTS_DIR")) return *fromEnvironment;
    if (auto fromUserDirs = documentsFromUserDirs()) return *fromUserDirs;
    return home() / "Documents";
}

std::filesystem::path reportFolder() {
    return documents() / "Lumivane" / "Report";
}

std::filesystem::path resolve(std::string_view systemPath) {
    constexpr std::string_view library = "~/Library/Lumivane";
    constexpr std::string_view documentsRoot = "~/Documents";
    const auto rest = [&](std::string_view prefix) {
        return std::filesystem::path(systemPath.substr(prefix.size())).relative_path();
    };
    const auto startsWithFolder = [&](std::string_view prefix) {
        // The character after the prefix must end the folder name: "~/Documents/a" matches
        // "~/Documents", "~/DocumentsOld" does not.
        return systemPath.substr(0, prefix.size()) == prefix &&
               (systemPath.size() == prefix.size() || systemPath[prefix.size()] == '/');
    };
    const auto join = [](std::filesystem::path root, const std::filesystem::path& tail) {
        // Appending an empty path would leave a trailing slash on the root.
        return tail.empty() ? root : root / tail;
    };
    // The longer prefixes go before "~", which would also match them and send them to plain
    // folders under home(). "~/Library/Lumivane/a" thus becomes "a" under lumivaneData().
    if (startsWithFolder(library)) return join(lumivaneData(), rest(library));
    if (startsWithFolder(documentsRoot)) return join(documents(), rest(documentsRoot));
    if (startsWithFolder("~")) return join(home(), rest("~"));
    return std::filesystem::path(systemPath);
}

std::optional<std::string> safeFileName(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (const char character : text) {
        // The range test needs the unsigned value: where char is signed, UTF-8 bytes from 0x80 up
        // are negative and would count as control characters.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '/' || character == '\\' || byte < 0x20 || byte == 0x7F) {
            name.push_back('_');
        } else {
            name.push_back(character);
        }
    }
    // Leading and trailing blanks make names that look alike but are not.
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    // Names made only of dots and underscores are refused, which includes text that was all
    // separators: "//" turns into "__" and gives nothing.
    if (name == "." || name == ".." || name.find_first_not_of("._") == std::string::npos) {
        return std::nullopt;
    }
    return name;
}

}  // namespace platform::paths
