/*
 * Keeps the calibration data of each picture mode: gamma tables, 3D LUT and HDR blocks. Tables
 * arrive whole through the store methods or entry by entry through receiveLutRegisterBlock, which
 * accepts entries only between an open and a complete block. Reads of the main gamma block fall
 * back to the scaler's default table.
 */
#include "lab/monitor/PictureModeStore.h"

#include "lab/monitor/BlockFields.h"
#include "lab/transfers/Lut3DDeltaWords.h"

namespace lab {

namespace {

constexpr std::uint8_t kLutRegisterCommand = 3;
constexpr std::uint8_t kPhaseOpen = 0;
constexpr std::uint8_t kPhaseEntry = 1;
constexpr std::uint8_t kPhaseComplete = 2;

}  // namespace

// Null means that the mode has no record; looking it up does not create one.
const PictureModeRecord* PictureModeStore::find(std::uint16_t pictureMode) const {
    const auto found = m_records.find(pictureMode);
    return found == m_records.end() ? nullptr : &found->second;
}

std::optional<transfers::GammaTable> PictureModeStore::gammaTable(std::uint16_t pictureMode,
                                                                  GammaBlock block) const {
    if (const PictureModeRecord* found = find(pictureMode); found && found->gammaTables[gammaSlot(block)]) {
        return found->gammaTables[gammaSlot(block)];
    }
    // Only the main block has a default. For another block, nullopt tells the caller that nothing
    // was stored.
    if (block == mainGammaBlock(m_scalerType)) return defaultGammaTable(m_scalerType);
    return std::nullopt;
}

void PictureModeStore::storeGammaTable(std::uint16_t pictureMode, const transfers::GammaTable& table) {
    record(pictureMode).gammaTables[gammaSlot(gammaBlockOf(table))] = table;
}

void PictureModeStore::reset3DLut(std::uint16_t pictureMode) {
    record(pictureMode).lut3D = std::vector<std::uint16_t>(transfers::k3DLutValues, 0);
}

void PictureModeStore::storeHdrBlock(std::uint16_t pictureMode, const transfers::HdrBlock& block) {
    auto& blocks = record(pictureMode).hdrBlocks;
    // A block with the same header and maxCll is replaced, so a pair occurs at most once and the
    // newest block stands last.
    std::erase_if(blocks, [&](const transfers::HdrBlock& kept) {
        return kept.header == block.header && kept.maxCll == block.maxCll;
    });
    blocks.push_back(block);
}

// The block reads [3][phase][index 2][red 2][green 2][blue 2], words big-endian. The open flag
// belongs to the whole store, not to one picture mode.
bool PictureModeStore::receiveLutRegisterBlock(std::uint16_t pictureMode, std::span<const std::uint8_t> block) {
    if (block.size() != kLutRegisterBlockBytes || block[0] != kLutRegisterCommand) return false;
    switch (block[1]) {
        case kPhaseOpen:
            m_bIsRegisterUpdateOpen = true;
            return true;
        case kPhaseComplete:
            if (!m_bIsRegisterUpdateOpen) return false;
            m_bIsRegisterUpdateOpen = false;
            return true;
        case kPhaseEntry:
            break;
        default:
            return false;
    }
    if (!m_bIsRegisterUpdateOpen) return false;
    const GammaBlock mainBlock = mainGammaBlock(m_scalerType);
    // Works on a copy that starts from the stored table or the default, so the first entry for a
    // mode keeps the other default values.
    auto table = *gammaTable(pictureMode, mainBlock);
    const std::size_t index = bigEndianWordAt(block, 2);
    const std::uint32_t top = tableTop(table.family, m_scalerType);
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const std::uint16_t value = bigEndianWordAt(block, 4 + 2 * channel);
        // All three channels are checked before one is changed, so a refused entry leaves the
        // stored table as it was.
        if (index >= table.channels[channel].size() || value > top) return false;
    }
    for (std::size_t channel = 0; channel < 3; ++channel) table.channels[channel][index] = bigEndianWordAt(block, 4 + 2 * channel);
    // Each entry takes effect at once; the complete block only ends the update.
    record(pictureMode).gammaTables[gammaSlot(mainBlock)] = std::move(table);
    return true;
}

}  // namespace lab
