/*
 * Paints a flat colour, two colour bands or a picture, chosen by a numeric state. Setters only
 * store values, and requestRedisplay() then queues the update that leads to paint(). The state and
 * both shares are atomics, read at paint time. A two-band paint also changes the stored first
 * share, so painting twice can give different results.
 */
#include "widgets/CalibrationProcessView.h"

#include <QPainter>

#include "widgets/GuiThread.h"
#include "widgets/YUpGeometry.h"

namespace app::widgets {
namespace {

// 100 is exact in a float, which lets paintTwoBands() compare with ==.
constexpr float kFullShare = 100.0f;

void fillWith(QPainter& painter, const QRectF& area, const QColor& color) {
    if (color.isValid()) painter.fillRect(area, color);
}

}  // namespace

// For height 200 and shares of 25 and 25, the first band covers 50 to 100 above the bottom, which
// is y 100 to 150 in Qt coordinates, and the second covers y 150 to 200.
PatchBands patchBands(QSizeF size, float firstShare, float secondShare) {
    const double width = size.width();
    const double height = size.height();
    const double firstHeight = height * firstShare / 100.0;
    const double secondHeight = height * secondShare / 100.0;
    // y-up: the first band's lower edge lies at its own share of the height, the
    // second stands on the bottom edge.
    return PatchBands{yUpRect(QRectF(0, firstHeight, width, firstHeight), height),
                      yUpRect(QRectF(0, 0, width, secondHeight), height)};
}

CalibrationProcessView::CalibrationProcessView(QWidget* parent) : PaintedView(parent) {}

void CalibrationProcessView::setM_eCalibrationState(std::int32_t state) {
    m_state = state;
}

void CalibrationProcessView::setM_cViewFillColor(const QColor& color) {
    m_firstColor = color;
}

void CalibrationProcessView::setM_cViewFillColor1(const QColor& color) {
    m_secondColor = color;
}

void CalibrationProcessView::setM_fillAreaPercentage(float percentage) {
    m_firstShare = percentage;
}

void CalibrationProcessView::setM_fillAreaPercentage1(float percentage) {
    m_secondShare = percentage;
}

void CalibrationProcessView::setM_cBitmapImageRepObj(const QImage& picture) {
    m_picture = picture;
}

// Nothing is repainted here, so the old pixels stay until the next paint.
void CalibrationProcessView::reset() {
    m_picture = QImage();
    m_firstShare = kFullShare;
    m_secondShare = 0.0f;
    m_firstColor = QColor();
    m_secondColor = QColor();
}

void CalibrationProcessView::requestRedisplay() {
    // QWidget::update() belongs on the GUI thread, hence the queue instead of a direct call.
    queueOnGuiThread(this, [this] { update(); });
}

void CalibrationProcessView::paint(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Source mode writes colour and alpha as they are, so a translucent fill is not blended with
    // what lies beneath.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    switch (m_state.load()) {
    case 5:
    case 6:
    case 8:
        if (!m_picture.isNull()) {
            // The picture is blended instead, so its transparent pixels leave the background
            // visible.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(QRectF(rect()), m_picture);
        }
        break;
    case 7:
    case 10:
        fillWith(painter, rect(), m_firstColor);
        break;
    case 9:
    case 11:
        paintTwoBands(painter);
        break;
    default:
        break;
    }
}

void CalibrationProcessView::paintTwoBands(QPainter& painter) {
    // Read once, so that the test and the bands use the same share even if another thread stores a
    // new one meanwhile.
    const float firstShare = m_firstShare.load();
    if (firstShare == kFullShare) {
        fillWith(painter, rect(), m_firstColor);
    } else {
        const PatchBands bands = patchBands(size(), firstShare, m_secondShare.load());
        fillWith(painter, bands.first, m_firstColor);
        fillWith(painter, bands.second, m_secondColor);
    }
    // A further two-band paint needs the first share set again. The second share keeps its value
    // but has no effect while the first is 100.
    m_firstShare = kFullShare;
}

}  // namespace app::widgets
