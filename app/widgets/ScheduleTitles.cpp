/*
 * Translates the English schedule titles used in layouts: a small table gives the localisation key
 * of a title, and the shared Localiser gives the text of that key.
 */
#include "widgets/ScheduleTitles.h"

#include <array>
#include <utility>

#include "widgets/Localiser.h"

namespace app::widgets {
namespace {

constexpr std::array<std::pair<const char*, const char*>, 6> kScheduleTitles{{
    {"Daily", "T_DAILY"},
    {"Weekly", "T_WEEKLY"},
    {"by 2 Weeks", "T_BY_2_WEEKS"},
    {"by 30 Days", "T_BY_30_DAYS"},
    {"by 60 Days", "T_BY_60_DAYS"},
    {"by 120 Days", "T_BY_120_DAYS"},
}};

}  // namespace

std::optional<QString> scheduleTitleKey(const QString& title) {
    for (const auto& [layoutTitle, key] : kScheduleTitles) {
        // The comparison is exact and case-sensitive, so "daily" finds no key and
        // localizedLayoutItemTitle() returns it unchanged.
        if (title == QLatin1String(layoutTitle)) return QString::fromLatin1(key);
    }
    return std::nullopt;
}

QString localizedLayoutItemTitle(const QString& title) {
    const std::optional<QString> key = scheduleTitleKey(title);
    return key ? localizedString(*key) : title;
}

}  // namespace app::widgets
