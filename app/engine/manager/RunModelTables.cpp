/*
 * Turns two product data sections into lookup tables: the models that show calibration states as
 * picture modes, and the panel type of each model for each calibrator type. Loading is all or
 * nothing: the readers check one JSON array each, and the first bad entry ends the load with a
 * message naming the section and the cause. The lookups afterwards work on the finished maps and
 * report an unknown model or calibrator as absent, not as an error.
 */
#include "manager/RunModelTables.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

#include "productdata/ProductData.h"

namespace lumivane::manager {
namespace {

constexpr int kLargestPanelType = 0xFF;

struct PanelTypeList {
    const char* key;
    eCalibratorType type;
};

// Every key listed here must be present in the panel type section, because a missing key reads as
// a value that is not an array and fails the load. An empty array is accepted.
constexpr PanelTypeList kPanelTypeLists[] = {
    {"i1DisplayPro", e_CALIBRATOR_I1DISPLAY_PRO},
    {"makersCalibrator", e_CALIBRATOR_KEST},
};

RunModelTables::Loaded tablesFailure(QStringView section, const QString& why) {
    return {std::nullopt, QStringLiteral("product data section \"%1\": %2").arg(section.toString(), why)};
}

// JSON numbers arrive as doubles, so 3 and 3.0 are both accepted, while 3.5, -1, 256 and the text
// "3" are not. The range is tested before the cast, since converting a double that does not fit
// int is undefined.
std::optional<int> panelType(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) || number < 0 || number > kLargestPanelType) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// Sets why on failure and leaves it alone otherwise. Entry numbers in the messages count from 0.
std::optional<std::set<std::string>> readModelNames(const QJsonValue& value, QString& why) {
    if (!value.isArray()) {
        why = QStringLiteral("\"models\" is not an array");
        return std::nullopt;
    }
    std::set<std::string> names;
    const QJsonArray array = value.toArray();
    for (qsizetype index = 0; index < array.size(); ++index) {
        const QString name = array.at(index).toString();
        // toString gives an empty string for a value of another type, so the type test and the
        // empty test lead to the same message.
        if (!array.at(index).isString() || name.isEmpty()) {
            why = QStringLiteral("entry %1 is not a model name").arg(index);
            return std::nullopt;
        }
        if (!names.insert(name.toStdString()).second) {
            why = QStringLiteral("entry %1 repeats \"%2\"").arg(index).arg(name);
            return std::nullopt;
        }
    }
    return names;
}

std::optional<std::map<std::string, int>> readPanelTypeRows(const QJsonValue& value, const char* key, QString& why) {
    if (!value.isArray()) {
        why = QStringLiteral("\"%1\" is not an array").arg(QLatin1String(key));
        return std::nullopt;
    }
    std::map<std::string, int> rows;
    const QJsonArray array = value.toArray();
    for (qsizetype index = 0; index < array.size(); ++index) {
        // An entry that is not an object becomes an empty one, so the two reads below are harmless
        // and the combined test reports the row.
        const QJsonObject row = array.at(index).toObject();
        const QString model = row.value(QStringLiteral("model")).toString();
        const auto type = panelType(row.value(QStringLiteral("panelType")));
        if (!array.at(index).isObject() || model.isEmpty() || !type) {
            why = QStringLiteral("\"%1\" row %2 needs \"model\" and \"panelType\" 0..%3")
                      .arg(QLatin1String(key))
                      .arg(index)
                      .arg(kLargestPanelType);
            return std::nullopt;
        }
        // emplace keeps the first row and says that nothing was inserted, so a repeated model is
        // an error even when both rows give the same panel type.
        if (!rows.emplace(model.toStdString(), *type).second) {
            why = QStringLiteral("\"%1\" row %2 repeats \"%3\"").arg(QLatin1String(key)).arg(index).arg(model);
            return std::nullopt;
        }
    }
    return rows;
}

}  // namespace

RunModelTables::Loaded RunModelTables::fromProductData(const productdata::ProductData& data) {
    // Both sections are looked for before either is read, so an absent one is reported as missing
    // and not as a malformed array.
    if (!data.hasSection(kPictureModeSection)) return tablesFailure(kPictureModeSection, QStringLiteral("missing"));
    if (!data.hasSection(kPanelTypeSection)) return tablesFailure(kPanelTypeSection, QStringLiteral("missing"));
    QString why;
    auto pictureModeModels = readModelNames(data.section(kPictureModeSection).value(QStringLiteral("models")), why);
    if (!pictureModeModels) return tablesFailure(kPictureModeSection, why);

    std::map<eCalibratorType, std::map<std::string, int>> panelTypes;
    const QJsonObject panelSection = data.section(kPanelTypeSection);
    for (const PanelTypeList& list : kPanelTypeLists) {
        auto rows = readPanelTypeRows(panelSection.value(QLatin1String(list.key)), list.key, why);
        if (!rows) return tablesFailure(kPanelTypeSection, why);
        panelTypes.emplace(list.type, std::move(*rows));
    }
    return {RunModelTables(std::move(*pictureModeModels), std::move(panelTypes)), QString()};
}

// Answers no value both for a calibrator type without a list and for a model not in it. Names must
// match exactly, including case.
std::optional<int> RunModelTables::panelTypeFor(eCalibratorType type, const std::string& model) const {
    const auto list = m_panelTypes.find(type);
    if (list == m_panelTypes.end()) return std::nullopt;
    const auto row = list->second.find(model);
    if (row == list->second.end()) return std::nullopt;
    return row->second;
}

// A type without a list counts 0, the same as a type whose list is empty.
std::size_t RunModelTables::panelTypeModelCount(eCalibratorType type) const {
    const auto list = m_panelTypes.find(type);
    return list == m_panelTypes.end() ? 0 : list->second.size();
}

}  // namespace lumivane::manager
