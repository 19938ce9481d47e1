/*
 * Hands the parent to the base slider and adds no state.
 */
#include "widgets/KestSlider.h"

namespace app::widgets {

KestSlider::KestSlider(QWidget* parent) : PaintedSlider(parent) {}

}  // namespace app::widgets
