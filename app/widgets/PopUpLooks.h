#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "widgets/WidgetLook.h"

class QFontMetricsF;

namespace app::widgets {

// Which of the control's colours a title is drawn in.
enum class TitleColour { Text, FocusText, LightGrey };

// The pop-up button's face: a disabled control shows "btn_dropdown_down_d"
// whatever its flags; with tracking on, the pointer inside shows the hover
// face, or the open face "btn_dropdown_up_s" while pressed; otherwise a pressed
// control shows "btn_dropdown_up_n" and any other "btn_dropdown_down_n".
struct PopUpFace {
    QString imageName;
    TitleColour titleColour;
};
PopUpFace popUpFace(const LookFlags& flags);

// The title's rectangle on a face of `size`: (10, 2, W - 30, H - 2), narrower
// by 15 for the two HDR PQ titles, whose face leaves room for a mark.
QRectF popUpTitleRect(QSizeF size, const QString& title);

// The widest title in whole points (each measured width truncated) + 60.
unsigned maxWidthFromTitles(const QStringList& titles, const QFontMetricsF& metrics);

// A menu row: its fill (none when not valid) and the title's colour. A
// disabled item's row never highlights; a highlighted row turns darker while pressed.
struct MenuRowLook {
    QColor fill;
    TitleColour titleColour;
};
MenuRowLook menuRowLook(bool isItemEnabled, bool isHighlighted, bool isPressed);

}  // namespace app::widgets
