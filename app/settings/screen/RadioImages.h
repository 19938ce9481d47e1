#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace app::settings::screen {

// The radio-button images "Radio_on" (chosen) and "Radio_off", drawn in code:
// a 16 x 16 ring, with a filled dot in its middle when chosen.
QPixmap radioImage(const QString& name);

inline const QString kRadioOn = QStringLiteral("Radio_on");
inline const QString kRadioOff = QStringLiteral("Radio_off");

// The colours of the ring and of the chosen dot.
inline constexpr QRgb kRadioRing = 0xFFD7DDDE;
inline constexpr QRgb kRadioDot = 0xFF2FA4E7;

}  // namespace app::settings::screen
