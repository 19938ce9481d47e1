#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace platform::qt::testing {

// Listens on a session-bus connection of its own, as another program would,
// for the programs' notification signal, and keeps what arrives (main thread).
class BusListener : public QObject {
    Q_OBJECT
public:
    struct Received {
        QString name;
        QVariantMap userInfo;
    };

    explicit BusListener(QString connectionName = QStringLiteral("test-bus-listener"));
    ~BusListener() override;

    bool isListening() const { return m_listening; }
    const QList<Received>& received() const { return m_received; }
    // How many notifications of this name arrived.
    int count(const QString& name) const;

Q_SIGNALS:
    void arrived();

private Q_SLOTS:
    void onPost(const QDBusMessage& message);

private:
    QString m_connectionName;
    QDBusConnection m_connection;
    bool m_listening = false;
    QList<Received> m_received;
};

}  // namespace platform::qt::testing
