#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ReceiverStatus.h"
#include "lab/transfers/ColorMatrixWords.h"
#include "lab/transfers/DecodedTables.h"

// A colour-matrix transfer: the start word 0, the value count, the values and
// their 16-bit XOR as the checksum, one word per register write.
namespace lab::transfers {

// Where the receivers of one monitor put the matrix they took.
struct MatrixSlot {
    std::optional<ColorMatrix> matrix;
    std::uint32_t taken = 0;  // matrices taken so far
};

class ColorMatrixReceiver {
public:
    ColorMatrixReceiver(FaultLog& faults, MatrixSlot& slot, std::string name, ColorMatrixFormat format);

    // Outside a transfer only the start word is taken; false for any other.
    bool writeWord(std::uint16_t word);
    // A word the register cannot place: refuses the transfer in progress, if any.
    void refuseStrayWord(std::uint16_t word);
    bool isReceiving() const { return m_stage != Stage::Idle; }
    // Nothing before the first transfer; 1 after a refused one; 2 once the
    // matrix was taken. The host reads the status once it has sent the whole
    // transfer, so a read before the checksum refuses the incomplete transfer.
    std::optional<std::uint16_t> readStatus();

private:
    enum class Stage { Idle, Count, Values, Checksum };
    void fail(const std::string& reason);
    void finish(std::uint16_t checksum);

    FaultLog& m_faults;
    MatrixSlot& m_slot;
    std::string m_name;
    ColorMatrixFormat m_format;
    Stage m_stage = Stage::Idle;
    std::optional<std::uint16_t> m_status;
    std::vector<std::uint16_t> m_values;
};

}  // namespace lab::transfers
