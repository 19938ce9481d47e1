#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

namespace app::widgets::testing {

// The widget painted alone onto a transparent image, without its window background.
inline QImage renderOnTransparent(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace app::widgets::testing
