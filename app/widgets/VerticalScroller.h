#pragma once

#include "widgets/ImageScroller.h"

namespace app::widgets {

// The vertical scroller: knob from "Scroll_top", "Scroll_mid", "Scroll_line" and "Scroll_bot".
class VerticalScroller : public ImageScroller {
    Q_OBJECT
public:
    explicit VerticalScroller(QWidget* parent = nullptr);
};

}  // namespace app::widgets
