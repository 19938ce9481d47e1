// libFuzzer entry for the maker's HID calibrator: the input is an EEPROM
// correction record (120 bytes), its checksum byte, a sensor-data report (43
// bytes) and a panel byte, short inputs padded with zeros. A record is taken
// exactly when its checksum matches and its values are finite; the XYZ made of
// the report's counts through it is finite and above zero when given.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "../FuzzChecks.h"
#include "devices/KestCalibratorProtocol.h"

namespace kest = metrova::devices::kest_hid;
using metrova::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, kest::kCorrectionRecordSize + 1 + kest::kReportSize + 1> input{};
    std::copy_n(data, std::min(size, input.size()), input.begin());
    std::array<std::uint8_t, kest::kCorrectionRecordSize> bytes{};
    std::copy_n(input.begin(), bytes.size(), bytes.begin());
    const std::uint8_t checksum = input[kest::kCorrectionRecordSize];
    kest::Report report{};
    std::copy_n(input.begin() + kest::kCorrectionRecordSize + 1, report.size(), report.begin());
    const std::uint8_t panel = input.back();

    const auto record = kest::decodeCorrectionRecord(bytes, checksum);
    require(!record || checksum == kest::recordChecksum(bytes));
    const auto checked = kest::decodeCorrectionRecord(bytes, kest::recordChecksum(bytes));
    if (!checked) return 0;
    for (double value : checked->matrix) require(std::isfinite(value));
    for (double value : checked->inputOffset) require(std::isfinite(value));
    for (double value : checked->outputOffset) require(std::isfinite(value));

    const std::array<std::uint16_t, 4> counts = kest::sensorCounts(report);
    require(kest::panelMatrixIndex(static_cast<std::int8_t>(panel)) <= 14);
    const kest::Xyz raw{static_cast<double>(counts[3]), static_cast<double>(counts[2]), static_cast<double>(counts[1])};
    if (const auto xyz = kest::correctedXyz(raw, *checked, kest::panelMatrix(panel))) {
        for (double value : {xyz->X, xyz->Y, xyz->Z}) require(value > 0.0 && value <= DBL_MAX);
    }
    require(!kest::firmwareVersionText(report[1]).empty());
    return 0;
}
