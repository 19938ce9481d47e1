#include "shell/window/ShowWatcher.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace app::window {
namespace {

class ShowWatcher final : public QObject {
public:
    ShowWatcher(QObject* parent, std::function<void()> shown) : QObject(parent), m_shown(std::move(shown)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) m_shown();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_shown;
};

}  // namespace

void onEachShow(QWidget* view, std::function<void()> shown) {
    view->installEventFilter(new ShowWatcher(view, std::move(shown)));
}

}  // namespace app::window
