/*
 * Turns a mouse press into the tracker's pressed flag; a left press is accepted even when it sets
 * no flag, so it does not travel on to the parent widget as an ignored one does.
 */
#include "widgets/ButtonPress.h"

#include <QMouseEvent>

#include "widgets/HoverTracker.h"

namespace app::widgets {

void pressHoveredButton(HoverTracker& hover, QMouseEvent& event, bool allowsDoubleClick, bool isSecondPress) {
    if (event.button() != Qt::LeftButton) return event.ignore();
    if (hover.isPointerInView() && (allowsDoubleClick || !isSecondPress)) hover.setPressed(true);
    event.accept();
}

}  // namespace app::widgets
