/*
 * Reduces a control's state flags to one look, then turns that look into the suffix of its face
 * image, so a hovered "btn_close" becomes "btn_close_f".
 */
#include "widgets/WidgetLook.h"

namespace app::widgets {

WidgetLook chooseLook(const LookFlags& flags) {
    if (!flags.isEnabled) return WidgetLook::Disabled;
    if (flags.isSelected) return WidgetLook::Selected;
    // A press counts only with the pointer inside: dragging out while pressed falls through to
    // Normal.
    if (flags.isTracking && flags.isPointerInView) return flags.isPressed ? WidgetLook::Pressed : WidgetLook::Hover;
    return WidgetLook::Normal;
}

QString faceSuffix(WidgetLook look) {
    switch (look) {
    case WidgetLook::Hover: return QStringLiteral("_f");
    case WidgetLook::Pressed: return QStringLiteral("_p");
    case WidgetLook::Selected: return QStringLiteral("_s");
    case WidgetLook::Disabled: return QStringLiteral("_d");
    // Leaves the switch for the shared "_n" return.
    case WidgetLook::Normal: break;
    }
    return QStringLiteral("_n");
}

QString faceImageName(const QString& baseName, WidgetLook look) {
    return baseName + faceSuffix(look);
}

}  // namespace app::widgets
