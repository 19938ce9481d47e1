#include "lab/transfers/TransferDecoder.h"

#include "GammaLutReceiver.h"
#include "Lut3DReceiver.h"
#include "StmLutReceiver.h"

namespace lab::transfers {
namespace {

constexpr std::int32_t kStmScaler = 13;

}  // namespace

struct TransferDecoder::State {
    explicit State(std::int32_t scaler)
        : scalerType(scaler), gamma(scaler, tables, hdrBlocks, faults), stm(tables, faults), lut3D(faults) {}

    bool isStm() const { return scalerType == kStmScaler; }

    std::int32_t scalerType;
    GammaTableSet tables;
    std::vector<HdrBlock> hdrBlocks;
    FaultLog faults;
    GammaLutReceiver gamma;
    StmLutReceiver stm;
    Lut3DReceiver lut3D;
};

TransferDecoder::TransferDecoder(std::int32_t scalerType) : m_state(std::make_unique<State>(scalerType)) {}

TransferDecoder::~TransferDecoder() = default;

bool TransferDecoder::writeRegister(std::int32_t opcode, std::uint16_t value) {
    if (opcode == k3DLutRegister) return m_state->lut3D.writeWord(value);
    if (opcode != kGammaLutRegister) return false;
    if (m_state->isStm()) {
        m_state->stm.writeWord(value);
    } else {
        m_state->gamma.writeWord(value);
    }
    return true;
}

std::optional<std::uint16_t> TransferDecoder::readRegister(std::int32_t opcode) const {
    if (opcode == k3DLutRegister) return m_state->lut3D.status();
    if (opcode != kGammaLutRegister) return std::nullopt;
    return m_state->isStm() ? m_state->stm.status() : m_state->gamma.status();
}

bool TransferDecoder::receiveGammaBlock(GammaBlockRoute route, std::span<const std::uint8_t> bytes) {
    if (m_state->isStm()) return m_state->stm.receiveBytes(route, bytes);
    const std::vector<std::uint16_t> words(bytes.begin(), bytes.end());
    return m_state->gamma.receiveBlock(route, words, DataTransport::ByteBlock);
}

bool TransferDecoder::receiveGammaBlock(GammaBlockRoute route, std::span<const std::uint16_t> words) {
    if (m_state->isStm()) return m_state->stm.receiveWords(route, words);
    return m_state->gamma.receiveBlock(route, words, DataTransport::WordBlock);
}

bool TransferDecoder::receive3DLutBlock(std::span<const std::uint16_t> values) {
    return m_state->lut3D.receiveBlock(values);
}

bool TransferDecoder::receiveHdrBlock(HdrRoute route, std::span<const std::uint8_t> bytes) {
    return m_state->gamma.receiveHdrBlock(route, bytes);
}

const GammaTableSet& TransferDecoder::gammaTables() const {
    return m_state->tables;
}

const std::optional<std::vector<std::uint16_t>>& TransferDecoder::lut3D() const {
    return m_state->lut3D.table();
}

const std::vector<HdrBlock>& TransferDecoder::hdrBlocks() const {
    return m_state->hdrBlocks;
}

const std::vector<std::string>& TransferDecoder::faults() const {
    return m_state->faults;
}

}  // namespace lab::transfers
