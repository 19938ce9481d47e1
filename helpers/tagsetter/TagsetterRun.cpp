/*
 * Gives one display a profile after checking everything that can be checked first. Argument count,
 * monitor id, profile path and display list are tested in that order, and installing comes last,
 * so an earlier refusal leaves the displays as they were. The two parsing functions print nothing;
 * run() puts their refusals into words and picks the exit code.
 */
#include "TagsetterRun.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "platform/Logger.h"
#include "platform/Paths.h"
#include "platform/displayprofile/DisplayProfile.h"

namespace helpers::tagsetter {
namespace {

// The longest profile path the display's profile location takes, in UTF-8 bytes.
constexpr std::size_t kLongestProfilePath = 255;

constexpr const char* kUsage = "usage: Tagsetter <profile-file-name> <monitor-id>";

// Compares whole path components, not text, so /a/Profiles2/x is not inside /a/Profiles. At least
// one component must remain after the folder's own, so the folder is not inside itself.
bool isInside(const std::filesystem::path& folder, const std::filesystem::path& path) {
    const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end() && pathAt != path.end();
}

}  // namespace

std::optional<std::filesystem::path> profilePathFor(const std::filesystem::path& profilesFolder,
                                                    const std::string& name, std::string* why) {
    const auto refuse = [why](std::string reason) -> std::optional<std::filesystem::path> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (name.empty()) return refuse("the profile file name is empty");
    // Joining would turn "/a.icc" into a file below the folder, which is not the one the user
    // named.
    if (name.front() == '/') return refuse("\"" + name + "\" is absolute; give a name below " + profilesFolder.string());
    const std::string joined = profilesFolder.string() + "/" + name;
    // Counts the joined text in bytes, not characters: a folder of 40 bytes leaves 214 for the
    // name, as 40 + 1 + 214 = 255.
    if (joined.size() > kLongestProfilePath) {
        return refuse("the profile path is " + std::to_string(joined.size()) + " bytes long; at most " +
                      std::to_string(kLongestProfilePath) + " are taken");
    }
    std::error_code error;
    // The folder is resolved like the profile. If its own path went through a link, a resolved
    // profile would otherwise seem to lie outside it. The weak form accepts parts that do not
    // exist.
    const auto folder = std::filesystem::weakly_canonical(profilesFolder, error);
    if (error) return refuse("cannot resolve " + profilesFolder.string() + ": " + error.message());
    // Symbolic links resolved where the path exists, ".." everywhere.
    const auto resolved = std::filesystem::weakly_canonical(joined, error);
    if (error) return refuse("cannot resolve " + joined + ": " + error.message());
    // Tested on the resolved paths, so "../x.icc" is refused, as is a link in the folder that
    // leads out of it.
    if (!isInside(folder, resolved)) return refuse("\"" + name + "\" lies outside " + folder.string());
    return resolved;
}

std::optional<std::uint32_t> parseMonitorId(const std::string& text) {
    // Ten digits are enough for 4294967295, and the cap keeps the sum far below the 64-bit limit.
    // Leading zeros count too, so "00000000001" with its eleven digits is refused.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Ten digits can still be too large: 4294967296 gets this far and is refused here.
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

int run(const std::vector<std::string>& arguments, const app::profiles::ConnectorOrder& connectors,
        std::string* messages) {
    const auto say = [messages](const std::string& line) {
        if (messages) *messages += line + "\n";
    };
    if (arguments.size() != 2) {
        say(kUsage);
        return kBadArguments;
    }
    const auto monitorId = parseMonitorId(arguments[1]);
    if (!monitorId) {
        say("Tagsetter: \"" + arguments[1] + "\" is no monitor id\n" + kUsage);
        return kBadArguments;
    }
    std::string why;
    const auto profile = profilePathFor(platform::paths::resolve("~/Library/Lumivane/Profiles"), arguments[0], &why);
    if (!profile) {
        say("Tagsetter: " + why);
        return kBadArguments;
    }
    platform::log::plain("Monitor id %u, profile %s", *monitorId, profile->c_str());
    // A missing connectors function and a listing that fails both end up as no order, and so as
    // kProfileNotSet.
    const auto order = connectors ? connectors() : std::nullopt;
    if (!order) {
        say("Tagsetter: the profile was not set: the displays cannot be listed (an X server with RandR is needed)");
        return kProfileNotSet;
    }
    const auto target = app::profiles::targetForDisplayId(*monitorId, *order);
    // The displays were listed but none matches, so the fault lies with the argument: status 2,
    // not 1.
    if (!target) {
        say("Tagsetter: no display has the monitor id " + std::to_string(*monitorId));
        return kBadArguments;
    }
    const auto result = platform::displayprofile::installTemporaryProfile(*target, *profile);
    if (!result.succeeded()) {
        platform::log::plain("Failed to set Profile:: %s", result.describe().c_str());
        say("Tagsetter: the profile was not set: " + result.describe());
        return kProfileNotSet;
    }
    say("Tagsetter: " + result.describe());
    return kProfileSet;
}

}  // namespace helpers::tagsetter
