/*
 * Records calls under one mutex, as the slots may run on the service's thread while a test reads
 * the lists from its own.
 */
#include "FakeScreenSaver.h"

std::vector<FakeScreenSaver::InhibitCall> FakeScreenSaver::inhibits() const {
    std::lock_guard lock(m_mutex);
    return m_inhibits;
}

std::vector<std::uint32_t> FakeScreenSaver::releases() const {
    std::lock_guard lock(m_mutex);
    return m_releases;
}

uint FakeScreenSaver::Inhibit(const QString& application, const QString& reason) {
    std::lock_guard lock(m_mutex);
    m_inhibits.push_back({application, reason, m_nextCookie});
    // The caller gets the cookie just recorded: 4711 first, then 4712.
    return m_nextCookie++;
}

void FakeScreenSaver::UnInhibit(uint cookie) {
    std::lock_guard lock(m_mutex);
    m_releases.push_back(cookie);
}
