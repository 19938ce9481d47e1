#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace app::displays::rows {

// Checked reads of one product-data section of the form {"rows": [ {...}, ... ]}.
// Each failure writes a text naming the section, the row and the field into `error`.

std::optional<QJsonArray> rowsOf(const QJsonObject& section, const QString& sectionName, QString& error);

std::optional<QJsonObject> rowAt(const QJsonArray& rows, qsizetype index, const QString& sectionName,
                                 QString& error);

// An integer in [minimum, maximum].
std::optional<int> integerField(const QJsonObject& row, const char* key, int minimum, int maximum,
                                const QString& where, QString& error);

// A non-empty string.
std::optional<QString> textField(const QJsonObject& row, const char* key, const QString& where, QString& error);

QString rowName(const QString& sectionName, qsizetype index);

// Every row of the section through `readRow(row, where, error)`, which answers
// the typed row or nothing after writing the fault into `error`.
template <class Row, class ReadRow>
std::optional<std::vector<Row>> readRows(const QJsonObject& section, const QString& sectionName, QString& error,
                                         ReadRow readRow) {
    const auto list = rowsOf(section, sectionName, error);
    if (!list) return std::nullopt;
    std::vector<Row> result;
    for (qsizetype i = 0; i < list->size(); ++i) {
        const auto row = rowAt(*list, i, sectionName, error);
        if (!row) return std::nullopt;
        std::optional<Row> typed = readRow(*row, rowName(sectionName, i), error);
        if (!typed) return std::nullopt;
        result.push_back(std::move(*typed));
    }
    return result;
}

}  // namespace app::displays::rows
