#pragma once

#include "widgets/ColorFillButton.h"

namespace app::widgets {

// The tab button: the push button's looks without icons or a pressed colour.
// Rounded corners centre the title and show the selected fill while pressed;
// square ones put the title at x = 10 and press like hovering. A press dragged
// out keeps the pressed flag until a release inside sends the action.
class KestCustomTabButton : public ColorFillButton {
    Q_OBJECT
public:
    explicit KestCustomTabButton(QWidget* parent = nullptr);

    // The title size the next paint uses for the current title and width.
    double titleSize() const;
    WidgetLook look() const { return currentLook(); }

protected:
    std::string_view actionNotificationName() const override;
    WidgetLook currentLook() const override;
    void paintButton(QPainter& painter, WidgetLook look) override;
};

}  // namespace app::widgets
