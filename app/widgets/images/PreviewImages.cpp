#include <array>
#include <tuple>

#include <QPainter>
#include <QRadialGradient>

#include "widgets/images/ImageCanvas.h"
#include "widgets/images/ImageRecipes.h"

namespace app::widgets::images {
namespace {

// The target previews are 180 x 120: the set-up tabs show them as they are,
// the result screens scale them to their 3 : 2 frames.
constexpr QSize kPreviewSize(180, 120);
constexpr int kPreviewStrip = 24;  // the band of patches along the bottom

// A row of `count` patches along the bottom, each filled by `patch(i)`.
template <class Patch>
void drawPreviewStrip(QPainter& painter, int count, Patch patch) {
    const double width = kPreviewSize.width() / static_cast<double>(count);
    for (int i = 0; i < count; ++i) {
        painter.fillRect(QRectF(width * i, kPreviewSize.height() - kPreviewStrip, width + 0.5, kPreviewStrip), patch(i));
    }
}

// The standard tabs' preview: a landscape above colour patches and a grey
// ramp, so that white point, gamma and brightness all show.
QImage drawColourPreview() {
    QImage image(kPreviewSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawLandscape(painter, QRectF(0, 0, kPreviewSize.width(), kPreviewSize.height() - kPreviewStrip));
    constexpr std::array<QRgb, 6> kColours{0xd03030, 0x30a040, 0x3050c8, 0x30c0d0, 0xc040b0, 0xe0d040};
    drawPreviewStrip(painter, 12, [&](int i) {
        return i < 6 ? QColor(kColours[static_cast<std::size_t>(i)]) : QColor::fromHsv(0, 0, 255 * (i - 6) / 5);
    });
    return image;
}

// The DICOM tab's preview: a grey picture with soft round shapes over an
// eleven-step grey scale, as a greyscale medical image would be judged.
QImage drawGreyPreview() {
    QImage image(kPreviewSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF picture(0, 0, kPreviewSize.width(), kPreviewSize.height() - kPreviewStrip);
    for (const auto& [centre, radius, peak] : {std::tuple{QPointF(70, 48), 44.0, 220}, std::tuple{QPointF(128, 40), 26.0, 160},
                                               std::tuple{QPointF(140, 78), 16.0, 255}}) {
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0, QColor(peak, peak, peak));
        glow.setColorAt(1, Qt::transparent);
        painter.setBrush(glow);
        painter.drawEllipse(centre, radius, radius);
    }
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(picture.adjusted(0.5, 0.5, -0.5, -0.5));
    constexpr int kSteps = 11;
    drawPreviewStrip(painter, kSteps, [](int i) { return QColor::fromHsv(0, 0, 255 * i / (kSteps - 1)); });
    return image;
}

}  // namespace

void addPreviewImages(ImageRecipes& recipes) {
    recipes.insert(QStringLiteral("preview_Image_01.png"), drawColourPreview);
    recipes.insert(QStringLiteral("preview_Image_02.png"), drawGreyPreview);
}

}  // namespace app::widgets::images
