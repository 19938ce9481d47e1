#pragma once

#include "widgets/PaintedSlider.h"

namespace app::widgets {

// The knee-point slider of the HDR set-up screen: its bar and ticks turn red
// while it is focused or selected, and it reports the pointer entering and
// leaving only while hover tracking is on.
class HDRSlider : public PaintedSlider {
    Q_OBJECT
public:
    explicit HDRSlider(QWidget* parent = nullptr);

    // Hides or shows the knob, without a redraw.
    void toggleKnob(bool hidden) { setKnobHiddenFlag(hidden); }
    bool readIsKnobHidden() const { return isKnobHiddenFlag(); }

protected:
    bool reportsPointer() const override { return hoverTracking(); }
    double tickEdgeOffsetAbove() const override { return 2; }
    // A bar colour set from outside lasts until the next state change.
    void cellStateChanged() override;
};

}  // namespace app::widgets
