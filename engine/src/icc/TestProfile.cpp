/*
 * Manages the life of one temporary profile file: it is written, given to a display and taken off
 * again. saveTestICCProfile removes the old file, has WriteProfile produce a new one and then
 * rewrites that with the reference profile's vcgt tag. installTemporalProfile installs the file
 * found at the same path, so a save has to come before it. restoreTemporalProfile does not use the
 * file: it asks the display-profile layer which displays still have a temporary profile.
 */
#include "icc/TestProfile.h"

#include <span>
#include <string>
#include <system_error>

#include "icc/IccTagSplice.h"
#include "icc/ProfileFile.h"
#include "icc/TestProfileDisplay.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"
#include "platform/Logger.h"
#include "platform/Paths.h"
#include "platform/displayprofile/DisplayProfile.h"

namespace tintor {
namespace {

namespace displayprofile = platform::displayprofile;

constexpr const char* kTestProfileName = "test.icc";
constexpr const char* kReferenceProfileName = "TestProfileReference.icc";
// The largest profile file the engine reads.
constexpr std::uintmax_t kLargestProfileFile = std::uintmax_t{64} << 20;

std::filesystem::path testProfile() {
    return testProfileFolder() / kTestProfileName;
}

// The span borrows the string's storage, so the string must outlive every use of it.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Adds the reference profile's "vcgt" tag to the written test profile. Without
// a reference profile or its tag the test profile stays as written.
void addReferenceVideoCardGamma() {
    std::string why;
    const auto reference = platform::readBoundedFile(referenceProfile(), kLargestProfileFile, &why);
    if (!reference) {
        platform::log::plain("saveTestICCProfile(): no reference profile (%s); the test profile has no vcgt",
                             why.c_str());
        return;
    }
    const auto videoCardGamma = icc::copyTag(bytesOf(*reference), "vcgt");
    const auto written = platform::readBoundedFile(testProfile(), kLargestProfileFile, &why);
    // The result stays empty when the tag is absent, the written profile cannot be read back or
    // the tag cannot be spliced in. In each case the file on disk is left alone.
    const auto combined = videoCardGamma && written ? icc::withTag(bytesOf(*written), "vcgt", *videoCardGamma)
                                                    : std::nullopt;
    if (!combined) {
        platform::log::plain("saveTestICCProfile(): the reference profile gives no vcgt tag; the test profile has none");
        return;
    }
    // The vcgt tag is optional, so a failed write is logged and not reported to
    // saveTestICCProfile, which still answers true.
    if (platform::writeFileAtomically(testProfile(), *combined, &why)) {
        platform::log::plain("Succeeded");
    } else {
        platform::log::plain("[ERROR] saveTestICCProfile(): %s", why.c_str());
    }
}

}  // namespace

std::filesystem::path testProfileFolder() {
    return platform::paths::resolve("~/Library/Lumivane/Profiles/Display");
}

std::filesystem::path referenceProfile() {
    // parent_path drops "Display", which places the reference one level up, in "Profiles".
    // Deleting or saving the test profile does not touch it.
    return testProfileFolder().parent_path() / kReferenceProfileName;
}

bool deleteTestProfile() {
    const std::filesystem::path path = testProfile();
    std::error_code error;
    // With the error_code overload a missing file is no error, and a file system failure does not
    // throw out of this C-linkage function.
    std::filesystem::remove(path, error);
    if (error) {
        platform::log::plain("Failed to delete the test profile %s: %s", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool saveTestICCProfile() {
    // Stops here if the old file cannot be removed, so that a stale profile is not taken for the
    // new one.
    if (!deleteTestProfile()) return false;
    // Must match kTestProfileName: the vcgt step and the installation find the file through
    // testProfile(), not through this string.
    const std::u16string name = u"test.icc";
    const std::u16string folder = testProfileFolder().u16string();
    if (!WriteProfile(name.data(), static_cast<int>(name.size()), folder.data(), static_cast<int>(folder.size()))) {
        return false;
    }
    addReferenceVideoCardGamma();
    return true;
}

bool installTemporalProfile() {
    // testProfileDisplay has already logged the reason, so none is added here.
    const auto display = testProfileDisplay();
    if (!display) return false;
    const displayprofile::InstallResult result = displayprofile::installTemporaryProfile({*display, {}}, testProfile());
    if (!result.succeeded()) {
        platform::log::plain("Failed to set Profile:: %s", result.describe().c_str());
        return false;
    }
    return true;
}

bool restoreTemporalProfile() {
    bool restored = true;
    // The loop goes on after a failure so that one display that cannot be restored does not keep
    // the others from getting their profile back. One failure is enough to make the answer false.
    for (const std::uint32_t display : displayprofile::displaysWithTemporaryProfile()) {
        const displayprofile::RestoreResult result = displayprofile::restoreDisplayProfile(display);
        if (!result.succeeded()) {
            platform::log::plain("Failed to restore the profile of display %u: %s", display, result.describe().c_str());
            restored = false;
        }
    }
    return restored;
}

}  // namespace tintor
