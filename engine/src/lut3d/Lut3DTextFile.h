#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "lut3d/Lut3DGrid.h"

// The text file of a whole 3D LUT: one output code per line, the red, green
// and blue output of node (0, 0, 0), then of node (0, 0, 1) and so on with blue
// fastest, up to node (16, 16, 16).
namespace tintor {

// Where the file is read from when the caller names none.
inline constexpr const char* kLut3DTextFileDefaultPath = "/usr/local/lib/Target3DLUT_RGB.txt";

inline constexpr std::size_t kLut3DTextFileValueCount = 3 * lut3d::kNodeCount;  // 14,739
inline constexpr std::size_t kLut3DTextFileLongestLine = 99;                    // characters, without the line end

// Value n (from 0) is channel n mod 3 (red, green, blue) of node n div 3, the
// node index of the working 3D LUT.
using Lut3DTextFileValues = std::array<std::int32_t, kLut3DTextFileValueCount>;

// Reads the file whole. Each line holds one code 0..255 in decimal, with
// blanks around it if need be; lines end in a line feed (a carriage return
// before it is allowed), the last one may end the file instead. A file that
// cannot be read, a blank or overlong line, text that is not such a code, and
// a file with fewer or more than 14,739 lines are refused: false, with
// `error` naming the file and the line. `values` is written only when the
// whole file is good.
bool readLut3DTextFile(const std::filesystem::path& file, Lut3DTextFileValues& values, std::string& error);

}  // namespace tintor
