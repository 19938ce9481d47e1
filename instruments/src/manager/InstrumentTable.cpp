/*
 * Finds a type's row by linear scan: the first match wins, and null means no row.
 */
#include "manager/InstrumentTable.h"

namespace metrova::manager {

const InstrumentRow* InstrumentTable::find(int type) const {
    for (const InstrumentRow& row : m_rows) {
        if (row.type == type) return &row;
    }
    return nullptr;
}

InstrumentRow* InstrumentTable::find(int type) {
    // Casting const away is legal because this overload runs on a non-const table.
    return const_cast<InstrumentRow*>(static_cast<const InstrumentTable&>(*this).find(type));
}

}  // namespace metrova::manager
