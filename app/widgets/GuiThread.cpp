/*
 * Passes the callable straight to the platform layer's queued hand-over, together with its context
 * object.
 */
#include "widgets/GuiThread.h"

#include <QMetaObject>
#include <QObject>

#include "platform/qt/QueuedHandOver.h"

namespace app::widgets {

void queueOnGuiThread(QObject* context, std::function<void()> work) {
    platform::qt::postQueued(context, std::move(work));
}

}  // namespace app::widgets
