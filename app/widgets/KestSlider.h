#pragma once

#include "widgets/PaintedSlider.h"

namespace app::widgets {

// The colour-temperature, gamma and brightness slider: a grey bar whatever the
// state; it reports the pointer entering and leaving also while disabled or
// not tracking.
class KestSlider : public PaintedSlider {
    Q_OBJECT
public:
    explicit KestSlider(QWidget* parent = nullptr);

    // While hidden the knob is not drawn; the caller redraws.
    void setKnobHidden(bool hidden) { setKnobHiddenFlag(hidden); }
    bool isKnobHidden() const { return isKnobHiddenFlag(); }

protected:
    bool reportsPointer() const override { return true; }
    double tickEdgeOffsetAbove() const override { return 3; }
};

}  // namespace app::widgets
