#pragma once

#include <functional>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

namespace autotest_driver {

// Hands every Post signal on the bus to `received`, on the main thread.
class ReplyListener final : public QObject {
    Q_OBJECT

public:
    ReplyListener(QDBusConnection bus, std::function<void(const QDBusMessage&)> received);
    bool isListening() const { return m_listening; }

public Q_SLOTS:
    void onPost(const QDBusMessage& message);

private:
    std::function<void(const QDBusMessage&)> m_received;
    bool m_listening = false;
};

}  // namespace autotest_driver
