#pragma once

#include <functional>
#include <utility>

#include <QMetaObject>
#include <QObject>

#if defined(__SANITIZE_THREAD__)
#define LUMIVANE_QUEUED_HAND_OVER_VISIBLE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMIVANE_QUEUED_HAND_OVER_VISIBLE 1
#endif
#endif

#if defined(LUMIVANE_QUEUED_HAND_OVER_VISIBLE)
#include <mutex>
#endif

namespace platform::qt {

#if defined(LUMIVANE_QUEUED_HAND_OVER_VISIBLE)
namespace detail {
// Held by the posting thread while Qt stores the task, and taken by the
// running thread before it reads it: Qt is not built with ThreadSanitizer, so
// the order its event queue gives is made visible to the sanitizer here.
inline std::mutex& queuedHandOverMutex() {
    static std::mutex mutex;
    return mutex;
}
}  // namespace detail
#endif

// Runs `task` on the thread of `context` through Qt's event queue, from any
// thread. Everything the posting thread did before the post happens before
// the task.
inline void postQueued(QObject* context, std::function<void()> task) {
#if defined(LUMIVANE_QUEUED_HAND_OVER_VISIBLE)
    std::lock_guard posting(detail::queuedHandOverMutex());
    QMetaObject::invokeMethod(
        context,
        [task = std::move(task)] {
            { std::lock_guard stored(detail::queuedHandOverMutex()); }
            task();
        },
        Qt::QueuedConnection);
#else
    QMetaObject::invokeMethod(context, std::move(task), Qt::QueuedConnection);
#endif
}

}  // namespace platform::qt
