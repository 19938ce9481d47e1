#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "lab/transfers/DecodedTables.h"
#include "lab/transfers/TransferDecoder.h"

// The channel frames a scaler type accepts on the gamma-LUT register: a header
// word and a length word select one format.
namespace lab::transfers {

enum class DataTransport { RegisterWords, ByteBlock, WordBlock };

struct GammaFrameFormat {
    GammaFrameFamily family;
    std::uint16_t header;
    int channel;           // 0..2; the Realtek pre table stores into all three
    std::uint16_t lengthWord;
    std::uint16_t tableHeader;
    DataTransport transport;
    bool zeroWordAppended;  // one more data word than the length word says, always 0
};

std::vector<GammaFrameFormat> gammaFrameFormats(std::int32_t scalerType);

// Every format of the scaler that starts with this header word.
bool isGammaFrameHeader(std::int32_t scalerType, std::uint16_t header);
std::optional<GammaFrameFormat> findGammaFrameFormat(std::int32_t scalerType, std::uint16_t header,
                                                     std::uint16_t lengthWord);

// The block callback the scaler's transfers use.
GammaBlockRoute gammaBlockRoute(std::int32_t scalerType);

// HDR data: scalers 6 and 21, header 6, 14 or 22.
bool isHdrHeader(std::int32_t scalerType, std::uint16_t header);

}  // namespace lab::transfers
