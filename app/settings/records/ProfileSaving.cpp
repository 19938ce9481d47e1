/*
 * Saves a calibration profile in the handler's profile directory together with its calibration
 * record. The engine writes the profile file first, then its vcgt tag is replaced with the one
 * from the reference profile, and the record is stored after that. The reference tag is read by
 * the first save that needs it and kept in the handler for later ones. The last saved name and
 * type change only once the record is stored.
 */
#include "ProfileManagementHandler.h"

#include <span>
#include <system_error>

#include "platform/BoundedFile.h"
#include "platform/Logger.h"
#include "profiles/DefaultProfileFolders.h"
#include "profiles/IccTagEditing.h"
#include "profiles/ProfileFileName.h"

namespace app::records {
namespace {

constexpr const char* kVideoCardGammaTag = "vcgt";
// 64 << 20 is 67,108,864 bytes, or 64 MiB.
constexpr std::uintmax_t kLargestProfileFile = std::uintmax_t{64} << 20;

}  // namespace

// Each early return leaves g_vcgtData empty, so the next save tries the reference profile again.
void ProfileManagementHandler::loadReferenceVideoCardGamma() {
    const auto reference = profiles::findDefaultProfile(profiles::kReferenceProfileName);
    if (!reference) {
        LV_LOG("No reference profile %s", profiles::kReferenceProfileName);
        return;
    }
    std::string why;
    const auto bytes = platform::readBoundedFile(*reference, kLargestProfileFile, &why);
    if (!bytes) {
        LV_LOG("Cannot read the reference profile %s: %s", reference->c_str(), why.c_str());
        return;
    }
    g_vcgtData = profiles::readRawTag(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
        kVideoCardGammaTag);
    if (!g_vcgtData) LV_LOG("The reference profile %s has no vcgt tag", reference->c_str());
}

std::int32_t ProfileManagementHandler::saveICMProfileWithName(const std::string& profileName,
                                                              const profileData& record,
                                                              std::int32_t /*profileKind*/, std::int32_t profileType) {
    if (!m_bInitialized) return kHandlerNotInitialized;
    if (!profiles::isBareFileName(profileName)) {
        LV_LOG("Refused profile name [%s]: not a single file name", profileName.c_str());
        return kHandlerFailed;
    }
    const std::filesystem::path file = m_profileDirectory / profileName;
    std::error_code error;
    // exists follows links and is false for one whose target is gone, so the link itself is tested
    // too.
    if (std::filesystem::exists(file, error) || std::filesystem::is_symlink(file, error)) return kHandlerFileExists;

    if (!m_engineProfileWriter) {
        LV_LOG("No engine to write the profile");
        return kHandlerFailed;
    }
    const int written = m_engineProfileWriter(m_profileDirectory.u16string(), file.filename().u16string());
    // A zero code is not enough: a regular file must also stand at the path.
    if (written != 0 || !std::filesystem::is_regular_file(file, error)) {
        LV_LOG("The engine did not write the profile %s (code %d)", file.c_str(), written);
        return kHandlerFailed;
    }

    if (!g_vcgtData) loadReferenceVideoCardGamma();
    if (g_vcgtData) {
        std::string why;
        switch (profiles::replaceTagInFile(file, kVideoCardGammaTag, *g_vcgtData, &why)) {
            case profiles::TagReplacement::Replaced:
                break;
            // The save goes on here with the profile as the engine wrote it, while Failed ends it
            // before a record is stored.
            case profiles::TagReplacement::Unreadable:
                LV_LOG("The profile keeps the engine's vcgt: %s", why.c_str());
                break;
            case profiles::TagReplacement::Failed:
                LV_LOG("Cannot give the profile the reference vcgt: %s", why.c_str());
                return kHandlerFailed;
        }
    }

    if (saveCalibrationProfile(profileName, record) != kHandlerDone) return kHandlerFailed;
    m_lastSavedProfileName = profileName;
    m_lastSavedProfileType = profileType;
    updateLastSelectedProfile(profileType);
    return kHandlerDone;
}

}  // namespace app::records
