#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include <QByteArray>
#include <QString>
#include <QThread>

namespace app::settings::updates::testing {

// An HTTP server on 127.0.0.1 in a thread of its own (the check blocks the
// main thread while it asks). It counts connections and requests and answers
// every request the same way, as set last.
class LoopbackServer {
public:
    struct Answer {
        enum class Kind { Serve, Silent, Stall, AnswerLate } kind = Kind::Serve;
        QByteArray body;
        int status = 200;
        // Stall: the length announced; only `body` is sent, then nothing.
        qint64 announcedLength = 0;
        // AnswerLate: real milliseconds before the answer.
        int delayMilliseconds = 0;
        // Extra header lines, each ending in CR LF.
        QByteArray headers;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void setAnswer(Answer answer);
    void serve(const QByteArray& body, int status = 200) { setAnswer({Answer::Kind::Serve, body, status, 0, 0, {}}); }

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/".
    QString baseUrl() const;

    int connectionCount() const { return m_connections.load(); }
    int requestCount() const { return m_requests.load(); }
    QByteArray lastRequestPath() const;

    // Used by the server's thread.
    Answer answer() const;
    void countConnection() { ++m_connections; }
    void countRequest(const QByteArray& path);

private:
    class Listener;
    mutable std::mutex m_mutex;
    Answer m_answer;
    QByteArray m_lastPath;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_requests{0};
    quint16 m_port = 0;
    QThread m_thread;
    // Lives in m_thread: the server's work runs in its context.
    std::unique_ptr<QObject> m_context;
    Listener* m_listener = nullptr;
};

}  // namespace app::settings::updates::testing
