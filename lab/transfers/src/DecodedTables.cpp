/*
 * Keeps one table per pair of family and table header, and fills it channel by channel as frames
 * arrive.
 */
#include "lab/transfers/DecodedTables.h"

namespace lab::transfers {

void GammaTableSet::store(GammaFrameFamily family, std::uint16_t tableHeader, int channel,
                          std::vector<std::uint16_t> entries) {
    // A repeated channel replaces its old entries but still counts as a frame. The channel must be
    // a valid index into channels, as it is not checked here.
    for (GammaTable& table : m_tables) {
        if (table.family == family && table.tableHeader == tableHeader) {
            table.channels[static_cast<std::size_t>(channel)] = std::move(entries);
            ++table.framesReceived;
            return;
        }
    }
    GammaTable table;
    table.family = family;
    table.tableHeader = tableHeader;
    table.channels[static_cast<std::size_t>(channel)] = std::move(entries);
    table.framesReceived = 1;
    m_tables.push_back(std::move(table));
}

// Returns null when no frame with this pair has been stored. The pointer refers to the set's own
// element, so it must not outlive the set.
const GammaTable* GammaTableSet::find(GammaFrameFamily family, std::uint16_t tableHeader) const {
    for (const GammaTable& table : m_tables) {
        if (table.family == family && table.tableHeader == tableHeader) return &table;
    }
    return nullptr;
}

}  // namespace lab::transfers
