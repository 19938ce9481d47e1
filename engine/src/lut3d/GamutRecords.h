#pragma once

#include <cstdint>

// The records and result codes of gamut mapping: the measured patches, the
// target chromaticities and the outcome of a driver.
namespace tintor {

// A gamut-mapping reading failed.
inline constexpr std::int32_t kGamutReadingFailed = -41;
// Gamut mapping failed: the monitor is silent, a command failed, no driver
// for the scaler, or the readings and targets give no matrix.
inline constexpr std::int32_t kGamutMappingFailed = -42;
// The monitor did not take a matrix: it rejected it or a word of it was lost.
inline constexpr std::int32_t kGamutMatrixRejected = -43;

// The colour-space id of the panel's own gamut.
inline constexpr std::int32_t kGamutNativeColorSpace = 4;
// The write flag that sends a matrix; any other value only computes it.
inline constexpr std::int32_t kGamutWriteMatrix = 1;

// One measured patch: the code shown and its reading.
struct S_GAMUT_PATCH {
    std::uint16_t wR = 0;
    std::uint16_t wG = 0;
    std::uint16_t wB = 0;
    double dX = 0.0;
    double dY = 0.0;
    double dZ = 0.0;
};

// The readings the standard algorithm works from. Each array holds
// nLevelCount entries: entry 0 the full-level patch, entry 1 black (the same
// reading in all four). The arrays belong to the caller.
struct S_GAMUT_MEASUREMENT {
    std::int64_t nLevelCount = 0;
    const S_GAMUT_PATCH* pWhite = nullptr;
    const S_GAMUT_PATCH* pRed = nullptr;
    const S_GAMUT_PATCH* pGreen = nullptr;
    const S_GAMUT_PATCH* pBlue = nullptr;
};

// Target white and primaries, CIE 1931 x, y.
struct S_GAMUT_TARGET {
    double dWhiteX = 0.0;
    double dWhiteY = 0.0;
    double dRedX = 0.0;
    double dRedY = 0.0;
    double dGreenX = 0.0;
    double dGreenY = 0.0;
    double dBlueX = 0.0;
    double dBlueY = 0.0;
};

}  // namespace tintor
