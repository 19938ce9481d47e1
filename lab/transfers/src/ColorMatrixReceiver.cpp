/*
 * Assembles a colour matrix from single register words and stores it once checksum and decoding
 * both succeed. A failure logs its reason, returns to idle and leaves the matrix taken earlier in
 * the slot. The fault log and the slot are held by reference, so both must outlive the receiver.
 */
#include "ColorMatrixReceiver.h"

#include <utility>

namespace lab::transfers {

namespace {

constexpr std::uint16_t kStartWord = 0;

}  // namespace

ColorMatrixReceiver::ColorMatrixReceiver(FaultLog& faults, MatrixSlot& slot, std::string name,
                                         ColorMatrixFormat format)
    : m_faults(faults), m_slot(slot), m_name(std::move(name)), m_format(format) {}

bool ColorMatrixReceiver::writeWord(std::uint16_t word) {
    switch (m_stage) {
        case Stage::Idle:
            // Zero opens a transfer only from idle; among the values it is an ordinary
            // coefficient.
            if (word != kStartWord) return false;
            // A failed transfer leaves its values behind, and they would spoil the count and
            // checksum of this one.
            m_values.clear();
            m_stage = Stage::Count;
            return true;
        case Stage::Count:
            if (word != colorMatrixWordCount(m_format)) {
                fail("count word announces " + std::to_string(word) + " values, the scaler takes " +
                     std::to_string(colorMatrixWordCount(m_format)));
            } else {
                m_stage = Stage::Values;
            }
            // True even after a refusal: the word belonged to this transfer, and the error shows
            // in the status instead.
            return true;
        case Stage::Values:
            m_values.push_back(word);
            if (m_values.size() == colorMatrixWordCount(m_format)) m_stage = Stage::Checksum;
            return true;
        case Stage::Checksum:
            finish(word);
            return true;
    }
    return false;
}

void ColorMatrixReceiver::refuseStrayWord(std::uint16_t word) {
    fail("word " + std::to_string(word) + " outside a transfer");
}

void ColorMatrixReceiver::finish(std::uint16_t checksum) {
    std::uint16_t expected = 0;
    // The start and count words are left out. For a unit matrix with 1024 as 1.0, three times 1024
    // and six zeros give 1024.
    for (const std::uint16_t value : m_values) expected ^= value;
    if (checksum != expected) {
        fail("checksum mismatch");
        return;
    }
    const ColorMatrixDecoding decoded = decodeColorMatrix(m_format, m_values);
    if (!decoded.coefficients) {
        fail(decoded.error);
        return;
    }
    m_slot.matrix = ColorMatrix{m_values, *decoded.coefficients};
    ++m_slot.taken;
    m_stage = Stage::Idle;
    m_status = kStatusApplied;
}

std::optional<std::uint16_t> ColorMatrixReceiver::readStatus() {
    // This runs before the return so that the caller gets the error at once, not the status of an
    // earlier transfer.
    if (isReceiving()) fail("status read before the transfer was complete");
    return m_status;
}

void ColorMatrixReceiver::fail(const std::string& reason) {
    m_faults.push_back(m_name + ": " + reason);
    m_stage = Stage::Idle;
    m_status = kStatusError;
}

}  // namespace lab::transfers
