/*
 * Serialises a display profile from one table of rows that pair a tag signature with a size
 * function and an encoder. The layout pass asks the rows for sizes and assigns offsets; the
 * writing pass then emits header, directory and tag data at those offsets. Both passes walk the
 * table by the same index, so directory entry i and row i must stay the same tag. Content is
 * checked first, because the LUT rows dereference optional members.
 */
#include "icc/IccProfileWriter.h"

#include "icc/IccBytes.h"
#include "icc/IccHeader.h"
#include "icc/IccTagTypes.h"

namespace tintor::icc {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kDirectoryEntrySize = 12;

// Adding 3 and clearing the two low bits leaves multiples of 4 alone: 78322 becomes 78324, and
// 2196 stays.
std::size_t roundUpTo4(std::size_t value) { return (value + 3) & ~std::size_t{3}; }

// One directory row: the tag's signature, its size and its encoder.
struct TagRow {
    std::string_view signature;
    std::size_t (*size)(const IccProfileContent&);
    void (*write)(IccByteSink&, const IccProfileContent&);
};

// The member is a template argument rather than a parameter because a lambda that captures
// something does not convert to the plain function pointers of TagRow.
template <IccXyz IccProfileContent::*value>
constexpr TagRow xyzRow(std::string_view signature) {
    return {signature, [](const IccProfileContent&) { return kXyzTagSize; },
            [](IccByteSink& sink, const IccProfileContent& content) { writeXyzType(sink, content.*value); }};
}

constexpr TagRow curveRow(std::string_view signature) {
    return {signature, [](const IccProfileContent&) { return kCurveTagSize; },
            [](IccByteSink& sink, const IccProfileContent& content) { writeCurveType(sink, content.toneCurve); }};
}

// Both lambdas need the optional to hold a LUT. That holds when the content passed isWritable and
// the row lies within tagCountOf; layOutTags called directly leaves it to its caller to set both
// LUTs.
template <std::optional<IccLut16> IccProfileContent::*lut>
constexpr TagRow lutRow(std::string_view signature) {
    return {signature, [](const IccProfileContent& content) { return lut16TypeSize(*(content.*lut)); },
            [](IccByteSink& sink, const IccProfileContent& content) { writeLut16Type(sink, *(content.*lut)); }};
}

// The order is part of the layout: a matrix-based profile uses the first 11 rows, so the four LUT
// rows have to stay last, and a new row changes the tag counts and the fixed profile sizes below.
constexpr TagRow kTagRows[] = {
    {"cprt", [](const IccProfileContent&) { return kTextTagSize; },
     [](IccByteSink& sink, const IccProfileContent& content) { writeTextType(sink, content.copyright); }},
    {"desc", [](const IccProfileContent&) { return kDescriptionTagSize; },
     [](IccByteSink& sink, const IccProfileContent& content) { _textDescriptionType(sink, content.description); }},
    xyzRow<&IccProfileContent::mediaWhite>("wtpt"),
    curveRow("rTRC"),
    curveRow("gTRC"),
    curveRow("bTRC"),
    xyzRow<&IccProfileContent::redColorant>("rXYZ"),
    xyzRow<&IccProfileContent::greenColorant>("gXYZ"),
    xyzRow<&IccProfileContent::blueColorant>("bXYZ"),
    {"chad", [](const IccProfileContent&) { return kSf32TagSize; },
     [](IccByteSink& sink, const IccProfileContent& content) { writeSf32Type(sink, content.chromaticAdaptation); }},
    xyzRow<&IccProfileContent::luminance>("lumi"),
    lutRow<&IccProfileContent::deviceToPcs>("A2B0"),
    lutRow<&IccProfileContent::deviceToPcs>("A2B1"),
    lutRow<&IccProfileContent::pcsToDevice>("B2A0"),
    lutRow<&IccProfileContent::pcsToDevice>("B2A1"),
};
constexpr std::size_t kMatrixBasedTagCount = 11;
constexpr std::size_t kTableBasedTagCount = 15;
// The sizes the header gives; the tag data ends at 2196 and 78322.
constexpr std::size_t kMatrixBasedProfileSize = 2212;
constexpr std::size_t kTableBasedProfileSize = 78340;

bool hasTables(const IccProfileContent& content) { return content.deviceToPcs.has_value(); }

std::size_t tagCountOf(const IccProfileContent& content) {
    return hasTables(content) ? kTableBasedTagCount : kMatrixBasedTagCount;
}

bool isWritable(const IccProfileContent& content) {
    if (content.deviceToPcs.has_value() != content.pcsToDevice.has_value()) return false;
    return !hasTables(content) || (isConsistent(*content.deviceToPcs) && isConsistent(*content.pcsToDevice));
}

}  // namespace

std::vector<IccTagDirectoryEntry> layOutTags(const IccProfileContent& content) {
    const std::size_t count = tagCountOf(content);
    std::vector<IccTagDirectoryEntry> directory;
    // The 4 bytes are the tag count. With 11 tags the data starts at 128 + 4 + 132 = 264, with 15
    // at 312.
    std::size_t offset = kHeaderSize + 4 + kDirectoryEntrySize * count;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t size = kTagRows[i].size(content);
        directory.push_back({kTagRows[i].signature, static_cast<std::uint32_t>(offset),
                             static_cast<std::uint32_t>(size)});
        offset = roundUpTo4(offset + size);
    }
    return directory;
}

std::vector<std::uint8_t> Kest_VEDU_MakeProfile(const IccProfileContent& content) {
    if (!isWritable(content)) return {};
    const auto directory = layOutTags(content);
    const std::size_t profileSize = hasTables(content) ? kTableBasedProfileSize : kMatrixBasedProfileSize;
    // The profile size is fixed, so LUTs with larger tables than it has room for are refused here,
    // before anything is written.
    if (directory.back().offset + directory.back().size > profileSize) return {};

    IccHeader header = content.header;
    header.profileSize = static_cast<std::uint32_t>(profileSize);
    header.tagCount = static_cast<std::uint32_t>(directory.size());

    // Zero-filling supplies the alignment gaps, the unused rest of the description tag and the
    // bytes after the last tag, none of which the loops below need to write.
    std::vector<std::uint8_t> profile(profileSize, 0);
    IccByteSink sink(profile);
    writeIccHeader(sink, header);
    sink.putUInt32(header.tagCount);
    for (const auto& entry : directory) {
        sink.putSignature(entry.signature);
        sink.putUInt32(entry.offset);
        sink.putUInt32(entry.size);
    }
    // Ascending order matters. The LUT encoder writes two zeros past its counted size; when that
    // size is already a multiple of 4 they land on the start of the next tag, which is then
    // written over them.
    for (std::size_t i = 0; i < directory.size(); ++i) {
        sink.seek(directory[i].offset);
        kTagRows[i].write(sink, content);
    }
    if (sink.overflowed()) return {};
    return profile;
}

}  // namespace tintor::icc
