/*
 * Paints a radio image beside its title and runs a stored action on a left click; the click does
 * not change the state, so the owner has to call setState to show a new choice.
 */
#include "screens/lut3d_hdr/RadioTitle.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/ImageStore.h"

namespace app::lut3d_hdr {

namespace {

constexpr int kTitleGap = 6;

}  // namespace

const QColor RadioTitle::kTitleColour(215, 221, 222);

RadioTitle::RadioTitle(const QString& name, QWidget* parent, Qt::Alignment titleAlignment)
    : QWidget(parent), m_titleAlignment(titleAlignment) {
    setObjectName(name);
}

void RadioTitle::setState(bool chosen, const QString& title, std::optional<bool> imageOn) {
    const bool image = imageOn.value_or(chosen);
    // Repeated refreshes with the same values schedule no repaint.
    if (chosen == m_chosen && image == m_imageOn && title == m_title) return;
    m_chosen = chosen;
    m_imageOn = image;
    m_title = title;
    update();
}

QString RadioTitle::imageName() const { return m_imageOn ? QStringLiteral("Radio_on") : QStringLiteral("Radio_off"); }

void RadioTitle::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPixmap image = widgets::ImageStore::shared().pixmap(imageName());
    painter.drawPixmap(0, (height() - image.height()) / 2, image);
    painter.setPen(kTitleColour);
    // A 16-pixel image in a 100-pixel widget leaves the title 78 pixels, from x = 22.
    const QRect titleArea(image.width() + kTitleGap, 0, width() - image.width() - kTitleGap, height());
    painter.drawText(titleArea, m_titleAlignment | Qt::AlignVCenter, m_title);
}

// Accepting the left press makes Qt send the matching release here; other buttons pass on to the
// parent.
void RadioTitle::mousePressEvent(QMouseEvent* event) { event->setAccepted(event->button() == Qt::LeftButton); }

void RadioTitle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Dragging off the widget before releasing cancels the click.
    if (rect().contains(event->position().toPoint()) && isEnabled() && m_action) m_action();
}

}  // namespace app::lut3d_hdr
