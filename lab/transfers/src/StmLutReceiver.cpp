/*
 * Receives one compressed channel at a time, in one or two phases, and stores the decoded entries
 * in the table set. Command words go through writeWord and data through the two block functions,
 * all tied together by m_stage. Decoding waits until the last checksum of the channel, because it
 * needs the stream and the optional extra data together. Until then the status stays at go-on,
 * also between the two phases.
 */
#include "StmLutReceiver.h"

#include <string>

namespace lab::transfers {
namespace {

constexpr std::uint16_t kExtraFlag = 32;
constexpr std::uint16_t kSecondPhaseFlag = 128;
constexpr std::uint16_t kParameterCount = 5;

std::uint16_t baseHeader(std::uint16_t header) {
    return static_cast<std::uint16_t>(header & ~kExtraFlag);
}

bool isChannelHeader(std::uint16_t header) {
    const std::uint16_t base = baseHeader(header);
    // Each header is a table number, 1 or 4, plus 8 for each channel.
    return base == 1 || base == 9 || base == 17 || base == 4 || base == 12 || base == 20;
}

std::uint16_t xorOfExtra(const StmExtraStream& extra) {
    // The five parameters are part of this checksum, although they arrive in a separate block from
    // the values.
    std::uint16_t checksum = static_cast<std::uint16_t>(extra.spanStart ^ extra.spanEnd ^ extra.mode ^
                                                        extra.spanEntries ^ extra.endValue);
    for (const std::uint16_t value : extra.values) checksum ^= value;
    return checksum;
}

}  // namespace

StmLutReceiver::StmLutReceiver(GammaTableSet& tables, FaultLog& faults) : m_tables(tables), m_faults(faults) {}

void StmLutReceiver::writeWord(std::uint16_t word) {
    switch (m_stage) {
    case Stage::Idle:
        startChannel(word);
        return;
    case Stage::Length:
        if (word != kStmEntries) return fail("byte count " + std::to_string(word));
        m_stage = Stage::Stream;
        return;
    case Stage::Checksum: {
        std::uint16_t checksum = 0;
        // Bytes are widened and not paired, so a correct checksum never exceeds 255.
        for (const std::uint8_t byte : m_stream) checksum ^= byte;
        if (word != checksum) return fail("stream checksum mismatch");
        if ((m_header & kExtraFlag) == 0) return finishChannel();
        m_stage = Stage::ExtraHeader;
        return;
    }
    case Stage::ExtraHeader:
        // Compared with the full first header, flag included: header 41 (32 + 9) must be followed
        // by 169.
        if (word != m_header + kSecondPhaseFlag) return fail("second-phase header " + std::to_string(word));
        m_stage = Stage::ExtraLength;
        return;
    case Stage::ExtraLength:
        // The count covers the five parameters as well, so 8 announces 3 values. Refusing 5 or
        // less keeps the subtraction from wrapping and rules out an empty extra stream.
        if (word <= kParameterCount) return fail("extra length " + std::to_string(word));
        m_extraCount = static_cast<std::uint16_t>(word - kParameterCount);
        m_stage = Stage::Parameters;
        return;
    case Stage::ExtraChecksum:
        if (word != xorOfExtra(*m_extra)) return fail("extra stream checksum mismatch");
        return finishChannel();
    default:
        return fail("a command word where a block was due");
    }
}

void StmLutReceiver::startChannel(std::uint16_t header) {
    m_header = header;
    // Old stream and extra data are cleared here, so a channel without a second phase reaches the
    // decoder with m_extra empty.
    m_stream.clear();
    m_extra.reset();
    m_status = kStatusGoOn;
    if (!isChannelHeader(header)) return fail("unknown header word " + std::to_string(header));
    m_stage = Stage::Length;
}

bool StmLutReceiver::receiveBytes(GammaBlockRoute route, std::span<const std::uint8_t> bytes) {
    if (m_stage != Stage::Stream || route != GammaBlockRoute::Normal || bytes.size() != kStmEntries) {
        fail("a byte block that is not the compressed stream");
        return false;
    }
    m_stream.assign(bytes.begin(), bytes.end());
    m_stage = Stage::Checksum;
    return true;
}

bool StmLutReceiver::receiveWords(GammaBlockRoute route, std::span<const std::uint16_t> words) {
    if (route != GammaBlockRoute::Normal) {
        fail("a block through the wrong callback");
        return false;
    }
    // The stage decides what a word block means: the parameters must come first, since they create
    // the m_extra that the values are then put into.
    if (m_stage == Stage::Parameters && words.size() == kParameterCount) {
        m_extra = StmExtraStream{words[0], words[1], words[2], words[3], words[4], {}};
        m_stage = Stage::Extra;
        return true;
    }
    if (m_stage == Stage::Extra && words.size() == m_extraCount) {
        m_extra->values.assign(words.begin(), words.end());
        m_stage = Stage::ExtraChecksum;
        return true;
    }
    fail("a word block that is neither the parameters nor the extra stream");
    return false;
}

void StmLutReceiver::finishChannel() {
    std::string fault;
    const auto entries = decodeStmStream(m_stream, m_extra, fault);
    if (!entries) return fail(fault);
    const std::uint16_t base = baseHeader(m_header);
    // Header 52 has base 20, so the channel is 20 / 8 = 2 and the table is 20 % 8 = 4.
    const int channel = base / 8;
    const auto table = static_cast<std::uint16_t>(base % 8);  // 1: first table, 4: second
    m_tables.store(GammaFrameFamily::Stm, table, channel, *entries);
    m_stage = Stage::Idle;
    // A finished channel is applied: the gamma step's final check waits for this.
    m_status = kStatusApplied;
}

void StmLutReceiver::fail(const std::string& reason) {
    m_faults.push_back("STM gamma LUT: " + reason);
    m_stage = Stage::Idle;
    m_status = kStatusError;
}

}  // namespace lab::transfers
