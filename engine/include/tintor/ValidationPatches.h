#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The patches a validation measures, in the order it measures and reports them.
// Both lists begin with the 21 greys of the grey ramp (entry 20 is full white),
// followed by the colours of a code grid other than its greys, red varying
// slowest and blue fastest. The engine and the main program read these tables.

// One 8-bit code triple of a validation patch.
struct ValidationPatchCode {
    std::int32_t iRed = 0;
    std::int32_t iGreen = 0;
    std::int32_t iBlue = 0;

    friend constexpr bool operator==(const ValidationPatchCode&, const ValidationPatchCode&) = default;
};

namespace tintor {

inline constexpr std::size_t kValidationGreyCount = 21;
inline constexpr std::size_t kBasicValidationPatchCount = 45;   // greys, then {0, 127, 255}³
inline constexpr std::size_t kIsoValidationPatchCount = 141;    // greys, then {0, 63, 127, 191, 255}³
inline constexpr std::size_t kDicomValidationGreyCount = 18;

namespace validation_detail {

constexpr std::array<std::int32_t, kValidationGreyCount> greyRamp() {
    std::array<std::int32_t, kValidationGreyCount> greys{};
    for (std::size_t i = 0; i < greys.size(); ++i) greys[i] = static_cast<std::int32_t>(i * 255 / 20);
    return greys;
}

template <std::size_t Count, std::size_t Levels>
constexpr std::array<ValidationPatchCode, Count> gridList(const std::array<std::int32_t, Levels>& levels) {
    static_assert(Count == kValidationGreyCount + Levels * Levels * Levels - Levels);
    std::array<ValidationPatchCode, Count> list{};
    std::size_t next = 0;
    for (const std::int32_t grey : greyRamp()) list[next++] = {grey, grey, grey};
    for (const std::int32_t red : levels) {
        for (const std::int32_t green : levels) {
            for (const std::int32_t blue : levels) {
                if (red == green && green == blue) continue;
                list[next++] = {red, green, blue};
            }
        }
    }
    return list;
}

constexpr std::array<std::int32_t, kDicomValidationGreyCount> dicomGreys() {
    std::array<std::int32_t, kDicomValidationGreyCount> greys{};
    for (std::size_t i = 0; i < greys.size(); ++i) greys[i] = static_cast<std::int32_t>(15 * i);
    return greys;
}

}  // namespace validation_detail

// floor(i × 255 / 20) for i = 0..20: 0, 12, 25, ..., 242, 255.
inline constexpr std::array<std::int32_t, kValidationGreyCount> kValidationGreyRamp = validation_detail::greyRamp();

inline constexpr std::array<ValidationPatchCode, kBasicValidationPatchCount> kBasicValidationPatches =
    validation_detail::gridList<kBasicValidationPatchCount>(std::array<std::int32_t, 3>{0, 127, 255});

inline constexpr std::array<ValidationPatchCode, kIsoValidationPatchCount> kIsoValidationPatches =
    validation_detail::gridList<kIsoValidationPatchCount>(std::array<std::int32_t, 5>{0, 63, 127, 191, 255});

// The grey levels of the DICOM check: 0, 15, 30, ..., 240, 255.
inline constexpr std::array<std::int32_t, kDicomValidationGreyCount> kDicomValidationGreys =
    validation_detail::dicomGreys();

}  // namespace tintor
