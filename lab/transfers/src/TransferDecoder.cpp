/*
 * Routes register writes, register reads and data blocks to the receiver that handles them, and
 * gives access to what the receivers have stored. The scaler type picks the gamma path, STM or the
 * general one, and decides whether a second matrix receiver shares the 3D LUT register. Results
 * and fault messages live in State, where the receivers put them and the accessors at the end read
 * them. A false or empty answer for a register means that the decoder does not handle that access.
 */
#include "lab/transfers/TransferDecoder.h"

#include "ColorMatrixReceiver.h"
#include "GammaLutReceiver.h"
#include "Lut3DReceiver.h"
#include "StmLutReceiver.h"

namespace lab::transfers {
namespace {

constexpr std::int32_t kStmScaler = 13;

bool hasFlashMatrix(std::int32_t scalerType) { return scalerType == 18 || scalerType == 19; }

}  // namespace

struct TransferDecoder::State {
    State(std::int32_t scaler, MonitorFormats formats)
        : scalerType(scaler),
          gamma(scaler, tables, hdrBlocks, faults),
          stm(tables, faults),
          lut3D(faults, formats.checks3DLutDeltaWords),
          matrix(faults, matrixSlot, "colour matrix", colorMatrixFormatFor(scaler, formats.hasSignedMatrixWords)) {
        if (hasFlashMatrix(scaler)) {
            flashMatrix.emplace(faults, matrixSlot, "flash matrix",
                                colorMatrixFormatFor(scaler, formats.hasSignedMatrixWords));
        }
    }

    bool isStm() const { return scalerType == kStmScaler; }
    bool write3DLutRegister(std::uint16_t value);

    std::int32_t scalerType;
    // The tables, blocks, fault log and matrix slot must stay declared above the receivers:
    // members are initialised in declaration order, and the receivers are constructed from them.
    GammaTableSet tables;
    std::vector<HdrBlock> hdrBlocks;
    FaultLog faults;
    // Both matrix receivers are given this one slot, so colorMatrix() shows the matrix taken last,
    // whichever register it came through.
    MatrixSlot matrixSlot;
    GammaLutReceiver gamma;
    StmLutReceiver stm;
    Lut3DReceiver lut3D;
    ColorMatrixReceiver matrix;
    std::optional<ColorMatrixReceiver> flashMatrix;
    // Remembers which receiver last began a transfer on the shared register, because a status read
    // carries no hint of which one is meant.
    bool isFlashMatrixLastOn3DLutRegister = false;
};

// A flash matrix in progress takes every word; otherwise the 3D LUT transfer
// comes first, and a 0 it does not take starts a flash matrix.
bool TransferDecoder::State::write3DLutRegister(std::uint16_t value) {
    // The flag needs no update here: the word that started this flash matrix went through the last
    // branch below, which set it.
    if (flashMatrix && flashMatrix->isReceiving()) return flashMatrix->writeWord(value);
    if (lut3D.writeWord(value)) {
        isFlashMatrixLastOn3DLutRegister = false;
        return true;
    }
    if (flashMatrix && flashMatrix->writeWord(value)) {
        isFlashMatrixLastOn3DLutRegister = true;
        return true;
    }
    return false;
}

TransferDecoder::TransferDecoder(std::int32_t scalerType, MonitorFormats formats)
    : m_state(std::make_unique<State>(scalerType, formats)) {}

// Defaulted here rather than in the class, because destroying the unique_ptr needs the complete
// State type.
TransferDecoder::~TransferDecoder() = default;

bool TransferDecoder::writeRegister(std::int32_t opcode, std::uint16_t value) {
    if (opcode == k3DLutRegister) return m_state->write3DLutRegister(value);
    if (opcode == kColorMatrixRegister) {
        // A word that fits no transfer is handed to refuseStrayWord, and the write still counts as
        // handled: this register is never left to the caller, unlike the 3D LUT one.
        if (!m_state->matrix.writeWord(value)) m_state->matrix.refuseStrayWord(value);
        return true;
    }
    if (opcode != kGammaLutRegister) return false;
    if (m_state->isStm()) {
        m_state->stm.writeWord(value);
    } else {
        m_state->gamma.writeWord(value);
    }
    return true;
}

std::optional<std::uint16_t> TransferDecoder::readRegister(std::int32_t opcode) {
    if (opcode == k3DLutRegister) {
        // Dereferencing flashMatrix relies on the flag, which becomes true only after an existing
        // flash matrix receiver has taken a word.
        return m_state->isFlashMatrixLastOn3DLutRegister ? m_state->flashMatrix->readStatus() : m_state->lut3D.status();
    }
    if (opcode == kColorMatrixRegister) return m_state->matrix.readStatus();
    if (opcode != kGammaLutRegister) return std::nullopt;
    return m_state->isStm() ? m_state->stm.status() : m_state->gamma.status();
}

bool TransferDecoder::receiveGammaBlock(GammaBlockRoute route, std::span<const std::uint8_t> bytes) {
    if (m_state->isStm()) return m_state->stm.receiveBytes(route, bytes);
    // Each byte becomes a word of its own; bytes are not joined in pairs. ByteBlock still tells
    // the receiver how the data travelled.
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

std::uint32_t TransferDecoder::lut3DsTaken() const {
    return m_state->lut3D.tablesTaken();
}

const std::optional<ColorMatrix>& TransferDecoder::colorMatrix() const {
    return m_state->matrixSlot.matrix;
}

std::uint32_t TransferDecoder::colorMatricesTaken() const {
    return m_state->matrixSlot.taken;
}

const std::vector<HdrBlock>& TransferDecoder::hdrBlocks() const {
    return m_state->hdrBlocks;
}

const std::vector<std::string>& TransferDecoder::faults() const {
    return m_state->faults;
}

}  // namespace lab::transfers
