#pragma once

#include <QString>

namespace app::widgets {

// The five looks of a hand-drawn control.
enum class WidgetLook { Normal, Hover, Pressed, Selected, Disabled };

struct LookFlags {
    bool isEnabled = true;
    bool isTracking = true;
    bool isPointerInView = false;
    bool isPressed = false;
    bool isSelected = false;
};

// The common rule: disabled over everything, then selected, then pressed and
// hover (both only while tracking), else normal. Controls whose looks follow
// another table choose their own.
WidgetLook chooseLook(const LookFlags& flags);

// The image-name suffix of a look: "_n", "_f", "_p", "_s" or "_d".
QString faceSuffix(WidgetLook look);

// "<base><suffix>", the face image of a look.
QString faceImageName(const QString& baseName, WidgetLook look);

}  // namespace app::widgets
