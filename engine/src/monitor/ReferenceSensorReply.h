#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tintor/RunRecords.h"
#include "tintor/TintorExport.h"

// The monitor's built-in reference sensor: requesting its readings in blocks
// and parsing its replies.
namespace tintor {

// Size of the reply buffer of one request, and of one reading in it.
constexpr std::size_t kReferenceReplyBufferBytes = 120;
constexpr std::size_t kReferenceReplyHeaderBytes = 9;
constexpr std::size_t kReferenceReadingBytes = 32;

struct ReferenceSensorReading {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// Parses one reply of at most `maximumReadings` readings. Nothing when the
// reply's own length word claims more bytes than `reply` holds.
std::optional<std::vector<ReferenceSensorReading>> parseReferenceSensorReply(std::span<const std::uint8_t> reply,
                                                                             std::size_t maximumReadings);

extern "C" {
TINTOR_EXPORT std::int32_t Kest_VEDU_GET_XYZ_OF_REFERENCESENSOR_FROM_MONITOR(std::uint16_t start,
                                                                            std::uint16_t count,
                                                                            unsigned char* reply, int& length);
}
// Fills `values` (patch and reference X, Y, Z) with `count` readings: 0 or -2.
// A failed request or a reply with fewer readings than its block asked for
// ends the read with -2; the readings of earlier blocks stay.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_GetMeasuredValueOfReferenceSensorFromMonitor(
    T_stMeasuredValueOfSensor* values, std::int32_t count);

}  // namespace tintor
