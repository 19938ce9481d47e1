#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "icc/IccProfileContent.h"
#include "tintor/TintorExport.h"

// Lays out and serialises a display profile: header, tag directory and tags.
namespace tintor::icc {

struct IccTagDirectoryEntry {
    std::string_view signature;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// The directory in writing order: 11 tags for a matrix-based profile, 15 with
// the LUTs. The first tag starts after the directory; each further tag at the
// previous one's end rounded up to a multiple of 4.
std::vector<IccTagDirectoryEntry> layOutTags(const IccProfileContent& content);

// The whole profile: 2212 bytes matrix-based, 78340 table-based (the bytes
// after the last tag are zero). Empty when the content cannot be written (LUTs
// whose counts disagree or that do not fit, only one of the two LUT directions).
extern "C" TINTOR_EXPORT std::vector<std::uint8_t> Kest_VEDU_MakeProfile(const IccProfileContent& content);

}  // namespace tintor::icc
