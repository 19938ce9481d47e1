#include "widgets/Spinner.h"

#include <QPainter>
#include <QVariantAnimation>

#include "widgets/ImageStore.h"

namespace app::widgets {

Spinner::Spinner(QWidget* parent) : PaintedView(parent), m_animation(new QVariantAnimation(this)) {
    setPreferredSize(QSize(90, 90));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(-360.0);
    m_animation->setDuration(kTurnMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
}

void Spinner::setImageName(const QString& name) {
    m_imageName = name;
    update();
}

void Spinner::startAnimation() {
    m_animation->stop();
    m_angle = 0;
    m_animation->start();
}

void Spinner::stopAnimation() {
    m_animation->stop();
    m_angle = 0;
    update();
}

bool Spinner::isSpinning() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

// The angle is counted as in a y-up system, where a negative turn is clockwise;
// Qt's y axis points down, so the painter turns by the opposite angle.
void Spinner::paint(QPainter& painter) {
    const QPixmap image = ImageStore::shared().pixmap(m_imageName);
    if (image.isNull()) return;
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(-m_angle);
    painter.translate(-centre);
    painter.drawPixmap(rect(), image);
}

}  // namespace app::widgets
