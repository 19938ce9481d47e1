#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "icc/IccProfileContent.h"
#include "icc/ProfileGrid.h"
#include "icc/ProfileTagValues.h"
#include "icc/ProfilingParam.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Measures the calibrated monitor and builds its display profile.
namespace tintor {

inline constexpr std::int32_t kProfilingFailed = -53;

// The contents of the tags that Kest_VEDU_GeneratePWB_e leaves to it: cprt,
// desc (also formatted into tDescription), the tone curves and, with a grid,
// the four LUTs. 0, or kProfilingFailed when the gamma gives no tone curve or
// the colorants no PCS-to-device matrix.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_InitializeTags(const _SProfilingParam& param,
                                                               const std::optional<ProfileGrid>& grid,
                                                               icc::IccProfileContent& content);

// The tag contents of a profile from its readings; the grid makes it table-based.
// Nothing when the readings or the request give no profile.
std::optional<icc::IccProfileContent> buildProfileContent(const _SProfilingParam& param,
                                                          const ProfileReadings& readings,
                                                          const ProfileColorimetry& colorimetry,
                                                          const std::optional<ProfileGrid>& grid);

// The measurement and build sequence; the profile's bytes, empty on any failure
// (a patch not shown, a rejected reading, a monitor that stopped answering, a
// white without luminance, a gamma that gives no tone curve).
extern "C" TINTOR_EXPORT std::vector<std::uint8_t> Kest_VEDU_PerformProfiling(const _SProfilingParam& param,
                                                                              stAPIColorPatchType patch);

// Builds the profile into `buffer` (the engine passes _mIccProfile and
// sizeProfile). *size is 0 from the start of the build and stays 0 unless it
// succeeds, so a failed build never leaves an earlier profile to be saved.
// 0 on success; kProfilingFailed otherwise, also for a buffer too small.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_GenerateProfile(const _SProfilingParam* param,
                                                                std::span<unsigned char> buffer, std::int32_t* size,
                                                                stAPIColorPatchType patch);

}  // namespace tintor
