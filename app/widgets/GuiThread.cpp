#include "widgets/GuiThread.h"

#include <QMetaObject>
#include <QObject>

namespace app::widgets {

void queueOnGuiThread(QObject* context, std::function<void()> work) {
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

}  // namespace app::widgets
