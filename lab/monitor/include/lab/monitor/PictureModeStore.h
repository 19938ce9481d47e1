#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "lab/monitor/GammaTableCurves.h"
#include "lab/monitor/TargetInformation.h"
#include "lab/transfers/DecodedTables.h"

namespace lab {

// The index of a gamma block in `PictureModeRecord::gammaTables`.
inline std::size_t gammaSlot(GammaBlock block) { return block == GammaBlock::A ? 0 : 1; }

// What the monitor keeps for one picture mode.
struct PictureModeRecord {
    std::optional<TargetInformation> target;  // the last target block for it
    std::optional<std::uint16_t> peakBrightness;
    // The 1D LUTs of gamma blocks A and C; empty: nothing received for the block.
    std::array<std::optional<transfers::GammaTable>, 2> gammaTables;
    // 17^3 delta triples in transfer order; all zero after a 3D LUT reset.
    std::optional<std::vector<std::uint16_t>> lut3D;
    // The HDR blocks: the last one received of each curve (header) and
    // MaxCLL, in the order received (the last received last).
    std::vector<transfers::HdrBlock> hdrBlocks;
    std::optional<transfers::ColorMatrix> matrix;     // the last colour matrix taken
};

// The picture modes with their targets and tables, and the 1D-LUT register
// update ([3][phase][index][red][green][blue], 16-bit fields big-endian).
class PictureModeStore {
public:
    static constexpr std::size_t kLutRegisterBlockBytes = 10;

    explicit PictureModeStore(int scalerType) : m_scalerType(scalerType) {}

    PictureModeRecord& record(std::uint16_t pictureMode) { return m_records[pictureMode]; }
    const PictureModeRecord* find(std::uint16_t pictureMode) const;

    // The table of a gamma block, the scaler's default one for the main block
    // when nothing was received.
    std::optional<transfers::GammaTable> gammaTable(std::uint16_t pictureMode, GammaBlock block) const;
    void storeGammaTable(std::uint16_t pictureMode, const transfers::GammaTable& table);
    // Puts the 3D LUT of `pictureMode` back to identity (all deltas zero).
    void reset3DLut(std::uint16_t pictureMode);
    // Replaces the block of the same curve and MaxCLL, if any.
    void storeHdrBlock(std::uint16_t pictureMode, const transfers::HdrBlock& block);

    // Phase 0 opens an update, 1 writes one entry of the main table of
    // `pictureMode` at once, 2 completes the update. False (nothing changed)
    // for a malformed block, an entry outside an open update, an index past
    // the table or a value above the table's top.
    bool receiveLutRegisterBlock(std::uint16_t pictureMode, std::span<const std::uint8_t> block);
    bool isLutRegisterUpdateOpen() const { return m_bIsRegisterUpdateOpen; }

private:
    int m_scalerType;
    std::map<std::uint16_t, PictureModeRecord> m_records;
    bool m_bIsRegisterUpdateOpen = false;
};

}  // namespace lab
