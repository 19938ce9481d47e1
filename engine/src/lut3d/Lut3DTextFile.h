#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "lut3d/Lut3DGrid.h"
#include "lut3d/Lut3DNodes.h"

// The text file of a whole 3D LUT: one output code per line, the red, green
// and blue output of node (0, 0, 0), then of node (0, 0, 1) and so on with blue
// fastest, up to node (16, 16, 16).
namespace tintor {

// Where the file is read from when the caller names none.
inline constexpr const char* kLut3DTextFileDefaultPath = "/usr/local/lib/Target3DLUT_RGB.txt";

inline constexpr std::size_t kLut3DTextFileValueCount = 3 * lut3d::kNodeCount;  // 14,739
inline constexpr std::size_t kLut3DTextFilePiece = 99;                          // characters read at a time

// Value n (from 0) is channel n mod 3 (red, green, blue) of node n div 3, the
// node index of the working 3D LUT.
using Lut3DTextFileValues = std::array<std::int32_t, kLut3DTextFileValueCount>;

// A piece's value as atoi reads it: leading white space, an optional sign,
// decimal digits; what follows is ignored, no digits give 0. A number beyond
// the int32 range is held at its end.
std::int32_t lut3DTextValue(std::string_view piece);

// Reads the stream in pieces of at most 99 characters, each up to and
// including a line feed (a longer line gives several pieces). A piece that
// starts with the line feed is an empty line and skipped; every other piece
// gives one value. Fewer or more than 14,739 values, or a read error, are
// refused: false, with `error` naming `name`. `values` is written only when
// the stream is good.
bool readLut3DTextStream(std::FILE* stream, const std::string& name, Lut3DTextFileValues& values,
                         std::string& error);
// The same for a file; one that cannot be opened is refused.
bool readLut3DTextFile(const std::filesystem::path& file, Lut3DTextFileValues& values, std::string& error);

// Gives every node of `lut` its grid code as input and the file's values as
// output. A value beyond -255..510 is held there: output - input stays in
// range, and the delta words hold every difference beyond ±255 at ±255 anyway.
void lut3DTextFileNodes(const Lut3DTextFileValues& values, Lut3DNodeArray& lut);

}  // namespace tintor
