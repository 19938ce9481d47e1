/*
 * Runs a profile build from the first patch to the finished bytes. Kest_VEDU_GenerateProfile
 * resets the caller's size and buffer, and Kest_VEDU_PerformProfiling then measures the primaries,
 * derives the colorimetry and, for a table-based profile, measures the grid. buildProfileContent
 * fills the content in a fixed order, header, colorants, other tags, because the PCS-to-device
 * table is computed from the colorants. A failure travels up as an empty optional or vector and
 * becomes kProfilingFailed in the outer call.
 */
#include "icc/ProfileBuilder.h"

#include <algorithm>
#include <cstring>

#include "icc/IccHeader.h"
#include "icc/IccProfileWriter.h"
#include "icc/ProfileBuffer.h"
#include "icc/ProfileMeasurement.h"
#include "icc/TestProfile.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

constexpr const char* kCopyrightNotice = "Copyright (c) Lumivane";

// Clears the whole array and copies at most 99 bytes, so the text stays NUL-terminated and keeps
// no tail of a longer earlier one.
void rememberDescription(const std::string& description) {
    std::memset(tDescription, 0, sizeof tDescription);
    std::memcpy(tDescription, description.data(), std::min(description.size(), sizeof tDescription - 1));
}

}  // namespace

std::int32_t Kest_VEDU_InitializeTags(const _SProfilingParam& param, const std::optional<ProfileGrid>& grid,
                                      icc::IccProfileContent& content) {
    content.copyright = kCopyrightNotice;
    content.description = formatProfileDescription(param);
    // Stored before the gamma is checked, so tDescription changes even when this call fails.
    rememberDescription(content.description);
    const auto curve = buildProfileToneCurve(param);
    const auto exponent = profileToneExponent(param, true);
    if (!curve || !exponent) {
        platform::log::plain("[ERROR] Kest_VEDU_InitializeTags(): gamma %f gives no tone curve",
                             static_cast<double>(param.fGamma));
        return kProfilingFailed;
    }
    content.toneCurve = *curve;
    if (grid) {
        content.deviceToPcs = buildDeviceToPcsLut(*grid);
        // Needs the colorants already in `content`; the table is their inverse, not an inversion
        // of the measured grid.
        content.pcsToDevice =
            buildPcsToDeviceLut(content.redColorant, content.greenColorant, content.blueColorant, *exponent);
        if (!content.pcsToDevice) return kProfilingFailed;
    }
    return 0;
}

std::optional<icc::IccProfileContent> buildProfileContent(const _SProfilingParam& param,
                                                          const ProfileReadings& readings,
                                                          const ProfileColorimetry& colorimetry,
                                                          const std::optional<ProfileGrid>& grid) {
    icc::IccProfileContent content;
    icc::Kest_VEDU_InitializeHeader(&content.header, param.fICCVersion);
    if (!Kest_VEDU_GeneratePWB_e(param, readings, colorimetry, content)) {
        platform::log::plain("[ERROR] Kest_VEDU_PerformProfiling(): the readings give no colorants");
        return std::nullopt;
    }
    if (Kest_VEDU_InitializeTags(param, grid, content) != 0) return std::nullopt;
    return content;
}

std::vector<std::uint8_t> Kest_VEDU_PerformProfiling(const _SProfilingParam& param, stAPIColorPatchType patch) {
    const auto readings = measureProfilePrimaries(patch);
    if (!readings) return {};
    const auto colorimetry = computeProfileColorimetry(param, *readings);
    // Settled before the grid is measured, because the grid readings are adapted with this matrix.
    if (!colorimetry) {
        platform::log::plain("[ERROR] Kest_VEDU_PerformProfiling(): no target white for %f K and these primaries",
                             static_cast<double>(param.fColorTemperature));
        return {};
    }
    std::optional<ProfileGrid> grid;
    // Type 0 is the table-based profile; with another type the grid stays empty and no LUT is
    // built.
    if (param.nProfileType == 0) {
        auto samples = measureProfileGrid(patch, colorimetry->adaptation);
        if (!samples || !normaliseMeasurementGrid(*samples)) return {};
        grid.emplace();
        populateGrid(*samples, *grid);
    }
    const auto content = buildProfileContent(param, *readings, *colorimetry, grid);
    if (!content) return {};
    return icc::Kest_VEDU_MakeProfile(*content);
}

std::int32_t Kest_VEDU_GenerateProfile(const _SProfilingParam* param, std::span<unsigned char> buffer,
                                       std::int32_t* size, stAPIColorPatchType patch) {
    // Comes before the argument check, so a call without `param` also resets an earlier size.
    if (size != nullptr) *size = 0;
    if (param == nullptr || size == nullptr) return kProfilingFailed;
    // Leaves zeros, not the end of a longer earlier profile, behind a shorter new one.
    std::fill(buffer.begin(), buffer.end(), static_cast<unsigned char>(0));
    const std::vector<std::uint8_t> profile = Kest_VEDU_PerformProfiling(*param, patch);
    if (profile.empty() || profile.size() > buffer.size()) {
        platform::log::plain("[ERROR] Kest_VEDU_GenerateProfile(): profiling failed");
        return kProfilingFailed;
    }
    std::copy(profile.begin(), profile.end(), buffer.begin());
    *size = static_cast<std::int32_t>(profile.size());
    // Reached only after a successful build; the failure paths return before it.
    deleteTestProfile();
    return 0;
}

}  // namespace tintor
