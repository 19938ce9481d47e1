#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace helpers {

// The folder all programs lie in: $LUMIVANE_BIN_DIR when it holds an absolute
// path (tests put stub programs there), otherwise the running executable's folder.
std::filesystem::path programFolder();

std::filesystem::path siblingProgram(std::string_view program);

// Starts `program` apart from this process, so that it outlives it. False,
// with the reason, when it could not be started.
bool launchDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments = {},
                    std::string* why = nullptr);

// Starts a sibling program; a failure is logged.
bool launchSibling(std::string_view program);

}  // namespace helpers
