/*
 * Finds the folder the programs are started from and launches one of them as a detached process.
 * The folder comes from LUMIVANE_BIN_DIR when that is usable, otherwise from the running
 * executable.
 */
#include "helpers/SiblingPrograms.h"

#include <cstdlib>
#include <system_error>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/Logger.h"

namespace helpers {

std::filesystem::path programFolder() {
    if (const char* configured = std::getenv("LUMIVANE_BIN_DIR"); configured && configured[0] != '\0') {
        const std::filesystem::path folder(configured);
        // A relative folder would change its meaning with the working directory, so it falls
        // through to the executable's own folder.
        if (folder.is_absolute()) return folder;
        LV_LOG("LUMIVANE_BIN_DIR \"%s\" is ignored: not an absolute path", configured);
    }
    std::error_code error;
    // The link names the executable file itself: /opt/demo/bin/tool gives /opt/demo/bin.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        LV_LOG("the program's own folder is unknown: %s", error.message().c_str());
        return {};
    }
    return executable.parent_path();
}

std::filesystem::path siblingProgram(std::string_view program) {
    return programFolder() / program;
}

bool launchDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    std::string* why) {
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    // True means the process was started, not that it is ready to take messages.
    if (QProcess::startDetached(QString::fromStdString(program.string()), list)) return true;
    if (why) *why = "cannot start " + program.string();
    return false;
}

bool launchSibling(std::string_view program) {
    std::string why;
    if (launchDetached(siblingProgram(program), {}, &why)) return true;
    LV_LOG("%s", why.c_str());
    return false;
}

}  // namespace helpers
