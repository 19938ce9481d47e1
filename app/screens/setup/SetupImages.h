#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

// The pictures and looks the set-up tabs draw in code.
namespace app::setup {

// "body_bg.png" (the tab's tiled background), "check_on" and "check_off" (the
// manual white point switch); a null pixmap for any other name.
QPixmap setupImage(const QString& name);

// The colours of the switch images at their centre, for probes.
QColor checkOnColour();
QColor checkOffColour();

// The library's dark look on a control: the theme's dark palette.
void applyDarkAppearance(QWidget& control);

// Draws a control at 60 % opacity, or fully again.
void setDimmed(QWidget& control, bool dimmed);

}  // namespace app::setup
