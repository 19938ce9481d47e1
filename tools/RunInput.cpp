/*
 * Translates a lab's run target into the engine's input record and into a line of text for the
 * user. Both functions split first on SDR or HDR, then on HLG or PQ, so a change to what a target
 * means usually has to be made in both.
 */
#include "RunInput.h"

#include <algorithm>
#include <cstdio>

namespace driver {

namespace {

constexpr float kSdrGammaOfHdrRuns = 2.2F;
constexpr float kApplicationSystemGamma = 1.2F;
constexpr std::int32_t kHdrProfileType = 1;

std::int32_t hdrOption(lab::HdrTarget kind) {
    switch (kind) {
        case lab::HdrTarget::Pq: return 1;
        case lab::HdrTarget::Hlg: return 2;
        case lab::HdrTarget::PqSignalOnly: return 3;
        case lab::HdrTarget::None: return 0;
    }
    // Reached only for a value outside the enumerators; it counts as no HDR.
    return 0;
}

// Text beyond 159 characters is cut. The values go straight to snprintf, so each must match its
// format specifier, and a std::string cannot be passed.
std::string formatted(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string whiteText() {
    return formatted("%d K (x %.4f y %.4f)", lab::RunTarget::kColourTemperature, lab::RunTarget::kWhite.x,
                     lab::RunTarget::kWhite.y);
}

}  // namespace

AlgorithmInput runInput(const lab::RunTarget& target, bool hasInternalPatterns,
                        const std::optional<HdrLuminanceRange>& hdrRange) {
    AlgorithmInput input;
    input.bNoGamutMapping = true;
    input.iTargetColorTemp = lab::RunTarget::kColourTemperature;
    input.fWhitePointX = static_cast<float>(lab::RunTarget::kWhite.x);
    input.fWhitePointY = static_cast<float>(lab::RunTarget::kWhite.y);
    // SDR ends here: the profile type, the HDR fields and the internal-pattern flag keep the
    // record's defaults, whatever hasInternalPatterns and hdrRange say.
    if (!target.isHdr()) {
        input.iTargetBrightness = target.luminance;
        input.fTargetGamma = static_cast<float>(target.gamma);
        return input;
    }
    input.iProfileType = kHdrProfileType;
    input.iTargetBrightness = target.peakLuminance;
    input.fTargetGamma = kSdrGammaOfHdrRuns;
    input.bIsInternalPatternMonitor = hasInternalPatterns;
    input.eHDROption = hdrOption(target.hdr);
    input.eHDRCurveOption = target.curveOption;
    if (target.hdr == lab::HdrTarget::Hlg) {
        input.fSystemGamma = target.systemGamma;
    } else {
        input.fSystemGamma = kApplicationSystemGamma;
        // The input holds a fixed array, so knees beyond its size are dropped, and the count sent
        // is the number copied rather than the length of the target's list.
        const std::size_t count = std::min(target.kneePercentages.size(), std::size(input.fPeakLuminances));
        std::copy_n(target.kneePercentages.begin(), count, input.fPeakLuminances);
        input.iPeakLuminanceCount = static_cast<std::int32_t>(count);
    }
    // Without a range the brightness limits keep their defaults.
    if (hdrRange) {
        input.dHDRMinBrightness = hdrRange->black;
        input.dHDRMaxBrightness = hdrRange->peak;
    }
    return input;
}

std::string describeTarget(const lab::RunTarget& target) {
    if (!target.isHdr()) {
        return whiteText() + formatted(", gamma %.1f, %d cd/m2", target.gamma, target.luminance);
    }
    std::string text = target.hdr == lab::HdrTarget::Hlg            ? "HDR HLG"
                       : target.hdr == lab::HdrTarget::PqSignalOnly ? "HDR PQ, HDR-signal curves"
                                                                    : "HDR PQ, clipping and HDR-signal curves";
    text += formatted(", peak %d cd/m2, ", target.peakLuminance) + whiteText() +
            formatted(", curve option %d", target.curveOption);
    if (target.hdr == lab::HdrTarget::Hlg) {
        // The marker value is compared exactly because runInput passes it on unchanged; without
        // this case the text would show it as if it were a real gamma.
        return text + (target.systemGamma == lab::RunTarget::kDerivedSystemGamma
                           ? std::string(", system gamma derived from the peak")
                           : formatted(", system gamma %.2f", static_cast<double>(target.systemGamma)));
    }
    std::string knees;
    for (const float knee : target.kneePercentages) {
        // %g drops trailing zeros, so knees of 100, 50 and 37.5 read "100/50/37.5".
        knees += (knees.empty() ? "" : "/") + formatted("%g", static_cast<double>(knee));
    }
    return text + ", knees " + knees + " %";
}

}  // namespace driver
