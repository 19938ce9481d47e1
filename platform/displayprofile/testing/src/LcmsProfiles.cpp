/*
 * Builds an sRGB profile in memory with Little CMS and returns its serialized bytes.
 */
#include "platform/testing/LcmsProfiles.h"

#include <lcms2.h>

namespace platform::testing {

std::vector<std::uint8_t> lcmsSrgbProfile(std::optional<double> videoCardGamma) {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    if (videoCardGamma) {
        cmsToneCurve* curve = cmsBuildGamma(nullptr, *videoCardGamma);
        // One curve serves all three channels. cmsWriteTag keeps its own copy, so the curve is
        // freed once, right after.
        cmsToneCurve* curves[3] = {curve, curve, curve};
        cmsWriteTag(profile, cmsSigVcgtTag, curves);
        cmsFreeToneCurve(curve);
    }
    cmsUInt32Number size = 0;
    // With a null buffer the call only reports the size needed.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace platform::testing
