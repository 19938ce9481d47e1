/*
 * Receives a 3D LUT in four steps and keeps the last table that passed all checks. Command words
 * and the value block share one stage, and a step out of turn ends the transfer. The incoming
 * values stay in m_values until the end, so a failed transfer leaves the earlier table in m_table.
 */
#include "Lut3DReceiver.h"

#include <string>

namespace lab::transfers {

Lut3DReceiver::Lut3DReceiver(FaultLog& faults, bool checksDeltaWords)
    : m_faults(faults), m_bChecksDeltaWords(checksDeltaWords) {}

bool Lut3DReceiver::writeWord(std::uint16_t word) {
    switch (m_stage) {
    case Stage::Idle:
        // The refused word changes neither stage nor status, so the caller can treat it as
        // belonging to another transfer.
        if (word != k3DLutHeader) return false;
        m_stage = Stage::Length;
        m_status = kStatusGoOn;
        return true;
    case Stage::Length:
        if (word != k3DLutValues) {
            fail("length word does not announce 14739 values");
        } else {
            m_stage = Stage::Data;
        }
        return true;
    case Stage::Data:
        fail("a command word where the values were due");
        return true;
    case Stage::Checksum: {
        std::uint16_t checksum = 0;
        for (const std::uint16_t value : m_values) checksum ^= value;
        if (word != checksum) {
            fail("checksum mismatch");
            return true;
        }
        if (m_bChecksDeltaWords) {
            // Runs after the checksum, so a table damaged on the way is reported as a mismatch and
            // not as a bad delta. The decoded outputs are dropped; the raw words are what is kept.
            if (const Lut3DDecoding decoded = decode3DLutDeltas(m_values); !decoded.outputs) {
                fail(decoded.error);
                return true;
            }
        }
        m_table = m_values;
        // Counts each accepted transfer, even when it repeats the same values.
        ++m_tablesTaken;
        m_stage = Stage::Idle;
        m_status = kStatusApplied;
        return true;
    }
    }
    return false;
}

// Empty until the first header word or refused block; afterwards it holds the latest answer.
std::optional<std::uint16_t> Lut3DReceiver::status() const {
    return m_status;
}

bool Lut3DReceiver::receiveBlock(std::span<const std::uint16_t> values) {
    if (m_stage != Stage::Data || values.size() != k3DLutValues) {
        fail("a value block outside the data step or of the wrong length");
        return false;
    }
    m_values.assign(values.begin(), values.end());
    m_stage = Stage::Checksum;
    return true;
}

void Lut3DReceiver::fail(const std::string& reason) {
    m_faults.push_back("3D LUT: " + reason);
    m_stage = Stage::Idle;
    m_status = kStatusError;
}

}  // namespace lab::transfers
