#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The text colouring the calibration and validation run screens share.
namespace app::run {

// The colour of a run screen's information text.
inline const QColor kInfoGrey(188, 188, 189);

// Draws the widget's text in `colour`.
inline void setTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

}  // namespace app::run
