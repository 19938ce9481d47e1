#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace app::widgets {

// The three pointer flags every hand-drawn control keeps: hover tracking on,
// pointer in view (hover) and pressed. Each change asks the control to redraw.
//
// The pointer is followed over one tracking rectangle: the control's bounds
// when it is first shown, kept when the control is later resized (the push
// button's follows its bounds). Hover starts when the pointer moves into the
// rectangle from outside it; the pointer taken to be inside it at the first
// show (or any later show) counts as inside already, so a control that
// appears under a resting pointer is not hovered until the pointer has left
// and come in again. While the control is disabled or tracking is off, the
// pointer coming in is noted but sets no hover.
class HoverTracker : public QObject {
    Q_OBJECT
public:
    // What leaving the control clears besides the hover flag.
    enum class OnLeave { ClearHoverAndPressed, ClearHoverOnly };

    explicit HoverTracker(QWidget* control, OnLeave onLeave = OnLeave::ClearHoverAndPressed);

    bool isHoverTracking() const { return m_isTracking; }
    // Turns hover and click following on or off; the flags themselves stay.
    void setHoverTracking(bool on);

    bool isPointerInView() const { return m_isPointerInView; }
    void setPointerInView(bool inView);
    bool isPressed() const { return m_isPressed; }
    void setPressed(bool pressed);
    // Clears hover and pressed.
    void clearPointerFlags();
    // Stops following the control: its owner calls it when it is destroyed, so
    // that the leave a widget under the pointer sends from its base destructor
    // reaches no part of it that has gone.
    void stopFollowing();

    // The push button's rectangle follows its bounds instead of keeping the first ones.
    void setAreaFollowsGeometry(bool follows) { m_areaFollowsGeometry = follows; }
    // The rectangle the pointer is followed over, in the control's coordinates.
    QRect trackingArea() const;

Q_SIGNALS:
    // Sent after the flags have changed, whether or not hover was set.
    void pointerEntered();
    void pointerLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void shown();
    void pointerAt(const QPoint& position);
    void entered();
    void exited();

    QWidget* m_control;
    OnLeave m_onLeave;
    bool m_isTracking = true;
    bool m_isPointerInView = false;
    bool m_isPressed = false;
    bool m_areaFollowsGeometry = false;
    bool m_hasArea = false;
    QRect m_area;
    bool m_isPointerInArea = false;
};

}  // namespace app::widgets
