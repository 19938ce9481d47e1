// libFuzzer entry for the decoding of a notification's user info as it comes
// off the bus. The input is a recipe for the values of an a{sv} (any D-Bus
// type QtDBus marshals, nested, any bits in a double); the fuzzer sends it
// over a peer connection to a server of its own, so the decoder reads what
// libdbus delivers, and decodes the received argument. A user info it accepts
// holds only finite reals and can be sent again.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "DbusValues.h"
#include "FuzzChecks.h"
#include "FuzzValues.h"

namespace {

constexpr const char* kPath = "/org/lumivane/Fuzz";
constexpr const char* kInterface = "org.lumivane.Fuzz";
// Each level opens up to three containers (array, dict entry, variant): 12
// levels stay inside the 64 that D-Bus carries. A deeper message is refused
// by the receiving libdbus (and by the bus), so no decoder ever sees one.
constexpr int kDeepestRecipe = 12;
constexpr qint64 kLongestDeliveryMilliseconds = 10000;

// The fuzz input, read from the front; past its end every read gives zeros.
class Recipe {
public:
    Recipe(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_at >= m_size; }
    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_at++]; }
    template <class T>
    T raw() {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) b = byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    QByteArray bytes() {
        const std::size_t length = byte();
        QByteArray text;
        for (std::size_t i = 0; i < length && !atEnd(); ++i) text.append(static_cast<char>(byte()));
        return text;
    }
    // A D-Bus string holds no NUL: the sender refuses such a message, so no
    // decoder ever sees one.
    QString text() { return QString::fromUtf8(bytes()).remove(QChar(0)); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

QVariant valueOf(Recipe& recipe, int depth);

QVariantMap mapOf(Recipe& recipe, int depth, bool toTheEnd) {
    QVariantMap map;
    const int count = toTheEnd ? -1 : recipe.byte() % 8;
    for (int i = 0; toTheEnd ? !recipe.atEnd() : i < count; ++i) {
        const QString key = recipe.text();
        map.insert(key, valueOf(recipe, depth + 1));
    }
    return map;
}

QVariant valueOf(Recipe& recipe, int depth) {
    const std::uint8_t kind = recipe.byte() % (depth < kDeepestRecipe ? 14 : 9);
    switch (kind) {
    case 0: return QVariant(recipe.byte() % 2 == 1);
    case 1: return QVariant(recipe.raw<std::int32_t>());
    case 2: return QVariant(static_cast<qlonglong>(recipe.raw<std::int64_t>()));
    case 3: return QVariant(recipe.raw<double>());
    case 4: return QVariant(recipe.text());
    case 5: return QVariant(recipe.raw<std::uint32_t>());
    case 6: return QVariant::fromValue(static_cast<uchar>(recipe.byte()));
    case 7: return QVariant(recipe.bytes());
    case 8: return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/lumivane")));
    case 9: {
        QStringList texts;
        for (int i = recipe.byte() % 4; i > 0; --i) texts.append(recipe.text());
        return QVariant(texts);
    }
    case 10:
    case 11: {
        QVariantList items;
        for (int i = recipe.byte() % 6; i > 0; --i) items.append(valueOf(recipe, depth + 1));
        return QVariant(items);
    }
    default: return QVariant(mapOf(recipe, depth, false));
    }
}

// The server's end: takes the Post call and decodes its user info.
class Decoder final : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        received = true;
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() != 3) return true;
        std::string why;
        const auto userInfo = platform::qt::dbus_values::fromMapArgument(arguments.at(2), &why);
        fuzz::require(userInfo.has_value() || !why.empty());
        if (!userInfo) return true;
        for (const auto& [key, value] : *userInfo) fuzz::requireFiniteReals(value);
        fuzz::require(platform::qt::dbus_values::toMap(*userInfo, &why).has_value());
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

    bool received = false;
};

struct PeerBus {
    PeerBus() : server(QStringLiteral("unix:tmpdir=/tmp")) {
        QObject::connect(&server, &QDBusServer::newConnection, [this](const QDBusConnection& connection) {
            serverEnd = connection;
            serverEnd->registerVirtualObject(QLatin1String(kPath), &decoder);
        });
        client = QDBusConnection::connectToPeer(server.address(), QStringLiteral("lumivane-fuzz"));
        fuzz::require(client.isConnected());
        waitFor([this] { return serverEnd.has_value(); });
    }

    template <class Condition>
    static void waitFor(Condition condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            fuzz::require(timer.elapsed() < kLongestDeliveryMilliseconds);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    QDBusServer server;
    QDBusConnection client{QString()};
    std::optional<QDBusConnection> serverEnd;
    Decoder decoder;
};

PeerBus* bus = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::quietLogs();
    static QCoreApplication application(*argc, *argv);
    static PeerBus peer;
    bus = &peer;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Recipe recipe(data, size);
    QDBusMessage post = QDBusMessage::createMethodCall(QString(), QLatin1String(kPath), QLatin1String(kInterface),
                                                       QStringLiteral("Post"));
    post << QStringLiteral("FuzzNotification") << QString() << QVariant(mapOf(recipe, 0, true));
    bus->decoder.received = false;
    // A value D-Bus cannot carry (too deep) is refused by the sender: nothing to decode.
    if (!bus->client.send(post)) return 0;
    PeerBus::waitFor([] { return bus->decoder.received; });
    return 0;
}
