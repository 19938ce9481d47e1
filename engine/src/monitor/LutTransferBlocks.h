#pragma once

#include <cstdint>

// The block transfer shared by the USB writers: per channel frame the header
// word, a status read, the length word, a status read, the data as one block,
// the checksum word and a status read.
namespace tintor::monitor {

// Waits after each step of a channel, in milliseconds.
struct BlockTransferWaits {
    long afterHeader = 0;
    long afterHeaderStatus = 0;
    long afterLength = 0;
    long afterLengthStatus = 0;
    long beforeRedData = 0;
    long afterData = 300;
    long afterChecksum = 0;
    long afterChecksumStatus = 0;
    long afterChannel = 100;
    long afterRedChannel = 0;  // on top of afterChannel
};

struct BlockTransferLayout {
    const char* logName;  // nullptr: the writer logs nothing
    std::uint32_t frameWords;
    bool sendsLowBytes;         // the data block carries the low byte of each data word
    bool redFrameOnly;          // one table for all channels, sent with `headerOverride`
    std::uint16_t headerOverride;
    bool appendsZeroDataWord;   // the checksum position is sent as one more data word, 0
    BlockTransferWaits waits;
    const char* completionLog = nullptr;  // logged after a transfer that succeeded
};

std::int32_t writeBlockFrames(const BlockTransferLayout& layout, std::uint16_t* red, std::uint16_t* green,
                              std::uint16_t* blue, std::uint32_t words);

}  // namespace tintor::monitor
