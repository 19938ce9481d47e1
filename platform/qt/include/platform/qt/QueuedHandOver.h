#pragma once

#include <functional>
#include <mutex>
#include <utility>

#include <QMetaObject>
#include <QObject>

namespace platform::qt {

namespace detail {
// Held by the posting thread while Qt stores the task, and taken by the
// running thread before it reads it: Qt is not built with ThreadSanitizer, so
// the order its event queue gives is made visible to the sanitizer here.
inline std::mutex& queuedHandOverMutex() {
    static std::mutex mutex;
    return mutex;
}
}  // namespace detail

// Runs `task` on the thread of `context` through Qt's event queue, from any
// thread. Everything the posting thread did before the post happens before
// the task.
inline void postQueued(QObject* context, std::function<void()> task) {
    std::lock_guard posting(detail::queuedHandOverMutex());
    QMetaObject::invokeMethod(
        context,
        [task = std::move(task)] {
            { std::lock_guard stored(detail::queuedHandOverMutex()); }
            task();
        },
        Qt::QueuedConnection);
}

}  // namespace platform::qt
