#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <vector>

#include "monitor/PatchTypes.h"
#include "color/ToneCurveTables.h"

// The grey ladder that the 1D gamma stage measures: entry i of N starts at
// code trunc(255 i / (N - 1)) in all three channels, so entry 0 is black and
// entry N - 1 white. Grey tracking may move an entry's red and blue codes.
namespace tintor::gamma {

struct LadderEntry {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    double x = 0.0;                // raw reading, Y in cd/m²
    double y = 0.0;
    double z = 0.0;
    bool isMeasured = false;
    double relativeY = 0.0;        // luminance above black
};

using GrayLadder = std::vector<LadderEntry>;

// One 256-entry luminance table per channel, indexed by drawn code; 0 = no reading.
using ChannelTables = std::array<ToneCurve, 3>;

GrayLadder makeGrayLadder(int entryCount);

// Draws the patch (with a trace line naming the caller) and measures it into
// the entry: 0, or -11 when the patch or the reading failed.
std::int32_t measureEntry(LadderEntry& entry, stAPIColorPatchType patch,
                          std::source_location where = std::source_location::current());

// Chromaticity-based colour temperature of the entry's reading.
double entryColorTemperature(const LadderEntry& entry);

// Measures entries N - 2 down to 1; with a tracking target (K) the entries above
// 3 have their red and blue codes nudged toward it, up to three times each.
// 0, -11 (reading) or -12 (the monitor stopped answering).
std::int32_t measureGrayLadder(GrayLadder& ladder, stAPIColorPatchType patch,
                               std::optional<double> trackingTarget);

// Measures black into entry 0 and turns every entry's Y into its luminance
// above black, measuring any entry still without a reading. 0, -11 or -12.
std::int32_t normaliseGrayLadder(GrayLadder& ladder, stAPIColorPatchType patch);

// Writes every entry's relative luminance into the channel tables at its codes.
void fillChannelTables(const GrayLadder& ladder, ChannelTables& tables);

// Writes the luminance of dark grey c above `black` into the channel tables
// at code c (0, no reading, when not above it), on the scale of the ladder's
// entries, which overwrite their own codes afterwards. Raw readings beside the
// ladder's would make the table, and so the LUT, fall where it should rise.
void fillDarkReadings(std::span<const double> readings, ChannelTables& tables, double black);

}  // namespace tintor::gamma
