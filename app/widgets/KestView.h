#pragma once

#include <QColor>

#include "widgets/PaintedView.h"

namespace app::widgets {

// A panel coloured from four components that layouts set: red, green and blue
// from 0 to 255 and alpha from 0 to 1. Setting them does not recolour the view;
// setBackgroundColor() applies them, later, on the GUI thread.
class KestView : public PaintedView {
    Q_OBJECT
    Q_PROPERTY(float red READ red WRITE setRed)
    Q_PROPERTY(float green READ green WRITE setGreen)
    Q_PROPERTY(float blue READ blue WRITE setBlue)
    Q_PROPERTY(float alpha READ alpha WRITE setAlpha)
public:
    explicit KestView(QWidget* parent = nullptr);

    float red() const { return m_red; }
    void setRed(float red) { m_red = red; }
    float green() const { return m_green; }
    void setGreen(float green) { m_green = green; }
    float blue() const { return m_blue; }
    void setBlue(float blue) { m_blue = blue; }
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha) { m_alpha = alpha; }

    // Queues the application of the four components as the view's colour; they
    // are read when the queued work runs. The argument is not used.
    void setBackgroundColor(const QColor& ignored = QColor());

    // The colour applied last; none before the first application.
    const QColor& appliedColor() const { return m_appliedColor; }

protected:
    void paint(QPainter& painter) override;

private:
    float m_red = 0;
    float m_green = 0;
    float m_blue = 0;
    float m_alpha = 0;
    QColor m_appliedColor;
};

// The colour of the components: each of red, green and blue over 255, alpha as
// given; values outside the ranges are clamped.
QColor kestViewColor(float red, float green, float blue, float alpha);

}  // namespace app::widgets
