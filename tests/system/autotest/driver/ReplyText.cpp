/*
 * Turns a received Post signal into JSON that keeps the D-Bus type beside each value. postAsJson()
 * walks the user info map entry by entry, typed() pairs each value with its signature, and plain()
 * converts the basic ones. Both public functions check the message signature before they touch an
 * argument.
 */
#include "ReplyText.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QJsonArray>
#include <QMetaType>

namespace autotest_driver {
namespace {

QJsonObject typed(const QVariant& variant);

QJsonValue plain(const QVariant& variant) {
    switch (variant.metaType().id()) {
        case QMetaType::Bool: return variant.toBool();
        case QMetaType::QString: return variant.toString();
        case QMetaType::Double: return variant.toDouble();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::LongLong:
        // JSON numbers are doubles here, so an integer beyond 2^53 may lose its last digits.
        case QMetaType::ULongLong: return variant.toDouble();
        default: return QJsonValue();
    }
}

QJsonObject typed(const QVariant& variant) {
    QJsonObject entry;
    // QtDBus leaves containers it has not unpacked as a QDBusArgument; of these only av is read
    // out, and another one yields its type without a value.
    if (variant.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto argument = variant.value<QDBusArgument>();
        entry.insert(QStringLiteral("type"), argument.currentSignature());
        if (argument.currentSignature() == QLatin1String("av")) {
            QJsonArray items;
            argument.beginArray();
            while (!argument.atEnd()) {
                QDBusVariant item;
                argument >> item;
                // Each item is itself a variant, so it gets its own type and value.
                items.push_back(typed(item.variant()));
            }
            argument.endArray();
            entry.insert(QStringLiteral("value"), items);
        }
        return entry;
    }
    entry.insert(QStringLiteral("type"), QString::fromLatin1(QDBusMetaType::typeToSignature(variant.metaType())));
    entry.insert(QStringLiteral("value"), plain(variant));
    return entry;
}

}  // namespace

QString postName(const QDBusMessage& message) {
    if (message.signature() != QLatin1String("ssa{sv}")) return {};
    return message.arguments().at(0).toString();
}

QJsonObject postAsJson(const QDBusMessage& message) {
    // With this signature there are exactly three arguments, so the at() calls below stay in
    // range.
    if (message.signature() != QLatin1String("ssa{sv}")) return {};
    const QList<QVariant> arguments = message.arguments();
    QJsonObject userInfo;
    const auto map = arguments.at(2).value<QDBusArgument>();
    map.beginMap();
    while (!map.atEnd()) {
        QString key;
        QDBusVariant value;
        map.beginMapEntry();
        map >> key >> value;
        map.endMapEntry();
        userInfo.insert(key, typed(value.variant()));
    }
    map.endMap();
    QJsonObject post;
    post.insert(QStringLiteral("notification"), arguments.at(0).toString());
    post.insert(QStringLiteral("userInfo"), userInfo);
    return post;
}

}  // namespace autotest_driver
