/*
 * Walks the six-entry period table for a matching code; code 4 gives place 3, code 7 gives
 * nothing.
 */
#include "schedule/SchedulePeriods.h"

namespace app::settings::schedule {

std::optional<std::size_t> periodIndex(std::int32_t code) {
    for (std::size_t index = 0; index < kPeriodEntries.size(); ++index) {
        if (kPeriodEntries[index].code == code) return index;
    }
    return std::nullopt;
}

}  // namespace app::settings::schedule
