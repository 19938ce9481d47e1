#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/panelink/PanelinkBackend.h"

// The maker's block transfers and table reads carried over DDC/CI table
// features, which only the maker's firmware understands.
//
// A block is one Table Write to kBlockTableCode: a header of the transfer's
// number, the variant, the selector (high byte first) and the block's length
// (4 bytes, high byte first), then the block's bytes unchanged.
//
// A read is a Table Write of a 16-byte request to kReadTableCode (the read's
// number, then start, count, picture mode, kind, the channel byte, clip point,
// x and y, 16-bit values high byte first), then a Table Read of the same code.
// The reply echoes the read's number, gives its payload length in bytes (high
// byte first) and the payload; 16-bit values in it are high byte first.
namespace platform::panelink::maker {

inline constexpr std::uint8_t kBlockTableCode = 0xF0;
inline constexpr std::uint8_t kReadTableCode = 0xF1;

// A DDC/CI table offset is 16 bits wide: no table is longer.
inline constexpr std::size_t kLargestTableBytes = 0xFFFF;
inline constexpr std::size_t kBlockHeaderBytes = 8;
inline constexpr std::size_t kRequestBytes = 16;
inline constexpr std::size_t kReplyHeaderBytes = 3;

enum class MakerRead : std::uint8_t {
    OneDLut = 1,
    ThreeDLut = 2,
    ToneMapping = 3,
    Matrix = 4,
    TargetPixel = 5,
    ReferenceSensor = 6,
    SerialNumber = 7,
    PeakBrightness = 8,
};

MakerRead readOf(TableRead table);

// The table bytes of a block; nothing when they would not fit in one table.
std::optional<std::vector<std::uint8_t>> encodeBlock(BlockTransfer transfer, std::span<const std::uint8_t> data,
                                                     std::uint16_t selector, int variant);

std::vector<std::uint8_t> encodeRequest(MakerRead read, const TableRequest& request);

// The payload of a reply to `read`; nothing when the reply is malformed (too
// short, another read's number, a length that disagrees with its size).
std::optional<std::span<const std::uint8_t>> replyPayload(MakerRead read, std::span<const std::uint8_t> reply);

// 16-bit values of a payload, high byte first; nothing for an odd length.
std::optional<std::vector<std::uint16_t>> wordsOf(std::span<const std::uint8_t> payload);

}  // namespace platform::panelink::maker
