// libFuzzer entry for the built-in sensor's reply packets: any bytes as the
// reply to each request. Fixed-point values are finite and below 2^24 in size,
// a measured luminance is not negative, serial numbers fit in 31 bits.
#include <cstddef>
#include <cstdint>
#include <span>

#include "../FuzzChecks.h"
#include "devices/BuiltInSensorProtocol.h"

namespace packets = metrova::devices::sensor_packets;
using metrova::fuzz::require;
using metrova::fuzz::requireWithin;

namespace {

constexpr double kLargestFixedPoint = 16777216.0;  // a 24-bit integer part and millionths below one

void requireFixedPoint(double value) {
    requireWithin(value, -kLargestFixedPoint, kLargestFixedPoint);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> reply(data, size);
    if (size >= 8) {
        if (const auto value = packets::decodeFixedPoint(reply.first<8>())) requireFixedPoint(*value);
    }
    for (packets::MeasureKind kind : {packets::MeasureKind::Xyz, packets::MeasureKind::Adc}) {
        if (const auto values = packets::decodeMeasure(reply, packets::measureRequest(kind))) {
            for (double value : *values) requireFixedPoint(value);
            if (kind == packets::MeasureKind::Xyz) require((*values)[1] >= 0.0);
        }
    }
    if (const auto values = packets::decodeCorrectionMatrix(reply, packets::matrixRequest())) {
        for (double value : *values) requireFixedPoint(value);
    }
    if (const auto values = packets::decodeUniqueSerial(reply, packets::uniqueSerialRequest())) {
        for (double value : *values) requireWithin(value, 0.0, 2147483647.0);
    }
    (void)packets::decodeStatus(reply, packets::statusRequest());
    for (const packets::Request& request : {packets::initSensorRequest(), packets::raiseLowerRequest(2)}) {
        (void)packets::decodeWriteError(reply, request);
    }
    return 0;
}
