/*
 * Opens a named POSIX semaphore for the object's lifetime and raises its count by one per
 * announcement, logging failures instead of reporting them to the caller.
 */
#include "platform/qt/NamedSemaphoreAnnouncer.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <semaphore.h>

#include "platform/Logger.h"

namespace platform::qt {

NamedSemaphoreAnnouncer::NamedSemaphoreAnnouncer(std::string name) : m_name(std::move(name)) {
    // The mode and the starting count of 1 apply only if this call creates the semaphore; an
    // existing one keeps its count.
    sem_t* semaphore = ::sem_open(m_name.c_str(), O_CREAT, 0600, 1);
    if (semaphore == SEM_FAILED) {
        LV_LOG("named semaphore %s not opened: %s", m_name.c_str(), std::strerror(errno));
        return;
    }
    m_semaphore = semaphore;
}

NamedSemaphoreAnnouncer::~NamedSemaphoreAnnouncer() {
    // Closing ends this process's use only; the name and its count remain for others.
    if (m_semaphore) ::sem_close(static_cast<sem_t*>(m_semaphore));
}

void NamedSemaphoreAnnouncer::announce() {
    if (!m_semaphore) return;
    if (::sem_post(static_cast<sem_t*>(m_semaphore)) != 0) {
        LV_LOG("named semaphore %s not posted: %s", m_name.c_str(), std::strerror(errno));
    }
}

}  // namespace platform::qt
