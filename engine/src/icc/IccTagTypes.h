#pragma once

#include <cstddef>
#include <string_view>

#include "icc/IccProfileContent.h"
#include "tintor/TintorExport.h"

// Encoders of the version-2 tag types the engine writes. Each writes the whole
// tag (type signature, reserved bytes, data) at the sink's position, and each
// size function gives the bytes its encoder writes.
namespace tintor::icc {

class IccByteSink;

// "text": the notice, zero-padded to a 100-byte tag.
inline constexpr std::size_t kTextTagSize = 100;
void writeTextType(IccByteSink& sink, std::string_view text);

// "desc" (textDescriptionType): ASCII with its terminating zero, empty Unicode
// and ScriptCode parts. The directory gives the tag 116 bytes whatever the
// text; the encoder writes 24 bytes plus the text, and the bytes after them
// stay zero.
inline constexpr std::size_t kDescriptionTagSize = 116;
extern "C" TINTOR_EXPORT void _textDescriptionType(IccByteSink& sink, std::string_view text);

inline constexpr std::size_t kXyzTagSize = 20;
void writeXyzType(IccByteSink& sink, const IccXyz& value);

inline constexpr std::size_t kCurveTagSize = 12 + 2 * kToneCurveEntries;
void writeCurveType(IccByteSink& sink, const std::array<std::uint16_t, kToneCurveEntries>& curve);

inline constexpr std::size_t kSf32TagSize = 44;
void writeSf32Type(IccByteSink& sink, const std::array<float, 9>& matrix);

// "mft2" (lut16Type). The size counts the tag only, not the two zero bytes the
// encoder writes after it.
std::size_t lut16TypeSize(const IccLut16& lut);
void writeLut16Type(IccByteSink& sink, const IccLut16& lut);

// The table's counts agree with its entry counts and three channels.
bool isConsistent(const IccLut16& lut);

}  // namespace tintor::icc
