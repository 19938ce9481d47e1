// libFuzzer entry for the lab description reader: any text. A description it
// reads holds only finite numbers in the ranges the description documents.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzChecks.h"
#include "lab/description/LabDescription.h"

namespace {

using fuzz::require;
using fuzz::requireFinite;
using fuzz::requireWithin;

// Holds the reader to its own rule, with the same 1e-9 of slack for decimal coordinates that add
// up to a hair above 1. A y above 0 is what xyzFromChromaticity needs, as it divides by y.
void requireChromaticity(const lab::Chromaticity& c) {
    requireFinite(c.x, c.y);
    require(c.x > 0.0 && c.y > 0.0 && c.x + c.y <= 1.0 + 1e-9);
}

void requirePanel(const lab::PanelDescription& panel) {
    for (const lab::Chromaticity& c : {panel.red, panel.green, panel.blue, panel.white}) requireChromaticity(c);
    requireWithin(panel.peakLuminance, 0.0, 10000.0);
    // The range check above lets 0 through, so zero is ruled out separately.
    require(panel.peakLuminance > 0.0);
    requireWithin(panel.blackLuminance, 0.0, 10000.0);
    require(panel.blackLuminance < panel.peakLuminance);
    requireWithin(panel.flareLuminance, 0.0, 10.0);
    for (const lab::ToneResponse& curve : panel.toneResponse) {
        requireWithin(curve.gamma, 1.0, 4.0);
        requireWithin(curve.offset, 0.0, 0.5);
    }
    const lab::BrightnessCurve& brightness = panel.brightnessCurve;
    require(brightness.minimumRatio > 0.0 && brightness.minimumRatio < 1.0);
    require(brightness.exponent > 0.0 && brightness.exponent <= 10.0);
    requireWithin(brightness.maximumLevel, 1, 255);
    for (const auto& row : panel.crosstalk) {
        for (const double share : row) requireWithin(share, 0.0, 1.0);
        // The same tolerance as the reader's; a tighter one would fail on rows the reader accepts.
        require(std::fabs(row[0] + row[1] + row[2] - 1.0) <= 1e-6);
    }
    require(panel.peakLevelLuminances.size() <= 3);
    for (const double level : panel.peakLevelLuminances) {
        requireWithin(level, 0.0, 10000.0);
        // The list may be empty, as the field is optional; then there is nothing to compare with
        // the black.
        require(level > panel.blackLuminance);
    }
    // Both halves are needed: 0x50 is below 0x102 but has a low byte of 0x50, while 0x202 has a
    // good low byte and is too large.
    require((panel.startPeakLevel & 0xFFu) <= 2 && panel.startPeakLevel <= 0x102);
}

void requireTarget(const lab::RunTarget& target) {
    if (!target.isHdr()) {
        requireWithin(target.gamma, 1.0, 4.0);
        requireWithin(target.luminance, 1, 10000);
        return;
    }
    requireWithin(target.peakLuminance, 1, 10000);
    requireWithin(target.curveOption, 0, 5);
    require(target.kneePercentages.size() <= 10);
    for (const float knee : target.kneePercentages) requireWithin(knee, 0.0, 100.0);
    // 100 lies outside 0.5 to 3 and is exact in a float, so the marker for a derived gamma can be
    // compared directly and is never mistaken for a real one.
    require(target.systemGamma == lab::RunTarget::kDerivedSystemGamma ||
            (target.systemGamma >= 0.5F && target.systemGamma <= 3.0F));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto load = lab::parseLabDescription(std::string_view(reinterpret_cast<const char*>(data), size));
    // Exactly one of the two is present: a failure has to give its reason, and a success has to
    // leave the error empty.
    require(load.description.has_value() == load.error.empty());
    if (!load) return 0;
    const lab::LabDescription& d = *load.description;
    requireWithin(d.scalerType, 0, 0xFFFF);
    requireWithin(d.monitorId, 0, 63);
    requireWithin(d.extendedMonitorId, 0, 0x7FF);
    require(!d.serialNumber.empty() && d.serialNumber.size() <= 12);
    for (const char c : d.serialNumber) require(c >= 0x20 && c < 0x7F);
    requirePanel(d.panel);
    requireWithin(d.instrument.relativeNoise, 0.0, 0.1);
    requireWithin(d.instrument.absoluteNoise, 0.0, 1.0);
    requireWithin(d.instrument.ambientLuminance, 0.0, 10.0);
    requireWithin(d.instrument.position, 1, 6);
    requireWithin(d.timeScale, 0.0, 10.0);
    requireTarget(d.target);
    // Covers the instrument that is served only when named, too: once a description lists it,
    // attaches must say yes.
    for (const auto& name : d.attachedInstruments) require(d.attaches(name));
    return 0;
}
