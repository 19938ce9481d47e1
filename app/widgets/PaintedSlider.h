#pragma once

#include <QColor>
#include <QSlider>

#include "widgets/HoverTracker.h"
#include "widgets/SliderGeometry.h"

namespace app::widgets {

// Base of the hand-drawn horizontal sliders: a grey bar, rectangular tick
// marks in the bar colour and a five-cornered knob pointing at them, coloured
// by the drawing state (normal, focused while hovered, selected while pressed).
// A press jumps the knob to the pointer and drags it. The delegate calls are
// signals: sliderClicked before a press changes the value, and the pointer
// entering and leaving.
class PaintedSlider : public QSlider {
    Q_OBJECT
    Q_PROPERTY(int numberOfTickMarks READ numberOfTickMarks WRITE setNumberOfTickMarks)
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor)
public:
    enum class CellState { Normal, Focused, Selected };

    explicit PaintedSlider(QWidget* parent = nullptr);
    ~PaintedSlider() override;

    QSize sizeHint() const override { return QSize(200, kSliderHeight); }

    void setHoverTracking(bool on) { m_hover->setHoverTracking(on); }
    bool hoverTracking() const { return m_hover->isHoverTracking(); }
    bool isMouseInSlider() const { return m_hover->isPointerInView(); }
    CellState cellState() const { return m_cellState; }

    // Evenly spaced tick marks across the knob's travel; none by default.
    int numberOfTickMarks() const { return m_numberOfTickMarks; }
    void setNumberOfTickMarks(int count);
    // The colour of the bar and the tick marks; stored without a redraw.
    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor& color) { m_barColor = color; }

    TickSide tickSide() const;
    QRectF knobRect() const;
    QColor knobColor() const;

Q_SIGNALS:
    void sliderClicked();
    void mouseEnteredSlider();
    void mouseExitedSlider();

protected:
    // Whether the pointer's entering and leaving are reported now.
    virtual bool reportsPointer() const = 0;
    // How far the first and last tick marks above the bar are pulled inwards.
    virtual double tickEdgeOffsetAbove() const = 0;
    // Called after every change of the drawing state.
    virtual void cellStateChanged() {}

    bool isKnobHiddenFlag() const { return m_isKnobHidden; }
    // Stores the flag without a redraw.
    void setKnobHiddenFlag(bool hidden) { m_isKnobHidden = hidden; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setCellState(CellState state);
    void onPointerEntered();
    void onPointerLeft();
    int valueAt(double x) const;

    HoverTracker* m_hover;
    CellState m_cellState = CellState::Normal;
    bool m_isKnobHidden = false;
    int m_numberOfTickMarks = 0;
    QColor m_barColor;
};

}  // namespace app::widgets
