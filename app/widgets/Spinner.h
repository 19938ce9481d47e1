#pragma once

#include <QString>

#include "widgets/PaintedView.h"

class QVariantAnimation;

namespace app::widgets {

// A busy indicator: an image from the image store ("loading" unless set
// otherwise) turning clockwise about its centre, one turn every 500 ms, until stopped.
class Spinner : public PaintedView {
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)
public:
    static constexpr int kTurnMilliseconds = 500;

    explicit Spinner(QWidget* parent = nullptr);

    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name);

    // Starts a new turn from 0 degrees; a running spin is replaced.
    void startAnimation();
    // Stops and returns the image to its resting angle.
    void stopAnimation();

    bool isSpinning() const;
    // The current rotation in degrees, from 0 down to -360.
    double angle() const { return m_angle; }
    // The animation, for tests that move its time by hand.
    QVariantAnimation& animation() { return *m_animation; }

protected:
    void paint(QPainter& painter) override;

private:
    QString m_imageName = QStringLiteral("loading");
    QVariantAnimation* m_animation;
    double m_angle = 0;
};

}  // namespace app::widgets
