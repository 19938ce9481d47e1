// Range finding: the highest gain at which a channel still moves the light.
#include <cmath>
#include <optional>

#include "monitor/BrightnessAndGains.h"
#include "monitor/Measurement.h"
#include "tone/WhitePointSearch.h"

namespace tintor {
namespace {

// Pairs a gain write with the tristimulus component that judges it. Both must belong to the same
// channel, because the search compares that one component between gains.
struct RangeChannel {
    std::int32_t (*write)(std::uint32_t);
    int component;  // 0 X, 1 Y, 2 Z
};

class RangeProbe {
public:
    explicit RangeProbe(const RangeChannel& channel) : m_channel(channel) {}

    // Sets the gain and reads the channel's component; nothing on failure (see `failure`).
    std::optional<double> at(std::int32_t gain) {
        if (m_channel.write(static_cast<std::uint32_t>(gain)) != 0) {
            m_failure = kWhitePointCommandFailed;
            return std::nullopt;
        }
        double xyz[3] = {};
        if (Kest_VEDU_MeasureSensor(&xyz[0], &xyz[1], &xyz[2]) != 0) {
            m_failure = kWhitePointMeasurementFailed;
            return std::nullopt;
        }
        return xyz[m_channel.component];
    }
    // Meaningful only after `at` has returned nothing; before that it is 0, which a caller would
    // take for success.
    std::int32_t failure() const { return m_failure; }

private:
    RangeChannel m_channel;
    std::int32_t m_failure = 0;
};

// Scans down in coarse levels for the point where the light starts to fall, then narrows it to
// five units and finally to one. The channel is left at the last gain probed, top - 1, whichever
// maximum is reported.
std::int32_t findRange(const RangeChannel& channel, std::uint32_t* usableMaximum, double targetLuminance) {
    RangeProbe probe(channel);
    const auto at30 = probe.at(30);
    if (!at30) return probe.failure();
    const auto at20 = probe.at(20);
    if (!at20) return probe.failure();
    // One and a half gain units' worth of light, from the slope between 20 and 30: readings of 14
    // and 6 give 0.8 per unit and a threshold of 1.2.
    float threshold = static_cast<float>(std::fabs(*at30 - *at20) / 10.0 * 1.5);
    const float smallest = targetLuminance < 100.0 ? 0.05F : 0.2F;
    // The negated comparison also catches NaN, which would pass a plain `threshold <= 0` test.
    if (!(threshold > 0.0F) || threshold < smallest) {
        return kWhitePointNotReached;
    }

    const auto at80 = probe.at(80);
    if (!at80) return probe.failure();
    double previous = *at80;
    double last = *at80;
    std::int32_t found = 80;
    for (const std::int32_t level : {60, 40, 20}) {
        const auto reading = probe.at(level);
        if (!reading) return probe.failure();
        // The break comes before the updates below, so `last` keeps the reading one level above
        // `found`: a drop from 60 to 40 leaves found = 40 and `last` as read at 60.
        if (previous - *reading >= threshold) {
            found = level;
            break;
        }
        previous = *reading;
        last = *reading;
    }

    auto reference = probe.at(found + 10);
    if (!reference) return probe.failure();
    // From here one unit's worth of light counts as a difference. After a drop at 40 the
    // candidates are 45, 50, 55 and 60, and `reference` ends up as the reading taken at the chosen
    // top.
    threshold /= 1.5F;
    std::int32_t top = 0;
    if (std::fabs(last - *reference) > threshold) {
        const auto reading = probe.at(found + 15);
        if (!reading) return probe.failure();
        if (std::fabs(last - *reading) > threshold) {
            top = found + 20;
            reference = last;
        } else {
            top = found + 15;
            reference = reading;
        }
    } else {
        const auto reading = probe.at(found + 5);
        if (!reading) return probe.failure();
        if (std::fabs(*reference - *reading) > threshold) {
            top = found + 10;
        } else {
            top = found + 5;
            reference = reading;
        }
    }
    const auto belowTop = probe.at(top - 1);
    if (!belowTop) return probe.failure();
    // The top counts only if its last unit still changes the component by more than 0.5; otherwise
    // the gain below it is reported.
    const std::int32_t usable = std::fabs(*reference - *belowTop) > 0.5 ? top : top - 1;
    if (usableMaximum != nullptr) *usableMaximum = static_cast<std::uint32_t>(usable);
    return 0;
}

}  // namespace

std::int32_t Kest_VEDU_FindRangeRedGain(std::uint32_t* usableMaximum, double targetLuminance) {
    return findRange(RangeChannel{Kest_VEDU_SetRedGain, 0}, usableMaximum, targetLuminance);
}

std::int32_t Kest_VEDU_FindRangeGreenGain(std::uint32_t* usableMaximum, double targetLuminance) {
    return findRange(RangeChannel{Kest_VEDU_SetGreenGain, 1}, usableMaximum, targetLuminance);
}

std::int32_t Kest_VEDU_FindRangeBlueGain(std::uint32_t* usableMaximum, double targetLuminance) {
    return findRange(RangeChannel{Kest_VEDU_SetBlueGain, 2}, usableMaximum, targetLuminance);
}

}  // namespace tintor
