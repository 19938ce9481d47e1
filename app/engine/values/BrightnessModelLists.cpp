/*
 * Parses the product-data section into two tables of model lists and one separate list, stopping
 * at the first fault. fromProductData checks that the section exists and hands it to fromSection,
 * which fills a local object and moves it into the result only after the last check. A caller
 * therefore gets either complete lists or an empty optional with an error text, not half-filled
 * tables.
 */
#include "engine/values/BrightnessModelLists.h"

#include <set>

#include <QJsonArray>

#include "productdata/ProductData.h"

namespace app::values {
namespace {

constexpr QStringView kSection = u"brightnessTargets";
// These keys are read by position into arrays indexed by CorrectionRule, so their order must
// follow the enum; kSetNames is tied to PresetSet in the same way.
constexpr std::array<const char*, BrightnessModelLists::kCorrectionRuleCount> kRuleNames = {"A", "B", "C", "D",
                                                                                             "E", "F", "G", "H"};
constexpr std::array<const char*, BrightnessModelLists::kPresetSetCount> kSetNames = {"P", "Q", "R", "S"};

// One list of model names; the error names where the fault is.
std::optional<std::vector<std::string>> readNames(const QJsonValue& value, const QString& where, QString& error) {
    // A missing key arrives here as an undefined value, which is not an array, so an absent list
    // fails while an empty one passes.
    if (!value.isArray()) {
        error = where + QStringLiteral(" must be a list of model names");
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isString() || entry.toString().isEmpty()) {
            error = where + QStringLiteral(" holds an entry that is not a model name");
            return std::nullopt;
        }
        names.push_back(entry.toString().toStdString());
    }
    return names;
}

template <std::size_t Count>
bool readTable(const QJsonObject& section, const char* tableKey, const std::array<const char*, Count>& listNames,
               std::array<std::vector<std::string>, Count>& lists, QString& error) {
    const QJsonValue table = section.value(QLatin1String(tableKey));
    if (!table.isObject()) {
        error = QStringLiteral("%1.%2 is missing").arg(kSection, QLatin1String(tableKey));
        return false;
    }
    // Shared by the lists of one table, so a name repeated inside a single list is rejected too.
    // Each call starts afresh: a model may stand in both a correction rule and a preset set.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < Count; ++i) {
        const QString where =
            QStringLiteral("%1.%2.%3").arg(kSection, QLatin1String(tableKey), QLatin1String(listNames[i]));
        auto names = readNames(table.toObject().value(QLatin1String(listNames[i])), where, error);
        if (!names) return false;
        for (const std::string& name : *names) {
            if (!seen.insert(name).second) {
                error = where + QStringLiteral(" repeats \"%1\", which another list of the table holds")
                                    .arg(QString::fromStdString(name));
                return false;
            }
        }
        lists[i] = std::move(*names);
    }
    return true;
}

}  // namespace

BrightnessModelLists::Read BrightnessModelLists::fromSection(const QJsonObject& section) {
    Read read;
    BrightnessModelLists lists;
    if (!readTable(section, "correctionRules", kRuleNames, lists.correctionRules, read.error)) return read;
    if (!readTable(section, "pictureModePresets", kSetNames, lists.pictureModePresets, read.error)) return read;
    // Read without readTable, so repeats are not checked here; they would not change a lookup that
    // only asks whether the name is present.
    auto raised = readNames(section.value(QLatin1String("peakBrightnessRaisedBy150")),
                            QStringLiteral("%1.peakBrightnessRaisedBy150").arg(kSection), read.error);
    if (!raised) return read;
    lists.peakBrightnessRaisedBy150 = std::move(*raised);
    read.lists = std::move(lists);
    return read;
}

BrightnessModelLists::Read BrightnessModelLists::fromProductData(const lumivane::productdata::ProductData& productData) {
    if (!productData.hasSection(kSection)) {
        return {std::nullopt, QStringLiteral("%1: section \"%2\" is missing")
                                  .arg(productData.path(), kSection)};
    }
    Read read = fromSection(productData.section(kSection));
    // Adds the file's path, which fromSection does not know, in front of the fault.
    if (!read.lists) read.error = productData.path() + QStringLiteral(": ") + read.error;
    return read;
}

}  // namespace app::values
