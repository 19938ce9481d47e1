/*
 * Runs a callback on each show or resize of a widget, through an event filter object that is the
 * widget's child and is deleted with it.
 */
#include "shell/window/ShowWatcher.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace app::window {
namespace {

class EventWatcher final : public QObject {
public:
    EventWatcher(QObject* parent, QEvent::Type type, std::function<void()> seen)
        : QObject(parent), m_type(type), m_seen(std::move(seen)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees the event first, so the callback runs before the view handles it.
        if (watched == parent() && event->type() == m_type) m_seen();
        // The base returns false, so the event still reaches the view.
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

}  // namespace

void onEachShow(QWidget* view, std::function<void()> shown) {
    view->installEventFilter(new EventWatcher(view, QEvent::Show, std::move(shown)));
}

void onEachResize(QWidget* view, std::function<void()> resized) {
    view->installEventFilter(new EventWatcher(view, QEvent::Resize, std::move(resized)));
}

}  // namespace app::window
