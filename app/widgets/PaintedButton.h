#pragma once

#include <optional>
#include <string_view>

#include <QAbstractButton>
#include <QSize>

#include "widgets/HoverTracker.h"
#include "widgets/WidgetLook.h"

class QPainter;

namespace app::widgets {

// Base of the hand-drawn buttons. It keeps the hover flags, follows the
// product's click rule (a left press inside the button while it is enabled and
// tracking is taken; the action fires on the release of a taken press inside
// the button, whether or not the pointer was seen entering it) and announces
// each action with its notification before it emits actionTriggered(). The
// base paints nothing itself and does not use QAbstractButton's clicked().
class PaintedButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString ID READ identifierText WRITE setIdentifier)
public:
    explicit PaintedButton(QWidget* parent = nullptr,
                           HoverTracker::OnLeave onLeave = HoverTracker::OnLeave::ClearHoverAndPressed);
    // Its hover tracker stops before the widget base sends its last leave event.
    ~PaintedButton() override;

    HoverTracker& hover() { return *m_hover; }
    const HoverTracker& hover() const { return *m_hover; }
    // Turning tracking off also clears hover and pressed, so no click started
    // before the window was suspended can fire while it is.
    void setHoverTracking(bool on) {
        m_hover->setHoverTracking(on);
        if (!on) m_hover->clearPointerFlags();
    }
    bool hoverTracking() const { return m_hover->isHoverTracking(); }

    // The identifier layouts give the button; none until set.
    const std::optional<QString>& identifier() const { return m_identifier; }
    QString identifierText() const { return m_identifier.value_or(QString()); }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }

    QSize sizeHint() const override { return m_preferredSize; }
    void setPreferredSize(const QSize& size);

Q_SIGNALS:
    void actionTriggered();

protected:
    // The notification posted before each action.
    virtual std::string_view actionNotificationName() const = 0;
    // Draws the button in `look`; the painter is antialiased.
    virtual void paintButton(QPainter& painter, WidgetLook look) = 0;
    // The look from the flags; subclasses with their own table override it.
    virtual WidgetLook currentLook() const;
    // Posts the notification, then emits actionTriggered().
    virtual void sendAction();
    // With this set, a release that sends no action (outside the button) leaves
    // the pressed flag set until a release that does.
    void setKeepsPressedUntilAction(bool keeps) { m_keepsPressedUntilAction = keeps; }
    // Takes a left press inside the button while it is enabled and tracking;
    // the pointer is then known to be inside, so the button shows as hovered.
    // Answers whether the press was taken; the pressed flag is the caller's.
    bool takePress(const QMouseEvent& event);
    // The rule of the push, tab and image buttons: a taken press shows the
    // pressed look, the second press of a double click only when allowed.
    void pressAllowingDoubleClick(QMouseEvent& event, bool allowsDoubleClick, bool isSecondPress);

    void paintEvent(QPaintEvent* event) final;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    HoverTracker* m_hover;
    std::optional<QString> m_identifier;
    QSize m_preferredSize{120, 30};
    bool m_keepsPressedUntilAction = false;
    bool m_isPressTaken = false;
};

}  // namespace app::widgets
