/*
 * Runs the gamma transfer as a state machine: each command word or block is accepted only in the
 * stage that expects it, and moves the frame to the next stage. Data is collected in m_data and
 * reaches the table set only after the checksum matches, so a refused frame leaves the stored
 * tables as they were. HDR blocks take a shorter path, from header straight to block, with no
 * length or checksum word. Each refusal goes through fail, which logs it and returns to Idle.
 */
#include "GammaLutReceiver.h"

#include <string>

#include "GammaFrameDecoding.h"
#include "HdrBlockDecoding.h"

namespace lab::transfers {
namespace {

std::uint16_t xorOf(const std::vector<std::uint16_t>& words) {
    std::uint16_t checksum = 0;
    for (const std::uint16_t word : words) checksum ^= word;
    return checksum;
}

}  // namespace

GammaLutReceiver::GammaLutReceiver(std::int32_t scalerType, GammaTableSet& tables, std::vector<HdrBlock>& hdrBlocks,
                                   FaultLog& faults)
    : m_scalerType(scalerType), m_tables(tables), m_hdrBlocks(hdrBlocks), m_faults(faults) {}

void GammaLutReceiver::writeWord(std::uint16_t word) {
    // After a refusal the stage is Idle, so the next word is read as a new header whatever the
    // sender meant it to be.
    switch (m_stage) {
    case Stage::Idle:
        startFrame(word);
        break;
    case Stage::Length:
        takeLength(word);
        break;
    case Stage::Data:
        takeDataWord(word);
        break;
    case Stage::Checksum:
        takeChecksum(word);
        break;
    case Stage::HdrBlock:
        fail("a command word where the HDR block was due");
        break;
    }
}

void GammaLutReceiver::startFrame(std::uint16_t header) {
    m_header = header;
    m_format.reset();
    m_data.clear();
    // Set before the header is judged, so that fail can replace it with the error status.
    m_status = kStatusGoOn;
    if (isHdrHeader(m_scalerType, header)) {
        m_stage = Stage::HdrBlock;
    } else if (isGammaFrameHeader(m_scalerType, header)) {
        m_stage = Stage::Length;
    } else {
        fail("unknown header word " + std::to_string(header));
    }
}

void GammaLutReceiver::takeLength(std::uint16_t lengthWord) {
    m_format = findGammaFrameFormat(m_scalerType, m_header, lengthWord);
    if (!m_format) {
        fail("length word " + std::to_string(lengthWord) + " does not fit header " + std::to_string(m_header));
        return;
    }
    m_stage = Stage::Data;
}

// Takes data one word at a time, for formats sent through the register. Block formats get their
// data from receiveBlock instead.
void GammaLutReceiver::takeDataWord(std::uint16_t word) {
    if (m_format->transport != DataTransport::RegisterWords) {
        fail("a data word where a block was due");
        return;
    }
    m_data.push_back(word);
    // The count alone ends the data: with a length word of 32, the word after the 32nd is taken as
    // the checksum.
    if (m_data.size() == expectedDataWords()) m_stage = Stage::Checksum;
}

void GammaLutReceiver::takeChecksum(std::uint16_t checksum) {
    if (checksum != xorOf(m_data)) {
        fail("checksum mismatch after header " + std::to_string(m_header));
        return;
    }
    // The checksum cannot stand in for this test: a last word that is not 0 passes it when the
    // sender included that word in the XOR.
    if (m_format->zeroWordAppended && m_data.back() != 0) {
        fail("the word after the data is not 0");
        return;
    }
    const auto entries = decodeGammaFrameData(m_format->family, m_data);
    if (m_format->family == GammaFrameFamily::RealtekPre) {
        // The single frame is stored three times, so framesReceived rises by 3 for it.
        for (int channel = 0; channel < 3; ++channel) m_tables.store(m_format->family, m_format->tableHeader, channel, entries);
    } else {
        m_tables.store(m_format->family, m_format->tableHeader, m_format->channel, entries);
    }
    m_stage = Stage::Idle;
    m_status = kStatusApplied;
}

// Needs m_format, which is set from the accepted length word until the next header.
std::size_t GammaLutReceiver::expectedDataWords() const {
    return m_format->lengthWord + (m_format->zeroWordAppended ? 1u : 0u);
}

bool GammaLutReceiver::receiveBlock(GammaBlockRoute route, std::span<const std::uint16_t> words,
                                    DataTransport transport) {
    // The stage is tested first because m_format may be empty outside the Data stage.
    if (m_stage != Stage::Data || m_format->transport != transport) {
        fail("a data block outside a frame's data, or of the wrong width");
        return false;
    }
    if (route != gammaBlockRoute(m_scalerType)) {
        fail("a data block through the wrong callback");
        return false;
    }
    if (words.size() != expectedDataWords()) {
        fail("a data block of " + std::to_string(words.size()) + " values; the length word says " +
             std::to_string(expectedDataWords()));
        return false;
    }
    m_data.assign(words.begin(), words.end());
    m_stage = Stage::Checksum;
    return true;
}

bool GammaLutReceiver::receiveHdrBlock(HdrRoute route, std::span<const std::uint8_t> bytes) {
    // Header 22 belongs to the HLG callback; the other HDR headers, 6 and 14, belong to the PQ
    // one.
    const HdrRoute expectedRoute = m_header == kHlgHeader ? HdrRoute::Hlg : HdrRoute::Pq;
    if (m_stage != Stage::HdrBlock || route != expectedRoute) {
        fail("an HDR block without its header, or through the wrong callback");
        return false;
    }
    auto block = decodeHdrBlock(m_header, bytes);
    if (!block) {
        fail("an HDR block of " + std::to_string(bytes.size()) + " bytes");
        return false;
    }
    // Blocks are appended, so a later block with the same header does not replace an earlier one.
    m_hdrBlocks.push_back(std::move(*block));
    m_stage = Stage::Idle;
    m_status = kStatusApplied;
    return true;
}

void GammaLutReceiver::fail(const std::string& reason) {
    m_faults.push_back("gamma LUT: " + reason);
    m_stage = Stage::Idle;
    m_status = kStatusError;
}

}  // namespace lab::transfers
