#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace app::settings::screen {

// The radio-button images "Radio_on" (chosen) and "Radio_off" of the widget
// library's image store: a 16 x 16 ring, with a filled dot in its middle when chosen.
QPixmap radioImage(const QString& name);

inline const QString kRadioOn = QStringLiteral("Radio_on");
inline const QString kRadioOff = QStringLiteral("Radio_off");

// The colour of the chosen dot.
inline constexpr QRgb kRadioDot = 0xFF2FA4E7;

}  // namespace app::settings::screen
