#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace app::facade {

// The running program's own executable and its arguments (without the program name).
std::filesystem::path ownExecutable();
std::vector<std::string> ownArguments();

// Starts a program apart from this one (inheriting its environment); true once it started.
using DetachedStarter = std::function<bool(const std::filesystem::path& program, const std::vector<std::string>& arguments)>;
bool startDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// Starts the program's own executable again with the same arguments and
// environment. The program's instance `busName` (its session-bus name, or
// without a bus its lock) is given up first, so that the new instance is not
// taken for a second one; when the start fails this process takes it back. True once the new instance has started.
bool relaunchOwnExecutable(const std::string& busName, const DetachedStarter& start = startDetached);

}  // namespace app::facade
