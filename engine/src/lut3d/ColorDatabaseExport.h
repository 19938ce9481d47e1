#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "lut3d/CubeLut.h"

// The colour database's text exports. Every line ends in one carriage return
// and no line feed; the header ends in two.
//   ColorDB LUT: "R,\tG,\tB,\t\tX,\t\tY,\t\tZ" then per code "%d,\t%d,\t%d,\t%f,\t%f,\t%f"
//   target LUT:  "R,\tG,\tB,\tR',\tG',\tB'"    then per code "%d,\t%d,\t%d,\t%d,\t%d,\t%d"
// Codes run red outermost, blue innermost; a code the table lacks is written
// as zero and is present in the table afterwards.
namespace tintor {

inline constexpr std::string_view kColorDBExportHeader = "R,\tG,\tB,\t\tX,\t\tY,\t\tZ\r\r";
inline constexpr std::string_view kTargetLutExportHeader = "R,\tG,\tB,\tR',\tG',\tB'\r\r";
inline constexpr std::string_view kColorDBExportPrefix = "ColorDB_3DLUT_Export";
inline constexpr std::string_view kTargetLutExportPrefix = "Target_3DLUT_Export";

// The codes an export visits: each channel from its begin up to but excluding
// its end, within 0..256.
struct ExportRange {
    std::int32_t rBegin = 0, rEnd = 256;
    std::int32_t gBegin = 0, gEnd = 256;
    std::int32_t bBegin = 0, bEnd = 256;
};

// The user's Desktop: $XDG_DESKTOP_DIR when it holds an absolute path, else ~/Desktop.
std::filesystem::path desktopFolder();

// <folder>/<prefix><seconds>.txt, the seconds since 1 January 2001 00:00:00 UTC
// at `now`, truncated toward zero.
std::filesystem::path exportFilePath(const std::filesystem::path& folder, std::string_view prefix,
                                     std::chrono::system_clock::time_point now);

// Write the export of `range` to `file` through a temporary file beside it,
// renamed into place (a file of that name is replaced; missing folders are
// made). False, with `file` untouched and `error` saying why, when it cannot
// be written.
bool writeColorDBExport(CCubeLUT& store, const std::filesystem::path& file, const ExportRange& range,
                        std::string& error);
bool writeTargetLutExport(CCubeLUT& store, const std::filesystem::path& file, const ExportRange& range,
                          std::string& error);

}  // namespace tintor
