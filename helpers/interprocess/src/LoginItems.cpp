/*
 * Turns programs' start at login on and off by writing and removing desktop entries in the
 * autostart folder. Enabling builds the whole text first, so a path that cannot be expressed
 * leaves any existing entry untouched; then it writes the entry and starts the program if it is
 * not running yet. Disabling touches the entry alone.
 */
#include "helpers/LoginItems.h"

#include <system_error>

#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "helpers/SiblingPrograms.h"
#include "platform/AtomicFile.h"
#include "platform/Logger.h"
#include "platform/Paths.h"

namespace helpers::login_items {
namespace {

// One argument of an Exec line: quoted, with the quoting rule's escapes, then
// the string escape of every backslash. A "%" would have to be doubled, and
// GLib then looks for the program under the doubled name: it is refused.
std::optional<std::string> execArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (const char character : argument) {
        // The cast keeps the bytes of non-ASCII letters, negative where char is signed, from
        // passing for control characters.
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7F || character == '%') return std::nullopt;
        if (character == '\\') {
            // One backslash in the path becomes four in the file: reading the string halves them
            // to two, and unquoting leaves one.
            quoted += "\\\\\\\\";  // the quoting rule's "\\", each backslash string-escaped
            continue;
        }
        // A "$" is written as two backslashes and "$"; the string escape turns that into one
        // backslash and "$", which unquoting reads as a plain "$".
        if (character == '"' || character == '`' || character == '$') quoted += "\\\\";
        quoted += character;
    }
    return quoted + "\"";
}

}  // namespace

std::filesystem::path autostartFolder() {
    // Autostart entries lie beside the program's own configuration folder, not in it.
    return platform::paths::lumivaneConfig().parent_path() / "autostart";
}

std::filesystem::path entryFile(std::string_view program) {
    return autostartFolder() / (std::string(program) + ".desktop");
}

std::optional<std::string> entryText(std::string_view program, const std::filesystem::path& executable) {
    const auto exec = execArgument(executable.string());
    if (!exec) return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + std::string(program) + "\n"
           "Exec=" + *exec + "\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool enable(std::string_view program, std::string* why) {
    const auto executable = siblingProgram(program);
    const auto text = entryText(program, executable);
    if (!text) {
        if (why) *why = "the path of " + executable.string() + " cannot be written into an autostart entry";
        return false;
    }
    if (!platform::writeFileAtomically(entryFile(program), *text, why)) return false;
    // The entry is in place by now, so the result stays true even when the start fails.
    if (!isProgramRunning(program)) launchSibling(program);
    return true;
}

bool disable(std::string_view program, std::string* why) {
    std::error_code error;
    // Removing a file that does not exist sets no error, so disabling twice succeeds both times.
    std::filesystem::remove(entryFile(program), error);
    if (error) {
        if (why) *why = "cannot remove " + entryFile(program).string() + ": " + error.message();
        return false;
    }
    return true;
}

void turnUninstallerOn() {
    std::string why;
    if (!enable(programs::kSweepcraft, &why)) LV_LOG("the uninstaller's autostart entry is not on: %s", why.c_str());
}

}  // namespace helpers::login_items
