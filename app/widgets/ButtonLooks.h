#pragma once

#include "widgets/WidgetLook.h"

namespace app::widgets {

// The flags a hand-drawn button's look depends on.
struct ButtonLookFlags {
    bool isEnabled = true;
    bool isTracking = true;
    bool isPointerInView = false;
    bool isPressed = false;
    bool isSelected = false;         // the persistent selected look
    bool showsSelectedOnHover = false;  // the push button's mbIsSelected
};

// Text push button: selected (also while hovered and pressed, and while hovered
// with mbIsSelected and not pressed), then pressed, hover, normal.
WidgetLook pushButtonLook(const ButtonLookFlags& flags);

// Tab button: a press shows the selected fill when the corners are rounded and
// looks like hovering otherwise.
WidgetLook tabButtonLook(const ButtonLookFlags& flags, double cornerRadius);

// Image button: selected, or hovered and pressed, shows the selected face.
WidgetLook imageButtonLook(const ButtonLookFlags& flags);

// Check button box: pressed whatever the hover, then hover, normal; the check
// state picks the image set, not the look.
WidgetLook checkButtonLook(const ButtonLookFlags& flags);

}  // namespace app::widgets
