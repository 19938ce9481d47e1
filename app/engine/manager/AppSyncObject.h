#pragma once

#include <functional>

#include <pthread.h>

namespace lumivane::manager {

// The application manager's sync object: a mutex and a condition made once,
// which serve only to tell that the application lock may be used. Nothing
// locks or waits on them.
class AppSyncObject {
public:
    // Makes the mutex and the condition; false when either could not be made.
    using Maker = std::function<bool(pthread_mutex_t& mutex, pthread_cond_t& condition)>;

    // The mutex gets default attributes when its attribute object cannot be made.
    static bool makeWithPthreads(pthread_mutex_t& mutex, pthread_cond_t& condition);

    explicit AppSyncObject(const Maker& make = makeWithPthreads);
    ~AppSyncObject();
    AppSyncObject(const AppSyncObject&) = delete;
    AppSyncObject& operator=(const AppSyncObject&) = delete;

    bool isReady() const { return m_bIsReady; }
    const pthread_mutex_t* mutex() const { return &m_mutex; }

private:
    pthread_mutex_t m_mutex{};
    pthread_cond_t m_condition{};
    bool m_bIsReady = false;
};

}  // namespace lumivane::manager
