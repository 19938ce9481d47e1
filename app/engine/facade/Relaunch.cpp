/*
 * Starts another copy of the running program and gives up the name that marks the single instance
 * so the copy can take it. The executable and arguments come from Linux's /proc, not from values
 * saved at start-up. This process goes on running after a successful relaunch, and ending it is up
 * to the caller.
 */
#include "facade/Relaunch.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "helpers/ProgramInstance.h"
#include "helpers/SiblingPrograms.h"
#include "platform/Logger.h"

namespace app::facade {

std::filesystem::path ownExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) LV_LOG("the program's own executable is unknown: %s", error.message().c_str());
    return path;
}

std::vector<std::string> ownArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> arguments;
    std::size_t begin = 0;
    // Arguments are separated by NULs and empty ones are kept: "app\0-v\0\0" gives "app", "-v" and
    // "". A missing final NUL is tolerated.
    while (begin < text.size()) {
        std::size_t end = text.find('\0', begin);
        if (end == std::string::npos) end = text.size();
        arguments.emplace_back(text, begin, end - begin);
        begin = end + 1;
    }
    if (!arguments.empty()) arguments.erase(arguments.begin());  // the program name
    return arguments;
}

bool startDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::string why;
    if (helpers::launchDetached(program, arguments, &why)) return true;
    LV_LOG("%s", why.c_str());
    return false;
}

bool relaunchOwnExecutable(const std::string& busName, const DetachedStarter& start) {
    const std::filesystem::path program = ownExecutable();
    if (program.empty()) return false;
    // Released only once the executable is known, so that the early return above leaves the name
    // held.
    const bool released = helpers::releaseInstance(busName);
    if (start(program, ownArguments())) return true;
    LV_LOG("Error launching application: %s could not be started", program.c_str());
    // The name is claimed back only if this process had really given it up.
    if (released && helpers::claimInstance(busName) != helpers::InstanceClaim::Owned) {
        LV_LOG("the bus name %s could not be taken back", busName.c_str());
    }
    return false;
}

}  // namespace app::facade
