/*
 * Builds the mutex and condition pair through a replaceable maker and tears it down only when that
 * maker reported success.
 */
#include "manager/AppSyncObject.h"

namespace lumivane::manager {

bool AppSyncObject::makeWithPthreads(pthread_mutex_t& mutex, pthread_cond_t& condition) {
    pthread_mutexattr_t attributes;
    const bool withAttributes = pthread_mutexattr_init(&attributes) == 0;
    const int made = pthread_mutex_init(&mutex, withAttributes ? &attributes : nullptr);
    if (withAttributes) pthread_mutexattr_destroy(&attributes);
    if (made != 0) return false;
    // A failed condition takes the mutex down with it, because the destructor skips both once the
    // maker has returned false.
    if (pthread_cond_init(&condition, nullptr) != 0) {
        pthread_mutex_destroy(&mutex);
        return false;
    }
    return true;
}

AppSyncObject::AppSyncObject(const Maker& make) : m_bIsReady(make && make(m_mutex, m_condition)) {}

AppSyncObject::~AppSyncObject() {
    if (!m_bIsReady) return;
    pthread_cond_destroy(&m_condition);
    pthread_mutex_destroy(&m_mutex);
}

}  // namespace lumivane::manager
