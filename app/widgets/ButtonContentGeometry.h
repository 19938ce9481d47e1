#pragma once

#include <optional>

#include <QRectF>
#include <QSizeF>

namespace app::widgets {

// Where the buttons draw their title and icon, in widget coordinates (origin
// top left). Sizes of absent parts are empty; positions are truncated toward zero.

struct PushButtonContent {
    std::optional<QRectF> title;
    std::optional<QRectF> icon;
};

// The push button: in the tab layout the title from x = 10 and no icon;
// otherwise icon and title centred together, the title right of the icon.
PushButtonContent pushButtonContent(const QSizeF& bounds, const QSizeF& title, const QSizeF& icon, double offsetY,
                                    bool isTabLayout);

// The tab button's title: centred for rounded corners, else from x = 10.
QRectF tabButtonTitleRect(const QSizeF& bounds, const QSizeF& title, double offsetY, double cornerRadius);

// The image button's title: from x = 10, or centred for rounded corners, at y = 7.
QRectF imageButtonTitleRect(const QSizeF& bounds, double titleWidth, double cornerRadius);

// The check button's box: a square of 0.7 × height inset by 0.15 × height.
QRectF checkButtonBoxRect(const QSizeF& bounds);

// The check button's title, right of the box and centred vertically.
QRectF checkButtonTitleRect(const QSizeF& bounds, double titleHeight);

}  // namespace app::widgets
