/*
 * Converts user info to the variants QtDBus marshals and back. Outgoing, toMap and toVariant call
 * each other for nested dictionaries. Incoming, fromMapArgument checks the outer signature, then
 * dictionaryFrom, arrayFrom and fromVariant recurse through the containers. One value that cannot
 * be converted fails the whole user info, so a partial result is never returned.
 */
#include "DbusValues.h"

#include <cmath>

#include <QDBusArgument>
#include <QDBusVariant>
#include <QMetaType>
#include <QString>
#include <QVariantList>

#include "platform/IsoDate.h"

namespace platform::qt::dbus_values {
namespace {

bool fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

std::optional<QVariant> toVariant(const Value& value, std::string* why) {
    if (value.isBool()) return QVariant(value.toBool());
    // The two widths travel as different D-Bus types, so the receiver gets back the width that was
    // sent.
    if (value.isInteger32()) return QVariant(static_cast<int>(value.toInteger()));
    if (value.isInteger64()) return QVariant(static_cast<qlonglong>(value.toInteger()));
    if (value.isReal()) {
        if (!std::isfinite(value.toReal())) {
            fail(why, "a real that is not finite");
            return std::nullopt;
        }
        return QVariant(value.toReal());
    }
    if (value.isString()) return QVariant(QString::fromStdString(value.toString()));
    if (value.isDate()) return QVariant(QString::fromStdString(formatIsoDate(*value.toDate())));
    if (value.isArray()) {
        QVariantList items;
        for (const Value& item : value.toArray()) {
            auto converted = toVariant(item, why);
            if (!converted) return std::nullopt;
            items.push_back(std::move(*converted));
        }
        // A variant list travels as av whatever its items are, which is the one array form
        // fromVariant accepts.
        return QVariant(items);
    }
    if (value.isDictionary()) {
        auto map = toMap(value.toDictionary(), why);
        if (!map) return std::nullopt;
        return QVariant(*map);
    }
    fail(why, "an empty value");
    return std::nullopt;
}

std::optional<Value> fromVariant(const QVariant& variant, std::string* why);

// Containers are read to their end even past a value that fails, so each
// one opened is closed again (QtDBus frees its reader there).
std::optional<Value> arrayFrom(const QDBusArgument& argument, std::string* why) {
    Value::Array items;
    bool failed = false;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant item;
        argument >> item;
        // Skips only the conversion: the item has been read by now, so the loop still advances,
        // and the reason of the first failure is not overwritten.
        if (failed) continue;
        auto value = fromVariant(item.variant(), why);
        failed = !value;
        if (value) items.push_back(std::move(*value));
    }
    argument.endArray();
    if (failed) return std::nullopt;
    return Value(std::move(items));
}

std::optional<UserInfo> dictionaryFrom(const QDBusArgument& argument, std::string* why) {
    UserInfo entries;
    bool failed = false;
    argument.beginMap();
    while (!argument.atEnd()) {
        QString key;
        QDBusVariant item;
        argument.beginMapEntry();
        argument >> key >> item;
        // The entry is closed before its value is judged, so a failure cannot leave it open.
        argument.endMapEntry();
        if (failed) continue;
        auto value = fromVariant(item.variant(), why);
        if (!value) {
            failed = true;
            if (why) *why = "\"" + key.toStdString() + "\": " + *why;
            continue;
        }
        // If a message repeats a key, the last value wins.
        entries.insert_or_assign(key.toStdString(), std::move(*value));
    }
    argument.endMap();
    if (failed) return std::nullopt;
    return entries;
}

std::optional<Value> fromVariant(const QVariant& variant, std::string* why) {
    // QtDBus has already unpacked basic types, while most containers arrive as a QDBusArgument
    // still to be read. Types that toVariant does not produce, such as unsigned integers, byte
    // arrays and string lists, fall through to the refusal at the end.
    switch (variant.metaType().id()) {
    case QMetaType::Bool:
        return Value(variant.toBool());
    case QMetaType::Int:
        return Value(static_cast<std::int32_t>(variant.toInt()));
    case QMetaType::LongLong:
        return Value(static_cast<std::int64_t>(variant.toLongLong()));
    case QMetaType::Double:
        if (!std::isfinite(variant.toDouble())) {
            fail(why, "a real that is not finite");
            return std::nullopt;
        }
        return Value(variant.toDouble());
    case QMetaType::QString: {
        std::string text = variant.toString().toStdString();
        // Dates and texts both travel as strings, so a text that parses as a date with
        // milliseconds comes back as a date even if the sender held it as text.
        if (auto date = parseIsoDate(text, IsoDatePrecision::Milliseconds)) return Value(*date);
        return Value(std::move(text));
    }
    default:
        break;
    }
    if (variant.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto argument = variant.value<QDBusArgument>();
        const QString signature = argument.currentSignature();
        // The signature decides before anything is opened, since the readers expect a variant for
        // each item. An array of plain integers, signature ai, is therefore refused.
        if (signature == QLatin1String("av")) return arrayFrom(argument, why);
        if (signature == QLatin1String("a{sv}")) {
            auto entries = dictionaryFrom(argument, why);
            if (!entries) return std::nullopt;
            return Value(std::move(*entries));
        }
        fail(why, "a container of signature " + signature.toStdString());
        return std::nullopt;
    }
    fail(why, std::string("a value of type ") + variant.metaType().name());
    return std::nullopt;
}

}  // namespace

std::optional<QVariantMap> toMap(const UserInfo& userInfo, std::string* why) {
    QVariantMap map;
    for (const auto& [key, value] : userInfo) {
        auto converted = toVariant(value, why);
        if (!converted) {
            // Each dictionary level puts its key in front: an empty value under "b" inside "a"
            // gives the reason "a": "b": an empty value. Arrays add no index.
            if (why) *why = "\"" + key + "\": " + *why;
            return std::nullopt;
        }
        map.insert(QString::fromStdString(key), std::move(*converted));
    }
    return map;
}

std::optional<UserInfo> fromMapArgument(const QVariant& argument, std::string* why) {
    // A received dictionary is still an unread QDBusArgument, so another type here means that the
    // sender passed something else.
    if (argument.metaType() != QMetaType::fromType<QDBusArgument>()) {
        fail(why, "a user info that is no dictionary");
        return std::nullopt;
    }
    const auto map = argument.value<QDBusArgument>();
    // dictionaryFrom does not check the signature itself, so this must come before the call.
    if (map.currentSignature() != QLatin1String("a{sv}")) {
        fail(why, "a user info of signature " + map.currentSignature().toStdString());
        return std::nullopt;
    }
    return dictionaryFrom(map, why);
}

}  // namespace platform::qt::dbus_values
