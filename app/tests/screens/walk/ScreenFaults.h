#pragma once

#include <string>
#include <vector>

class QWidget;

namespace screen_walk {

// Every fault of the screen shown in `window`, one line each naming the widget:
// - a text key shown in place of its text;
// - a picture the image store could not draw;
// - a control or a label's text not wholly inside the window;
// - two labels whose texts overlap;
// - two shown widgets of different panels (containers) that overlap, neither
//   holding the other: a control, a label with text or a picture, a graph or chart;
// - a text wider (or, wrapped, taller) than its label, button, field or
//   pop-up: drawn cut or elided;
// - on a window covered by a screen of its own (a run screen, the tutorial),
//   a control or text of the screen underneath that shows beside the cover.
std::vector<std::string> faultsOf(QWidget& window);

}  // namespace screen_walk
