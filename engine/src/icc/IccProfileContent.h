#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a display profile holds, in host order, before the writer lays it out.
namespace tintor::icc {

inline constexpr int kLutChannels = 3;
inline constexpr int kLutGridPoints = 9;
inline constexpr int kLutGridNodes = kLutGridPoints * kLutGridPoints * kLutGridPoints;
inline constexpr int kToneCurveEntries = 256;

struct IccXyz {
    float X = 0.0F;
    float Y = 0.0F;
    float Z = 0.0F;
};

// Date and time of the header: year, month 1-12, day, hours, minutes, seconds.
struct IccDateTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint16_t hours = 0;
    std::uint16_t minutes = 0;
    std::uint16_t seconds = 0;
};

// The header fields that vary between profiles; the writer supplies the fixed ones.
struct IccHeader {
    std::uint32_t profileSize = 0;  // set by the writer from the layout
    std::uint8_t majorVersion = 2;
    IccDateTime dateTime;
    std::uint32_t tagCount = 0;     // set by the writer from the layout
};

// A 16-bit LUT of three inputs, three outputs and 9 grid points per input.
struct IccLut16 {
    std::array<float, 9> matrix{};          // row by row
    std::uint16_t inputEntries = 0;
    std::uint16_t outputEntries = 0;
    std::vector<std::uint16_t> inputTables;   // inputEntries per channel, channel after channel
    std::vector<std::uint16_t> grid;          // kLutGridNodes × 3, first input slowest
    std::vector<std::uint16_t> outputTables;  // outputEntries per channel
};

struct IccProfileContent {
    IccHeader header;
    std::string copyright;    // at most 41 ASCII characters
    std::string description;  // ASCII
    IccXyz mediaWhite;
    std::array<std::uint16_t, kToneCurveEntries> toneCurve{};  // the same curve for R, G and B
    IccXyz redColorant;
    IccXyz greenColorant;
    IccXyz blueColorant;
    std::array<float, 9> chromaticAdaptation{};  // row by row
    IccXyz luminance;                            // cd/m²
    // Present in table-based profiles only; both or neither.
    std::optional<IccLut16> deviceToPcs;  // A2B0 and A2B1
    std::optional<IccLut16> pcsToDevice;  // B2A0 and B2A1
};

}  // namespace tintor::icc
