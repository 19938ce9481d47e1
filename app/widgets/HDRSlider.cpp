/*
 * Takes the bar colour from the theme when the cell state changes, counting every state but Normal
 * as active.
 */
#include "widgets/HDRSlider.h"

#include "widgets/Theme.h"

namespace app::widgets {

HDRSlider::HDRSlider(QWidget* parent) : PaintedSlider(parent) {}

void HDRSlider::cellStateChanged() {
    const bool isActive = cellState() != CellState::Normal;
    setBarColor(isActive ? theme().sliderBarHdrActive : theme().sliderBar);
}

}  // namespace app::widgets
