/*
 * Turns command-line arguments and JSON objects into the variant map that is sent as a request's
 * user info. Each value is stored as the C++ type QtDBus maps to the wanted D-Bus type, so the
 * conversions decide what the receiver sees. addArgument() splits the text, takes the type given
 * or one from guessedType(), and lets typedValue() convert it; addJsonObject() picks types from
 * the JSON values. Both add to the caller's map, replacing a key already there.
 */
#include "RequestValues.h"

#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariantList>

namespace autotest_driver {
namespace {

bool fail(QString* why, const QString& reason) {
    if (why) *why = reason;
    return false;
}

// Parses at the widest width, then checks the range before narrowing: 300 as uchar exceeds 255 and
// is refused rather than wrapped to 44.
template <class Integer>
bool integerOf(const QString& text, QVariant& value) {
    bool ok = false;
    if constexpr (std::numeric_limits<Integer>::is_signed) {
        const qlonglong number = text.toLongLong(&ok);
        if (!ok || number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max()) {
            return false;
        }
        value = QVariant::fromValue(static_cast<Integer>(number));
    } else {
        const qulonglong number = text.toULongLong(&ok);
        if (!ok || number > std::numeric_limits<Integer>::max()) return false;
        value = QVariant::fromValue(static_cast<Integer>(number));
    }
    return true;
}

bool typedValue(const QString& type, const QString& text, QVariant& value) {
    bool ok = true;
    if (type == QLatin1String("y")) return integerOf<uchar>(text, value);
    if (type == QLatin1String("n")) return integerOf<qint16>(text, value);
    if (type == QLatin1String("q")) return integerOf<quint16>(text, value);
    if (type == QLatin1String("i")) return integerOf<qint32>(text, value);
    if (type == QLatin1String("u")) return integerOf<quint32>(text, value);
    if (type == QLatin1String("x")) return integerOf<qlonglong>(text, value);
    if (type == QLatin1String("t")) return integerOf<qulonglong>(text, value);
    if (type == QLatin1String("d")) {
        value = text.toDouble(&ok);
        return ok;
    }
    if (type == QLatin1String("b")) {
        if (text != QLatin1String("true") && text != QLatin1String("false")) return false;
        value = text == QLatin1String("true");
        return true;
    }
    if (type == QLatin1String("s")) {
        value = text;
        return true;
    }
    if (type == QLatin1String("av")) {
        QVariantList numbers;
        // Empty parts are skipped, so "1,,2" gives two numbers and an empty text an empty list.
        for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const double number = item.trimmed().toDouble(&ok);
            if (!ok) return false;
            numbers.push_back(number);
        }
        value = numbers;
        return true;
    }
    return false;
}

// The order decides: "1" is an i, never b, and 3000000000 does not fit toInt() and so becomes a d
// unless the caller writes key:x=.
QString guessedType(const QString& text) {
    bool ok = false;
    text.toInt(&ok);
    if (ok) return QStringLiteral("i");
    text.toDouble(&ok);
    if (ok) return QStringLiteral("d");
    if (text == QLatin1String("true") || text == QLatin1String("false")) return QStringLiteral("b");
    return QStringLiteral("s");
}

}  // namespace

bool addArgument(const QString& argument, QVariantMap& request, QString* why) {
    // Only the first equals sign splits, so the text may hold more of them; at position 0 the key
    // would be empty.
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    if (equals <= 0) return fail(why, QStringLiteral("\"%1\" is not key=value").arg(argument));
    QString key = argument.left(equals);
    const QString text = argument.mid(equals + 1);
    QString type;
    // The colon is sought in the key alone, so a time such as 10:30 in the text is left whole.
    if (const qsizetype colon = key.indexOf(QLatin1Char(':')); colon > 0) {
        type = key.mid(colon + 1);
        key = key.left(colon);
    } else {
        type = guessedType(text);
    }
    QVariant value;
    if (!typedValue(type, text, value)) {
        return fail(why, QStringLiteral("\"%1\" is no value of D-Bus type %2").arg(text, type));
    }
    request.insert(key, value);
    return true;
}

// Entries before a refused one are already in the request when this returns false, so the caller
// should drop the map.
bool addJsonObject(const QByteArray& json, QVariantMap& request, QString* why) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject()) return fail(why, QStringLiteral("not a JSON object: %1").arg(error.errorString()));
    const QJsonObject object = document.object();
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        const QJsonValue item = entry.value();
        if (item.isBool()) {
            request.insert(entry.key(), item.toBool());
        } else if (item.isString()) {
            request.insert(entry.key(), item.toString());
        } else if (item.isDouble()) {
            const double number = item.toDouble();
            // The bound lies below 2^63, which keeps the cast to qlonglong defined. 120 becomes an
            // i, 3000000000 an x, and 2.2 or 1e19 a d; 2.0 counts as whole and becomes an i.
            const bool whole = std::fabs(number) < 9.0e18 && std::trunc(number) == number;
            if (whole && number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max()) {
                request.insert(entry.key(), static_cast<qint32>(number));
            } else if (whole) {
                request.insert(entry.key(), static_cast<qlonglong>(number));
            } else {
                request.insert(entry.key(), number);
            }
        } else if (item.isArray()) {
            QVariantList numbers;
            for (const QJsonValue& element : item.toArray()) {
                if (!element.isDouble()) return fail(why, QStringLiteral("%1: only numbers in arrays").arg(entry.key()));
                // Array numbers stay doubles even when whole, as in typedValue().
                numbers.push_back(element.toDouble());
            }
            request.insert(entry.key(), numbers);
        } else {
            return fail(why, QStringLiteral("%1: no value of a request").arg(entry.key()));
        }
    }
    return true;
}

}  // namespace autotest_driver
