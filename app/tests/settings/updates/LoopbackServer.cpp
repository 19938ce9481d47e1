/*
 * Answers HTTP requests from a thread of its own, so that a test can block or run its event loop
 * while the server works. A Listener created in that thread collects each request head, records it
 * in the owner and writes the answer that was set last. The test's thread and the server's thread
 * share the answer and the last path under a mutex, and the counters as atomics.
 */
#include "LoopbackServer.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace app::settings::updates::testing {

class LoopbackServer::Listener : public QTcpServer {
public:
    explicit Listener(LoopbackServer& owner) : m_owner(owner) {
        // One newConnection signal can stand for several waiting sockets, so the loop takes them
        // until none is left.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) accept(socket);
        });
    }

private:
    void accept(QTcpSocket* socket) {
        m_owner.countConnection();
        // A request head may arrive in several pieces, so each socket has its own buffer, which is
        // freed when the socket is destroyed.
        auto* buffer = new QByteArray;
        connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            const QByteArray head = buffer->left(end);
            // Removes the head and its four-byte CR LF CR LF; what follows stays for the next
            // request on this connection.
            buffer->remove(0, end + 4);
            // "GET /a.zip HTTP/1.1" gives "/a.zip" as element 1. value() returns an empty array
            // where a part is missing, so a malformed line does not index out of range.
            const QList<QByteArray> requestLine = head.split('\n').value(0).trimmed().split(' ');
            // Counted before the answer is written, so a client that has its answer finds the
            // request already counted.
            m_owner.countRequest(requestLine.value(1));
            respond(socket);
        });
    }

    void respond(QTcpSocket* socket) {
        const Answer answer = m_owner.answer();
        using Kind = Answer::Kind;
        // The connection stays open without a byte, so the client keeps waiting.
        if (answer.kind == Kind::Silent) return;
        if (answer.kind == Kind::AnswerLate) {
            // The socket is the timer's context, so the late answer is dropped if the socket is
            // gone by then.
            QTimer::singleShot(answer.delayMilliseconds, socket, [socket, answer] { write(socket, answer); });
            return;
        }
        if (answer.kind == Kind::Stall) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: " +
                          QByteArray::number(answer.announcedLength) + "\r\n\r\n" + answer.body);
            return;
        }
        write(socket, answer);
    }

    static void write(QTcpSocket* socket, const Answer& answer) {
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nContent-Length: " +
                      QByteArray::number(answer.body.size()) + "\r\n" + answer.headers +
                      "Connection: close\r\n\r\n" + answer.body);
        // Closes only after the pending bytes have been written.
        socket->disconnectFromHost();
    }

    LoopbackServer& m_owner;
};

LoopbackServer::LoopbackServer() : m_context(std::make_unique<QObject>()) {
    m_context->moveToThread(&m_thread);
    m_thread.start();
    // The listener must be created in the thread that serves its sockets. The blocking call
    // returns once m_port is set, so baseUrl() is valid as soon as the constructor ends. Port 0
    // lets the system choose a free one.
    QMetaObject::invokeMethod(
        m_context.get(),
        [this] {
            m_listener = new Listener(*this);
            m_listener->listen(QHostAddress::LocalHost, 0);
            m_port = m_listener->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

LoopbackServer::~LoopbackServer() {
    // Deletes the listener in its own thread while that thread's event loop still runs; after
    // quit() this call would wait forever.
    QMetaObject::invokeMethod(m_context.get(), [this] { delete m_listener; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void LoopbackServer::setAnswer(Answer answer) {
    std::lock_guard lock(m_mutex);
    m_answer = std::move(answer);
}

QString LoopbackServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

QByteArray LoopbackServer::lastRequestPath() const {
    std::lock_guard lock(m_mutex);
    return m_lastPath;
}

// Returns a copy, so the lock is not held while the answer is being sent.
LoopbackServer::Answer LoopbackServer::answer() const {
    std::lock_guard lock(m_mutex);
    return m_answer;
}

void LoopbackServer::countRequest(const QByteArray& path) {
    {
        std::lock_guard lock(m_mutex);
        m_lastPath = path;
    }
    // Raised after the path is stored, so whoever sees the new count can already read that
    // request's path.
    ++m_requests;
}

}  // namespace app::settings::updates::testing
