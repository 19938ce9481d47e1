/*
 * Turns the hover tracker's enter and leave signals into ones that carry the field's identifier,
 * checking hover tracking at each signal so that switching it needs no reconnecting.
 */
#include "widgets/HDRTextField.h"

#include "widgets/UIHelper.h"

namespace app::widgets {

HDRTextField::HDRTextField(QWidget* parent) : KestTextField(parent) {
    connect(&hover(), &HoverTracker::pointerEntered, this, [this] {
        if (hoverTracking()) Q_EMIT mouseEnteredTextField(identifier());
    });
    connect(&hover(), &HoverTracker::pointerLeft, this, [this] {
        if (hoverTracking()) Q_EMIT mouseExitedTextField(identifier());
    });
}

bool HDRTextField::showsHoverFace() const {
    return KestTextField::showsHoverFace() || UIHelper::checkIsActiveTextField(this);
}

}  // namespace app::widgets
