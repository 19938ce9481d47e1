#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The period list of the schedule screens: six entries, in list order, each
// carrying its code as the entry's tag.
namespace app::settings::schedule {

struct PeriodEntry {
    std::int32_t code;
    std::string_view layoutTitle;      // the title the list is defined with
    std::string_view localisationKey;  // the key of the title that is shown
    std::int32_t days;
};

inline constexpr std::array<PeriodEntry, 6> kPeriodEntries{{
    {1, "Daily", "T_DAILY", 1},
    {2, "Weekly", "T_WEEKLY", 7},
    {3, "by 2 Weeks", "T_BY_2_WEEKS", 14},
    {4, "by 30 Days", "T_BY_30_DAYS", 30},
    {5, "by 60 Days", "T_BY_60_DAYS", 60},
    {6, "by 120 Days", "T_BY_120_DAYS", 120},
}};

// The place of `code` in the list (0 to 5); nothing for a code outside 1 to 6.
std::optional<std::size_t> periodIndex(std::int32_t code);

}  // namespace app::settings::schedule
