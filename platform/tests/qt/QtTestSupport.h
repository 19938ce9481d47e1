#pragma once

#include <functional>
#include <string>

#include <QProcess>
#include <QStringList>

namespace qt_test {

// Handles the main thread's events until `done` holds, at most `longestMilliseconds`.
bool processEventsUntil(const std::function<bool()>& done, int longestMilliseconds = 10000);

// The other program on the bus (see peer/DbusPeer.cpp), ended when this goes.
class Peer {
public:
    explicit Peer(const QStringList& arguments = {});
    ~Peer();
    bool isReady() const { return m_ready; }
    // The next line it printed, or the empty text when none came in time.
    std::string nextLine();
    void stop();

private:
    QProcess m_process;
    bool m_ready = false;
};

}  // namespace qt_test
