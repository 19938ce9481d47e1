/*
 * Adds no behaviour to ImageScroller; it only fixes the vertical orientation and the list of knob
 * image names.
 */
#include "widgets/VerticalScroller.h"

namespace app::widgets {

VerticalScroller::VerticalScroller(QWidget* parent)
    : ImageScroller(Qt::Vertical,
                    {QStringLiteral("Scroll_top"), QStringLiteral("Scroll_mid"), QStringLiteral("Scroll_line"),
                     QStringLiteral("Scroll_bot")},
                    parent) {}

}  // namespace app::widgets
