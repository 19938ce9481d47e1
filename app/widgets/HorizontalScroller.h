#pragma once

#include "widgets/ImageScroller.h"

namespace app::widgets {

// The horizontal scroller: knob from "Scroll_l_left", "Scroll_l_mid", "Scroll_l_line" and "Scroll_l_right".
class HorizontalScroller : public ImageScroller {
    Q_OBJECT
public:
    explicit HorizontalScroller(QWidget* parent = nullptr);
};

}  // namespace app::widgets
