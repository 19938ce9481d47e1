/*
 * Encodes tag types field by field into a byte sink, starting at its current position. Each
 * encoder begins with the type signature and four reserved zero bytes, then writes its data. The
 * sizes the directory is built from are computed apart from the encoders, so a change to a field
 * must be made in both places. LUT encoding relies on table lengths that isConsistent has checked.
 */
#include "icc/IccTagTypes.h"

#include <algorithm>

#include "icc/IccBytes.h"

namespace tintor::icc {
namespace {

// Includes a terminating zero, so 41 characters of the notice remain.
constexpr std::size_t kNoticeField = 42;
// 8 bytes of type head, 4 of channel and grid counts, 36 of matrix and 4 of table entry counts.
constexpr std::size_t kLut16HeadSize = 52;

void putTypeHead(IccByteSink& sink, std::string_view type) {
    sink.putSignature(type);
    sink.putUInt32(0);
}

void putUInt16Values(IccByteSink& sink, const std::vector<std::uint16_t>& values) {
    for (const std::uint16_t value : values) sink.putUInt16(value);
}

}  // namespace

void writeTextType(IccByteSink& sink, std::string_view text) {
    putTypeHead(sink, "text");
    const std::string_view notice = text.substr(0, std::min(text.size(), kNoticeField - 1));
    sink.putText(notice);
    // At least 100 - 8 - 41 = 51 zeros follow, which also terminate the text.
    sink.putZeros(kTextTagSize - 8 - notice.size());
}

void _textDescriptionType(IccByteSink& sink, std::string_view whole) {
    // A text too long for the tag is cut, so that it cannot run into the next tag.
    const std::string_view text = whole.substr(0, std::min(whole.size(), kDescriptionTagSize - 25));
    putTypeHead(sink, "desc");
    // The count includes the terminating zero.
    sink.putUInt32(static_cast<std::uint32_t>(text.size() + 1));
    sink.putText(text);
    sink.putUInt8(0);
    sink.putUInt32(0);  // Unicode language code
    sink.putUInt32(0);  // Unicode count
    sink.putUInt16(0);  // ScriptCode code
    sink.putUInt16(0);  // ScriptCode count and the first byte of its text
}

void writeXyzType(IccByteSink& sink, const IccXyz& value) {
    putTypeHead(sink, "XYZ ");
    sink.putS15Fixed16(value.X);
    sink.putS15Fixed16(value.Y);
    sink.putS15Fixed16(value.Z);
}

void writeCurveType(IccByteSink& sink, const std::array<std::uint16_t, kToneCurveEntries>& curve) {
    putTypeHead(sink, "curv");
    sink.putUInt32(static_cast<std::uint32_t>(curve.size()));
    for (const std::uint16_t entry : curve) sink.putUInt16(entry);
}

void writeSf32Type(IccByteSink& sink, const std::array<float, 9>& matrix) {
    putTypeHead(sink, "sf32");
    for (const float element : matrix) sink.putS15Fixed16(element);
}

// With 256 input entries the input tables must hold 768 values; the grid must hold 729 × 3 = 2187.
// The encoder writes the vectors whole, so a wrong length would shift what follows it.
bool isConsistent(const IccLut16& lut) {
    return lut.inputEntries >= 2 && lut.outputEntries >= 2 &&
           lut.inputTables.size() == static_cast<std::size_t>(lut.inputEntries) * kLutChannels &&
           lut.outputTables.size() == static_cast<std::size_t>(lut.outputEntries) * kLutChannels &&
           lut.grid.size() == static_cast<std::size_t>(kLutGridNodes) * kLutChannels;
}

std::size_t lut16TypeSize(const IccLut16& lut) {
    return kLut16HeadSize + 2 * (lut.inputTables.size() + lut.grid.size() + lut.outputTables.size());
}

void writeLut16Type(IccByteSink& sink, const IccLut16& lut) {
    putTypeHead(sink, "mft2");
    sink.putUInt8(kLutChannels);
    sink.putUInt8(kLutChannels);
    sink.putUInt8(kLutGridPoints);
    sink.putUInt8(0);
    for (const float element : lut.matrix) sink.putS15Fixed16(element);
    sink.putUInt16(lut.inputEntries);
    sink.putUInt16(lut.outputEntries);
    putUInt16Values(sink, lut.inputTables);
    putUInt16Values(sink, lut.grid);
    putUInt16Values(sink, lut.outputTables);
    // Outside lut16TypeSize: with an even sum of input and output entries these two bytes are
    // exactly the padding up to the next multiple of 4.
    sink.putZeros(2);
}

}  // namespace tintor::icc
