#pragma once

#include <QObject>

class QWidget;

namespace app::widgets {

// The three pointer flags every hand-drawn control keeps: hover tracking on,
// pointer in view (hover) and pressed. The tracker follows Qt's enter and
// leave events on the control's real geometry, so a control shown under a
// resting pointer is hovered. Each change asks the control to redraw.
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

Q_SIGNALS:
    // Sent after the flags have changed, whether or not hover was set.
    void pointerEntered();
    void pointerLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();

    QWidget* m_control;
    OnLeave m_onLeave;
    bool m_isTracking = true;
    bool m_isPointerInView = false;
    bool m_isPressed = false;
};

}  // namespace app::widgets
