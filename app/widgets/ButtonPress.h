#pragma once

class QMouseEvent;

namespace app::widgets {

class HoverTracker;

// The press rule of the push, tab and image buttons: a left press on a hovered
// button sets the pressed flag; the second press of a double click does so only
// when the button allows double clicks. Other buttons are ignored.
void pressHoveredButton(HoverTracker& hover, QMouseEvent& event, bool allowsDoubleClick, bool isSecondPress);

}  // namespace app::widgets
