/*
 * Draws a scroll bar's knob from images, while QScrollBar does the scrolling and the style decides
 * where the knob lies. The mouse handlers move one knob state between normal, hover and pressed,
 * then pass the event to the base class; paintEvent picks the image set from that state.
 */
#include "widgets/ImageScroller.h"

#include <array>
#include <utility>

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include "widgets/ImageStore.h"
#include "widgets/KnobPieces.h"

namespace app::widgets {
namespace {

constexpr int kNormal = 0;
constexpr int kHover = 1;
constexpr int kPressed = 2;

}  // namespace

ImageScroller::ImageScroller(Qt::Orientation orientation, PieceNames names, QWidget* parent)
    : QScrollBar(orientation, parent), m_names(std::move(names)) {
    // Without tracking, Qt sends moves only while a button is held, and hover would not be
    // noticed.
    setMouseTracking(true);
}

void ImageScroller::setKnobState(int state) {
    m_knobState = state;
    update();
}

QString ImageScroller::pieceImageName(const QString& base, int knobState) {
    const char* suffix = knobState == kHover ? "_f.png" : knobState == kPressed ? "_p.png" : "_n.png";
    return base + QLatin1String(suffix);
}

// Painting and the hover test both use this rectangle, so hover matches the knob as drawn.
QRect ImageScroller::knobRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

// The slot is left transparent; only the knob is drawn.
void ImageScroller::paintEvent(QPaintEvent*) {
    ImageStore& images = ImageStore::shared();
    const QPixmap startCap = images.pixmap(pieceImageName(m_names.startCap, m_knobState));
    const QPixmap middle = images.pixmap(pieceImageName(m_names.middle, m_knobState));
    const QPixmap grip = images.pixmap(pieceImageName(m_names.grip, m_knobState));
    const QPixmap endCap = images.pixmap(pieceImageName(m_names.endCap, m_knobState));
    // A missing image counts as size zero in the layout and is skipped when drawing.
    const auto sizeOf = [](const QPixmap& image) { return image.isNull() ? QSizeF(0, 0) : image.deviceIndependentSize(); };
    const std::array<QRectF, 5> rects = layoutKnobPieces(
        QRectF(knobRect()), orientation(), {sizeOf(startCap), sizeOf(middle), sizeOf(grip), sizeOf(endCap)});
    // The middle image serves both sides of the grip; this order has to match that of the
    // rectangles.
    const std::array<const QPixmap*, 5> pieces{&startCap, &middle, &grip, &middle, &endCap};
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i]->isNull() && rects[i].width() > 0 && rects[i].height() > 0) {
            painter.drawPixmap(rects[i], *pieces[i], QRectF(pieces[i]->rect()));
        }
    }
}

void ImageScroller::mousePressEvent(QMouseEvent* event) {
    m_knobState = kPressed;
    QScrollBar::mousePressEvent(event);
}

void ImageScroller::mouseReleaseEvent(QMouseEvent* event) {
    setKnobState(kNormal);
    QScrollBar::mouseReleaseEvent(event);
}

void ImageScroller::mouseMoveEvent(QMouseEvent* event) {
    // Moves with a button held are ignored here, so the pressed set stays during a drag.
    if (event->buttons() == Qt::NoButton) followPointer(event->position().toPoint());
    QScrollBar::mouseMoveEvent(event);
}

void ImageScroller::leaveEvent(QEvent* event) {
    // Only hover is cleared, so a drag that leaves the scroller keeps its pressed set.
    if (m_knobState == kHover) setKnobState(kNormal);
    QScrollBar::leaveEvent(event);
}

void ImageScroller::followPointer(QPoint position) {
    const bool isOverKnob = knobRect().contains(position);
    if (isOverKnob && m_knobState == kNormal) setKnobState(kHover);
    if (!isOverKnob && m_knobState == kHover) setKnobState(kNormal);
}

}  // namespace app::widgets
