/*
 * Decodes a big-endian target block, whose length decides whether it must be a calibration or a
 * validation target. The length, the zero tail and the purpose word are checked before any other
 * field is used, and a mismatch gives nullopt instead of a partly filled target.
 */
#include "lab/monitor/TargetInformation.h"

#include "lab/monitor/BlockFields.h"

#include <algorithm>

namespace lab {

namespace {

constexpr std::uint16_t kCalibrationPurpose = 0;
constexpr std::uint16_t kValidationPurpose = 1;
constexpr std::uint16_t kCoordinateScale = 10000;
constexpr std::size_t kTrailingZeros = 3;

// The block must hold at least three bytes, or last is undefined; the length check in
// decodeTargetInformation has to come first.
bool endsInZeros(std::span<const std::uint8_t> block) {
    const auto tail = block.last(kTrailingZeros);
    return std::all_of(tail.begin(), tail.end(), [](std::uint8_t byte) { return byte == 0; });
}

}  // namespace

std::optional<TargetInformation> decodeTargetInformation(std::span<const std::uint8_t> block) {
    if (block.size() != kCalibrationTargetBytes && block.size() != kValidationTargetBytes) return std::nullopt;
    if (!endsInZeros(block)) return std::nullopt;
    TargetInformation target;
    target.pictureMode = bigEndianWordAt(block, 0);
    target.purpose = bigEndianWordAt(block, 2);
    const std::uint16_t expectedPurpose =
        block.size() == kCalibrationTargetBytes ? kCalibrationPurpose : kValidationPurpose;
    if (target.purpose != expectedPurpose) return std::nullopt;
    // A validation target ends here, so its remaining fields keep their defaults.
    if (target.purpose == kValidationPurpose) return target;

    target.colorSpaceCode = bigEndianWordAt(block, 4);
    // Each coordinate takes four bytes, so i = 1 reads words at 10 and 12; a scaled word of 3127
    // becomes 0.3127.
    for (std::size_t i = 0; i < target.primaries.size(); ++i) {
        const std::uint16_t integer = bigEndianWordAt(block, 6 + 4 * i);
        const std::uint16_t scaled = bigEndianWordAt(block, 8 + 4 * i);
        if (integer > 1 || scaled > kCoordinateScale) return std::nullopt;
        target.primaries[i] = static_cast<double>(scaled) / kCoordinateScale;
    }
    target.colorTemperature = bigEndianWordAt(block, 30);
    target.luminance = bigEndianWordAt(block, 32);
    target.gammaCode = bigEndianWordAt(block, 34);
    return target;
}

}  // namespace lab
