#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "models/MonitorModelInformation.h"

// The gamut pull-down of the 3D LUT and HDR tabs: its entries and how a
// title is turned back into an action.
namespace app::lut3d_hdr {

inline constexpr std::int32_t kProfileGamut = 11;

// Which titles a dispatch acts on.
enum class GamutDispatch {
    UserChoice,      // every handler title, the load-profile entry and recent profiles
    PictureMode,     // the thirteen handler titles
    NonPictureMode,  // eleven: all but BT.709 and BT.2020
};

// The gamut code whose handler a title names (case-insensitive); nothing for
// a title the dispatch does not act on through a handler.
std::optional<std::int32_t> gamutHandlerForTitle(const QString& title, GamutDispatch dispatch);
bool isLoadProfileTitle(const QString& title);
QString loadProfileTitle();

// The entries after the separator: the model's gamuts in list order, the
// recent profiles' descriptions as enumerated (each once, none that repeats a
// gamut title), then the load-profile entry.
QStringList gamutEntries(const std::vector<models::T_E_GAMUT_TYPE>& supported,
                         const std::vector<std::string>& recentDescriptions);

}  // namespace app::lut3d_hdr
