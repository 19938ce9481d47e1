// libFuzzer entry for the 3D LUT text file: any bytes through the reader, the
// node fill and the delta packing. The values are checked against the C
// library's own reading (fgets in pieces of 99 characters, strtol held at the
// int32 range); a refusal leaves the values as they were, and every delta
// word of an accepted file is a well-formed word.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "lut3d/Lut3DTextFile.h"
#include "lut3d/MStarDeltaLut.h"

namespace {

std::FILE* openBytes(std::vector<char>& bytes) {
    // A stream over no bytes is an empty file.
    return bytes.empty() ? std::fopen("/dev/null", "r") : fmemopen(bytes.data(), bytes.size(), "r");
}

std::vector<std::int32_t> libraryReading(std::vector<char> bytes) {
    std::vector<std::int32_t> values;
    std::FILE* stream = openBytes(bytes);
    if (stream == nullptr) __builtin_trap();
    char piece[tintor::kLut3DTextFilePiece + 1];
    while (std::fgets(piece, sizeof piece, stream) != nullptr) {
        if (piece[0] == '\n') continue;
        const long value = std::strtol(piece, nullptr, 10);
        values.push_back(static_cast<std::int32_t>(std::clamp<long>(value, std::numeric_limits<std::int32_t>::min(),
                                                                    std::numeric_limits<std::int32_t>::max())));
    }
    std::fclose(stream);
    return values;
}

bool wellFormed(std::uint16_t word) {
    constexpr std::uint16_t kNegative = 0x200;
    const std::uint16_t magnitude = word & static_cast<std::uint16_t>(~kNegative);
    return magnitude <= 510 && magnitude % 2 == 0 && word != kNegative;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    const std::vector<std::int32_t> expected = libraryReading(bytes);

    std::FILE* stream = openBytes(bytes);
    if (stream == nullptr) __builtin_trap();
    constexpr std::int32_t kUntouched = 0x5A5A5A5A;
    static tintor::Lut3DTextFileValues values;
    values.fill(kUntouched);
    std::string error;
    const bool read = tintor::readLut3DTextStream(stream, "fuzz input", values, error);
    std::fclose(stream);

    if (expected.size() != tintor::kLut3DTextFileValueCount) {
        if (read || error.empty()) __builtin_trap();
        if (std::any_of(values.begin(), values.end(), [](std::int32_t v) { return v != kUntouched; })) {
            __builtin_trap();
        }
        return 0;
    }
    if (!read || !std::equal(values.begin(), values.end(), expected.begin())) __builtin_trap();

    static tintor::Lut3DNodeArray lut;
    tintor::lut3DTextFileNodes(values, lut);
    for (const tintor::S_3DLUT_NODE& node : lut) {
        for (const std::int32_t out : {node.stOut.iRed, node.stOut.iGreen, node.stOut.iBlue}) {
            if (out < -255 || out > 510) __builtin_trap();
        }
    }
    static tintor::MStarDeltaLut words;
    tintor::packMStarDeltaLut(lut, words);
    if (!std::all_of(words.begin(), words.end(), wellFormed)) __builtin_trap();
    return 0;
}
