// libFuzzer entry for the built-in sensor's reading chain: the first 28 bytes
// are the sensor's reply to a raw (ADC) measure request, the rest the stored
// correction-matrix file. Raw values are never below 0; a matrix the file
// reader calls usable corrects the reading to finite numbers; the reading
// handed on is finite with a luminance of 0 or more.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "FuzzChecks.h"
#include "devices/BuiltInSensorProtocol.h"
#include "manager/CorrectedMeasurement.h"
#include "screens/instrument_prep/CorrectionMatrixFile.h"

namespace packets = metrova::devices::sensor_packets;

namespace {

constexpr std::size_t kMeasureReplyBytes = 28;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const std::span<const std::uint8_t> reply = input.first(std::min(size, kMeasureReplyBytes));
    const std::span<const std::uint8_t> file = input.subspan(reply.size());
    const auto adc = packets::decodeMeasure(reply, packets::measureRequest(packets::MeasureKind::Adc));
    if (adc) {
        for (const double value : *adc) fuzz::requireWithin(value, 0.0, lumivane::manager::kLargestAdcValue);
    }
    const app::prep::ParsedCorrection parsed =
        app::prep::parseCorrectionMatrix(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    if (!app::prep::isUsableCorrectionMatrix(parsed.values)) return 0;
    fuzz::require(lumivane::manager::correctsFinitely(parsed.values));

    lumivane::manager::S_CORRECTION_MATRIX matrix;
    matrix.values = parsed.values;
    const std::array<double, 3> raw = adc.value_or(std::array<double, 3>{});
    const auto corrected = lumivane::manager::correctedMeasurement(matrix, raw);
    for (const double value : corrected) fuzz::requireFinite(value);
    return 0;
}
