/*
 * Converts between the engine's table calls and the bytes that travel to and from the maker's
 * monitors. encodeBlock and encodeRequest build outgoing messages, replyPayload checks and unwraps
 * an answer, and wordsOf turns its payload into 16-bit values. Words travel high byte first in
 * both directions. The functions keep no state.
 */
#include "platform/panelink/MakerTables.h"

namespace platform::panelink::maker {

namespace {

void putWord(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Shifted by one, so an enumerator with value 0 travels as 1.
std::uint8_t transferNumber(BlockTransfer transfer) { return static_cast<std::uint8_t>(transfer) + 1; }

}  // namespace

MakerRead readOf(TableRead table) {
    switch (table) {
        case TableRead::OneDLut: return MakerRead::OneDLut;
        case TableRead::ThreeDLut: return MakerRead::ThreeDLut;
        case TableRead::ToneMapping: return MakerRead::ToneMapping;
        case TableRead::Matrix: return MakerRead::Matrix;
        case TableRead::TargetPixel: return MakerRead::TargetPixel;
    }
    // Reached only by a value outside the enumerators listed above.
    return MakerRead::OneDLut;
}

std::optional<std::vector<std::uint8_t>> encodeBlock(BlockTransfer transfer, std::span<const std::uint8_t> data,
                                                     std::uint16_t selector, int variant) {
    // The header's share is taken off the limit rather than added to the data size, so a huge size
    // cannot wrap round. The variant has one byte to travel in.
    if (data.size() > kLargestTableBytes - kBlockHeaderBytes || variant < 0 || variant > 0xFF) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kBlockHeaderBytes + data.size());
    bytes.push_back(transferNumber(transfer));
    bytes.push_back(static_cast<std::uint8_t>(variant));
    putWord(bytes, selector);
    const auto length = static_cast<std::uint32_t>(data.size());
    // The length takes four bytes as two words, high word first: 5 data bytes give 0, 0, 0, 5.
    putWord(bytes, static_cast<std::uint16_t>(length >> 16));
    putWord(bytes, static_cast<std::uint16_t>(length & 0xFFFF));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::vector<std::uint8_t> encodeRequest(MakerRead read, const TableRequest& request) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kRequestBytes);
    bytes.push_back(static_cast<std::uint8_t>(read));
    putWord(bytes, request.start);
    putWord(bytes, request.count);
    putWord(bytes, request.pictureModeValue);
    putWord(bytes, request.kind);
    // One byte, unlike its neighbours. It lands at offset 9, after the read code and four words,
    // and moves the clip point to offset 10.
    bytes.push_back(request.channel);
    putWord(bytes, request.clipPoint);
    putWord(bytes, request.x);
    putWord(bytes, request.y);
    return bytes;
}

std::optional<std::span<const std::uint8_t>> replyPayload(MakerRead read, std::span<const std::uint8_t> reply) {
    if (reply.size() < kReplyHeaderBytes || reply[0] != static_cast<std::uint8_t>(read)) return std::nullopt;
    const std::size_t length = (std::size_t{reply[1]} << 8) | reply[2];
    // The length must match exactly, so both a cut-off reply and one with trailing bytes are
    // refused.
    if (reply.size() != kReplyHeaderBytes + length) return std::nullopt;
    // A view into the caller's reply, which must outlive it.
    return reply.subspan(kReplyHeaderBytes);
}

std::optional<std::vector<std::uint16_t>> wordsOf(std::span<const std::uint8_t> payload) {
    // An odd byte count cannot be whole words; an empty payload gives an empty list.
    if (payload.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint16_t> words;
    words.reserve(payload.size() / 2);
    for (std::size_t i = 0; i < payload.size(); i += 2) {
        words.push_back(static_cast<std::uint16_t>((payload[i] << 8) | payload[i + 1]));
    }
    return words;
}

}  // namespace platform::panelink::maker
