/*
 * Measures a ladder of grey patches on the monitor and turns the readings into luminance tables
 * indexed by drawn code. The ladder carries all state between the steps: makeGrayLadder sets the
 * codes, measureGrayLadder reads the inner entries from bright to dark and may shift their red and
 * blue, and normaliseGrayLadder reads black and whatever is still unmeasured. fillChannelTables
 * needs a normalised ladder, because relativeY is 0 until then. Errors from the monitor or the
 * sensor end a step at once and are passed up as they are.
 */
#include "tone/GammaGrayLadder.h"

#include <algorithm>
#include <cmath>

#include "color/ColorTemperature.h"
#include "monitor/Measurement.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "platform/Logger.h"

namespace tintor::gamma {
namespace {

constexpr std::int32_t kMeasurementFailed = -11;
constexpr std::int32_t kMonitorLost = -12;
constexpr int kTrackingTries = 3;
constexpr int kFirstTrackedEntry = 4;
constexpr double kTrackingTolerance = 200.0;
constexpr double kSingleEntryLimit = 500.0;
constexpr std::int32_t kDarkGreen = 50;
constexpr std::int32_t kTopCode = 255;

std::int32_t checkMonitor() {
    return Kest_VEDU_CHECK_DDCCI() == 0 ? 0 : kMonitorLost;
}

void lowerCode(std::int32_t& code) {
    code = std::max(code - 1, 0);
}

// Raised codes stay within the channel tables they index.
void raiseCode(std::int32_t& code) {
    code = std::min(code + 1, kTopCode);
}

// One nudge toward the tracking target for a deviation of `deviation` K.
void nudge(GrayLadder& ladder, std::size_t index, double deviation) {
    LadderEntry& entry = ladder[index];
    // Green is never nudged, so it still tells the entry's starting grey level after red and blue
    // have moved. With 33 entries, entry 4 starts at 1020 / 32 = 31 and counts as dark; with 17
    // entries it starts at 63 and does not.
    const bool isDark = entry.green < kDarkGreen;
    if (deviation > kTrackingTolerance) {
        if (isDark && deviation < kSingleEntryLimit) {
            lowerCode(entry.blue);
            return;
        }
        // The shift also goes to the darker entries down to 1, which measureGrayLadder has not
        // read yet, so they start from the correction already found. Brighter entries keep the
        // codes they were measured with, and entry 0 stays black.
        for (std::size_t k = index; k >= 1; --k) {
            lowerCode(ladder[k].blue);
            raiseCode(ladder[k].red);
        }
    } else {
        // The single-entry branch takes deviations beyond -500 K, not those within it.
        if (isDark && deviation < -kSingleEntryLimit) {
            lowerCode(entry.red);
            return;
        }
        for (std::size_t k = index; k >= 1; --k) {
            lowerCode(ladder[k].red);
            raiseCode(ladder[k].blue);
        }
    }
}

// Each nudge is followed by a new measurement, so the reading kept in the entry belongs to the
// codes it now holds. Running out of tries is not an error: the entry keeps its last codes and the
// result is 0.
std::int32_t trackEntry(GrayLadder& ladder, std::size_t index, stAPIColorPatchType patch, double target) {
    double temperature = entryColorTemperature(ladder[index]);
    for (int attempt = 0; attempt < kTrackingTries; ++attempt) {
        if (const std::int32_t result = checkMonitor(); result != 0) return result;
        const double deviation = temperature - target;
        if (std::fabs(deviation) <= kTrackingTolerance) break;
        nudge(ladder, index, deviation);
        if (const std::int32_t result = measureEntry(ladder[index], patch); result != 0) return result;
        temperature = entryColorTemperature(ladder[index]);
    }
    return 0;
}

}  // namespace

GrayLadder makeGrayLadder(int entryCount) {
    GrayLadder ladder(static_cast<std::size_t>(entryCount));
    for (int i = 0; i < entryCount; ++i) {
        // The division truncates: with 17 entries, entry 1 gets 255 / 16 = 15 and entry 16 gets
        // 255. entryCount must be at least 2, since 1 would divide by zero.
        const std::int32_t code = kTopCode * i / (entryCount - 1);
        ladder[static_cast<std::size_t>(i)].red = code;
        ladder[static_cast<std::size_t>(i)].green = code;
        ladder[static_cast<std::size_t>(i)].blue = code;
    }
    return ladder;
}

std::int32_t measureEntry(LadderEntry& entry, stAPIColorPatchType patch, std::source_location where) {
    platform::log::plain("*********** %s [Line %u]: grey patch (%d, %d, %d) ***********", where.function_name(),
                         static_cast<unsigned>(where.line()), entry.red, entry.green, entry.blue);
    if (Kest_VEDU_DrawPatch(entry.red, entry.green, entry.blue, patch) != 0) return kMeasurementFailed;
    if (Kest_VEDU_MeasureSensor(&entry.x, &entry.y, &entry.z) != 0) return kMeasurementFailed;
    // Set only after both calls succeed, because normaliseGrayLadder uses the flag to find entries
    // that still need a reading.
    entry.isMeasured = true;
    return 0;
}

double entryColorTemperature(const LadderEntry& entry) {
    // Dividing by the sum gives the x and y chromaticities, so the patch's brightness cancels out.
    const double sum = entry.x + entry.y + entry.z;
    return Kest_VEDU_CalculateCT(entry.x / sum, entry.y / sum);
}

std::int32_t measureGrayLadder(GrayLadder& ladder, stAPIColorPatchType patch, std::optional<double> trackingTarget) {
    // Going downward lets trackEntry hand its shifts to entries still to be read. White, entry N -
    // 1, is left to normaliseGrayLadder unless it already has a reading. The ladder needs at least
    // two entries, or the unsigned start index wraps.
    for (std::size_t index = ladder.size() - 2; index >= 1; --index) {
        if (const std::int32_t result = measureEntry(ladder[index], patch); result != 0) return result;
        if (trackingTarget && index >= kFirstTrackedEntry) {
            if (const std::int32_t result = trackEntry(ladder, index, patch, *trackingTarget); result != 0) {
                return result;
            }
        }
        if (const std::int32_t result = checkMonitor(); result != 0) return result;
    }
    return 0;
}

std::int32_t normaliseGrayLadder(GrayLadder& ladder, stAPIColorPatchType patch) {
    // Black comes first because every other luminance is taken relative to it.
    if (const std::int32_t result = measureEntry(ladder[0], patch); result != 0) return result;
    const double black = ladder[0].y;
    ladder[0].relativeY = 0.0;
    for (std::size_t index = 1; index < ladder.size(); ++index) {
        LadderEntry& entry = ladder[index];
        if (!entry.isMeasured) {
            if (const std::int32_t result = checkMonitor(); result != 0) return result;
            if (const std::int32_t result = measureEntry(entry, patch); result != 0) return result;
        }
        if (entry.y > black) {
            entry.relativeY = entry.y - black;
        } else {
            // An entry no brighter than black also clears all entries below it. With black at 0.30
            // and readings of 0.32 and 0.30 for entries 1 and 2, entries 0 to 2 all end at 0.
            for (std::size_t k = 0; k <= index; ++k) ladder[k].relativeY = 0.0;
        }
        // When the curve fails to rise, the previous entry becomes the mean of its neighbours:
        // 1.0, 2.0, 1.8 turns into 1.0, 1.4, 1.8. Entry 1 is never changed this way, as the test
        // starts at index 3.
        if (index >= 3 && ladder[index - 1].relativeY >= entry.relativeY) {
            ladder[index - 1].relativeY = (ladder[index - 2].relativeY + entry.relativeY) / 2.0;
        }
    }
    return 0;
}

void fillChannelTables(const GrayLadder& ladder, ChannelTables& tables) {
    // Entries are written in ascending order, so if tracking gave two of them the same red or blue
    // code, the higher entry's luminance stays.
    for (const LadderEntry& entry : ladder) {
        tables[0][static_cast<std::size_t>(std::clamp(entry.red, 0, kTopCode))] = entry.relativeY;
        tables[1][static_cast<std::size_t>(std::clamp(entry.green, 0, kTopCode))] = entry.relativeY;
        tables[2][static_cast<std::size_t>(std::clamp(entry.blue, 0, kTopCode))] = entry.relativeY;
    }
}

void fillDarkReadings(std::span<const double> readings, ChannelTables& tables, double black) {
    // Readings past the 256 table entries are ignored, and codes past the last reading keep their
    // value.
    const std::size_t count = std::min(readings.size(), tables[0].size());
    for (std::size_t code = 0; code < count; ++code) {
        const double above = readings[code] > black ? readings[code] - black : 0.0;
        for (auto& table : tables) table[code] = above;
    }
}

}  // namespace tintor::gamma
