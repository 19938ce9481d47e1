/*
 * Maps a button's flags to the look it is painted in. Each function tests the flags in order of
 * priority and the first match wins, so reordering the tests changes the result; disabled comes
 * first throughout. Hovering needs both tracking and the pointer in the view.
 */
#include "widgets/ButtonLooks.h"

namespace app::widgets {
namespace {

bool isHovered(const ButtonLookFlags& flags) {
    return flags.isTracking && flags.isPointerInView;
}

}  // namespace

WidgetLook pushButtonLook(const ButtonLookFlags& flags) {
    if (!flags.isEnabled) return WidgetLook::Disabled;
    // With showsSelectedOnHover, a hovered button looks selected until it is pressed; the press
    // then falls through to the Pressed look below.
    if (flags.isSelected || (isHovered(flags) && flags.showsSelectedOnHover && !flags.isPressed))
        return WidgetLook::Selected;
    if (isHovered(flags)) return flags.isPressed ? WidgetLook::Pressed : WidgetLook::Hover;
    return WidgetLook::Normal;
}

WidgetLook tabButtonLook(const ButtonLookFlags& flags, double cornerRadius) {
    if (!flags.isEnabled) return WidgetLook::Disabled;
    if (flags.isSelected) return WidgetLook::Selected;
    // Pressed and hovered, a button with radius 8 gives Selected and one with radius 0 gives
    // Hover.
    if (isHovered(flags)) return flags.isPressed && cornerRadius > 0 ? WidgetLook::Selected : WidgetLook::Hover;
    return WidgetLook::Normal;
}

WidgetLook imageButtonLook(const ButtonLookFlags& flags) {
    if (!flags.isEnabled) return WidgetLook::Disabled;
    if (flags.isSelected) return WidgetLook::Selected;
    if (isHovered(flags)) return flags.isPressed ? WidgetLook::Selected : WidgetLook::Hover;
    return WidgetLook::Normal;
}

WidgetLook checkButtonLook(const ButtonLookFlags& flags) {
    if (!flags.isEnabled) return WidgetLook::Disabled;
    // Tested before hover, so the pressed look stays while the flag is set, even with the pointer
    // outside.
    if (flags.isPressed) return WidgetLook::Pressed;
    if (isHovered(flags)) return WidgetLook::Hover;
    return WidgetLook::Normal;
}

}  // namespace app::widgets
