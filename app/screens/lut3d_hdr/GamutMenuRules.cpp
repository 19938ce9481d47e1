/*
 * Turns gamut titles into codes and back for the pull-down, comparing them without regard to case.
 */
#include "screens/lut3d_hdr/GamutMenuRules.h"

#include "engine/values/GamutTable.h"
#include "widgets/Localiser.h"

namespace app::lut3d_hdr {

namespace {

// 11 is left out: it is kProfileGamut, which has no handler title here.
constexpr std::int32_t kHandlerGamuts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14};
constexpr std::int32_t kBt709 = 12;
constexpr std::int32_t kBt2020 = 13;

bool sameTitle(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

std::optional<std::int32_t> gamutHandlerForTitle(const QString& title, GamutDispatch dispatch) {
    // An empty title would match any code whose name is empty.
    if (title.isEmpty()) return std::nullopt;
    for (const std::int32_t code : kHandlerGamuts) {
        if (dispatch == GamutDispatch::NonPictureMode && (code == kBt709 || code == kBt2020)) continue;
        if (sameTitle(title, values::findStringForGamutEnum(code))) return code;
    }
    return std::nullopt;
}

QString loadProfileTitle() { return widgets::localizedString(QStringLiteral("T_GAMUT_TEXT_LOAD_PROFILE")); }

bool isLoadProfileTitle(const QString& title) { return !title.isEmpty() && sameTitle(title, loadProfileTitle()); }

QStringList gamutEntries(const std::vector<models::T_E_GAMUT_TYPE>& supported,
                         const std::vector<std::string>& recentDescriptions) {
    QStringList titles;
    for (const models::T_E_GAMUT_TYPE gamut : supported) titles.append(values::findStringForGamutEnum(gamut));
    for (const std::string& description : recentDescriptions) {
        const QString title = QString::fromStdString(description);
        // The list is checked as it grows, so recent profiles are compared with the gamuts and
        // with each other: gamuts A, B and recents b, C, c give A, B, C and the load-profile
        // entry.
        if (title.isEmpty() || titles.contains(title, Qt::CaseInsensitive) || isLoadProfileTitle(title)) continue;
        titles.append(title);
    }
    titles.append(loadProfileTitle());
    return titles;
}

}  // namespace app::lut3d_hdr
