/*
 * Converts between floating-point numbers and the two fixed-point formats of ICC profiles, and
 * reverses byte order in place. Encoding goes through a magnitude that is clamped, split and
 * rounded, with the sign applied afterwards. The numbers stay in host order, so turning them into
 * big-endian file bytes is a separate step.
 */
#include "icc/IccNumbers.h"

#include <algorithm>
#include <cmath>

#include "platform/Logger.h"

namespace tintor {
namespace {

// Fixed-point encoding of a magnitude with `fractionBits` fraction bits: the
// fraction is rounded to nearest and a fraction that rounds up to one carries.
std::uint32_t encodeMagnitude(double magnitude, int fractionBits, double largestMagnitude) {
    // The clamp comes before the rounding, so the carry cannot leave the format's range: both
    // largest values have a fraction that is already a whole number of steps.
    const double scale = static_cast<double>(1U << fractionBits);
    const double clamped = std::min(magnitude, largestMagnitude);
    auto integerPart = static_cast<std::uint32_t>(std::trunc(clamped));
    auto fraction = static_cast<std::uint32_t>(std::lround((clamped - std::trunc(clamped)) * scale));
    // With 8 fraction bits, 1.999 gives 0.999 × 256 = 255.7, rounded to 256; without the carry the
    // OR would merge that bit into the integer part and yield 0x0100 instead of 0x0200.
    if (fraction == static_cast<std::uint32_t>(scale)) {
        ++integerPart;
        fraction = 0;
    }
    return (integerPart << fractionBits) | fraction;
}

void reverse(unsigned char* bytes, int count) {
    std::reverse(bytes, bytes + count);
}

// `wanted` is the count the caller must pass, `swapped` the bytes reversed. They differ for
// swap128, where the last four of the 16 bytes keep their place.
std::int32_t swapOrComplain(unsigned char* bytes, std::int32_t count, std::int32_t wanted, int swapped) {
    if (bytes == nullptr || count != wanted) {
        platform::log::plain("Can't be Swapped");
        return 0;
    }
    reverse(bytes, swapped);
    return 0;
}

}  // namespace

std::uint32_t float2fixed(std::int32_t size, float value) {
    if (std::isnan(value)) return 0;
    const double magnitude = std::fabs(static_cast<double>(value));
    if (size == 4) {
        // The range is -32768 to 32767 + 65535/65536.
        const double largest = value < 0.0F ? 32768.0 : 32767.0 + 65535.0 / 65536.0;
        const std::uint32_t encoded = encodeMagnitude(magnitude, 16, largest);
        // Two's complement of the magnitude: -0.5 is 0x8000 before and 0xFFFF8000 after.
        return value < 0.0F ? 0U - encoded : encoded;
    }
    if (size == 2) {
        constexpr double kLargestU8Fixed8 = 255.0 + 255.0 / 256.0;
        return encodeMagnitude(value < 0.0F ? 0.0 : magnitude, 8, kLargestU8Fixed8) & 0xFFFFU;
    }
    return 0;
}

double fixed2float(std::int32_t value, std::int32_t size) {
    if (size == 4) {
        // The shift keeps the sign and rounds down, and the low half adds a positive fraction:
        // 0xFFFF8000 gives -1 + 0.5 = -0.5.
        return static_cast<float>(value >> 16) + static_cast<float>(value & 0xFFFF) / 65536.0F;
    }
    if (size == 2) {
        return static_cast<float>((value >> 8) & 0xFF) + static_cast<float>(value & 0xFF) / 256.0F;
    }
    return 0.0;
}

std::int32_t lE2bE(unsigned char* bytes, std::int32_t count) {
    if (bytes != nullptr && (count == 4 || count == 2)) reverse(bytes, count);
    return 0;
}

std::int32_t swap16(unsigned char* bytes, std::int32_t count) { return swapOrComplain(bytes, count, 2, 2); }
std::int32_t swap32(unsigned char* bytes, std::int32_t count) { return swapOrComplain(bytes, count, 4, 4); }
std::int32_t swap128(unsigned char* bytes, std::int32_t count) { return swapOrComplain(bytes, count, 16, 12); }

}  // namespace tintor
