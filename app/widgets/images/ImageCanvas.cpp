#include "widgets/images/ImageCanvas.h"

#include "widgets/Theme.h"

namespace app::widgets::images {

QImage makeCanvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

FaceColors faceColorsFor(char state) {
    const Theme& t = theme();
    switch (state) {
    case 'f': return {t.faceHover, t.accentHover, t.glyph};
    case 's': return {t.accent, t.accent, t.primaryText};
    case 'p': return {t.accentPressed, t.accentPressed, t.primaryText};
    case 'd': return {t.faceDisabled, t.faceDisabled, t.glyphDisabled};
    default: return {t.faceNormal, t.faceBorder, t.glyph};
    }
}

}  // namespace app::widgets::images
