/*
 * Walks a folder tree for profile files, dates each one and maps the descriptions of the newest to
 * their paths. Sorting and cutting come before descriptions are read, so at most five files are
 * read for one, and a file without a usable description is not replaced by the next newest.
 */
#include "facade/ProfileListing.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include "facade/ProfileDescription.h"

namespace app::facade {
namespace {

constexpr std::size_t kListedProfiles = 5;

struct ProfileFile {
    std::filesystem::path relativePath;
    ProfileDate created;
};

bool isProfileExtension(const std::filesystem::path& file) {
    const auto extension = file.extension().string();
    return extension == ".icc" || extension == ".icm";
}

// Every profile file under `folder`, in the enumerator's order; an unreadable
// part of the tree ends the walk with what was found so far.
std::vector<ProfileFile> findProfiles(const std::filesystem::path& folder, const ProfileDating& dating) {
    std::vector<ProfileFile> found;
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    for (const std::filesystem::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        // A separate error code keeps a failed type query on one entry from ending the whole walk,
        // which stops on `error`.
        std::error_code typeError;
        if (walk->is_directory(typeError) || !isProfileExtension(walk->path())) continue;
        if (const auto created = dating(walk->path())) {
            found.push_back({walk->path().lexically_relative(folder), *created});
        }
    }
    return found;
}

}  // namespace

std::optional<ProfileDate> profileCreationDate(const std::filesystem::path& file) {
    const QFileInfo info(QString::fromStdString(file.string()));
    if (!info.exists()) return std::nullopt;
    QDateTime date = info.birthTime();
    if (!date.isValid()) date = info.lastModified();
    if (!date.isValid()) return std::nullopt;
    return ProfileDate(std::chrono::milliseconds(date.toMSecsSinceEpoch()));
}

void getLatestFiveColorProfile(const std::filesystem::path& folder, ProfileDescriptions& out,
                               const ProfileDating& dating) {
    std::vector<ProfileFile> profiles = findProfiles(folder, dating);
    // A stable sort leaves files with equal dates in the order the walk found them.
    std::stable_sort(profiles.begin(), profiles.end(),
                     [](const ProfileFile& a, const ProfileFile& b) { return a.created > b.created; });
    if (profiles.size() > kListedProfiles) profiles.resize(kListedProfiles);
    for (const ProfileFile& profile : profiles) {
        if (const auto description = descriptionForProfile(folder / profile.relativePath)) {
            // Assignment overwrites, and the older file comes later, so its path wins. Five files
            // of which two share a description add at most four entries; entries already in `out`
            // under other keys stay.
            out[*description] = profile.relativePath.string();
        }
    }
}

}  // namespace app::facade
