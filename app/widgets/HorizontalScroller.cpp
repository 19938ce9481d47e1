/*
 * Supplies the orientation and the image base names, in PieceNames order: start cap, middle, grip,
 * end cap.
 */
#include "widgets/HorizontalScroller.h"

namespace app::widgets {

HorizontalScroller::HorizontalScroller(QWidget* parent)
    : ImageScroller(Qt::Horizontal,
                    {QStringLiteral("Scroll_l_left"), QStringLiteral("Scroll_l_mid"), QStringLiteral("Scroll_l_line"),
                     QStringLiteral("Scroll_l_right")},
                    parent) {}

}  // namespace app::widgets
