/*
 * Reads JSON sections made of rows and checks the type and range of each value before handing it
 * on. A failed read returns nothing and overwrites `error`, so a caller that goes on reading after
 * a fault keeps only the last message.
 */
#include "displays/ProductDataRows.h"

#include <QJsonValue>

#include <cmath>

namespace app::displays::rows {

// The index counts from zero: the third row of a section is named "row 2".
QString rowName(const QString& sectionName, qsizetype index) {
    return QStringLiteral("%1 row %2").arg(sectionName).arg(index);
}

std::optional<QJsonArray> rowsOf(const QJsonObject& section, const QString& sectionName, QString& error) {
    const QJsonValue value = section.value(QStringLiteral("rows"));
    if (!value.isArray()) {
        error = QStringLiteral("%1: \"rows\" is missing or not a list").arg(sectionName);
        return std::nullopt;
    }
    return value.toArray();
}

std::optional<QJsonObject> rowAt(const QJsonArray& rows, qsizetype index, const QString& sectionName,
                                 QString& error) {
    // QJsonArray::at() gives an undefined value for an index out of range, which then fails the
    // object test like any other wrong type.
    const QJsonValue value = rows.at(index);
    if (!value.isObject()) {
        error = QStringLiteral("%1 is not an object").arg(rowName(sectionName, index));
        return std::nullopt;
    }
    return value.toObject();
}

std::optional<int> integerField(const QJsonObject& row, const char* key, int minimum, int maximum,
                                const QString& where, QString& error) {
    const QJsonValue value = row.value(QLatin1String(key));
    // JSON numbers arrive as doubles, so 12.0 passes and 12.5 does not. The range test comes
    // before the cast to int, which would be undefined for a value that int cannot hold.
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || !std::isfinite(number) || number != std::floor(number) || number < minimum ||
        number > maximum) {
        error = QStringLiteral("%1: \"%2\" must be a whole number from %3 to %4")
                    .arg(where, QLatin1String(key))
                    .arg(minimum)
                    .arg(maximum);
        return std::nullopt;
    }
    return static_cast<int>(number);
}

std::optional<QString> textField(const QJsonObject& row, const char* key, const QString& where, QString& error) {
    const QJsonValue value = row.value(QLatin1String(key));
    // A missing key gives an undefined value and fails here too. Text made only of spaces passes.
    if (!value.isString() || value.toString().isEmpty()) {
        error = QStringLiteral("%1: \"%2\" must be a non-empty text").arg(where, QLatin1String(key));
        return std::nullopt;
    }
    return value.toString();
}

}  // namespace app::displays::rows
