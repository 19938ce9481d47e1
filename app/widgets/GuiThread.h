#pragma once

#include <functional>

class QObject;

namespace app::widgets {

// Runs `work` later on the thread of `context` (the GUI thread for widgets), in
// call order with other queued work; dropped if `context` is destroyed first.
// May be called from any thread.
void queueOnGuiThread(QObject* context, std::function<void()> work);

}  // namespace app::widgets
