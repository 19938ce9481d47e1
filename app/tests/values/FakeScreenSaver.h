/*
 * Declares the fake's D-Bus slots and the getters through which tests read what arrived. The
 * getters return copies, so a test can go on using a list while further calls are recorded.
 */
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include <QObject>
#include <QString>

// A stand-in for the desktop's org.freedesktop.ScreenSaver service that
// records the calls it gets.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    struct InhibitCall {
        QString application;
        QString reason;
        std::uint32_t cookie;
    };

    std::vector<InhibitCall> inhibits() const;
    std::vector<std::uint32_t> releases() const;

public Q_SLOTS:
    uint Inhibit(const QString& application, const QString& reason);
    void UnInhibit(uint cookie);

private:
    // Mutable so that the const getters can lock it.
    mutable std::mutex m_mutex;
    std::vector<InhibitCall> m_inhibits;
    std::vector<std::uint32_t> m_releases;
    std::uint32_t m_nextCookie = 4711;
};
