/*
 * Turns a section of the product data into a table from monitor model to profile file name.
 * Reading is all or nothing: a refused default or failed rows leave the table empty, with the
 * reason carried in the error text. A table that exists therefore has a checked default, and
 * lookups need no failure path.
 */
#include "facade/ReferenceProfiles.h"

#include "displays/ProductDataRows.h"
#include "productdata/ProductData.h"
#include "profiles/ProfileFileName.h"

namespace app::facade {
namespace {

std::optional<std::string> profileFileName(const QJsonObject& object, const char* key, const QString& where,
                                           QString& error) {
    const auto text = displays::rows::textField(object, key, where, error);
    if (!text) return std::nullopt;
    const std::string name = text->toStdString();
    // The suffix comparison is case-sensitive, so a name ending in ".ICC" is refused.
    if (!profiles::isBareFileName(name) || !text->endsWith(QLatin1String(".icc"))) {
        error = QStringLiteral("%1: \"%2\" is no bare \".icc\" file name").arg(where, *text);
        return std::nullopt;
    }
    return name;
}

}  // namespace

// The returned reference points into this table and is valid only as long as the table lives and
// is not assigned to.
const std::string& ReferenceProfiles::profileNameFor(const std::optional<std::string>& modelName) const {
    if (!modelName) return m_default;
    for (const Row& row : m_rows) {
        if (row.modelName == *modelName) return row.profileFileName;
    }
    return m_default;
}

ReferenceProfilesLoad readReferenceProfiles(const lumivane::productdata::ProductData& data) {
    ReferenceProfilesLoad load;
    const QString name = QLatin1String(kReferenceProfilesSection);
    const QJsonObject section = data.section(name);
    const auto fallback = profileFileName(section, "default", name, load.error);
    // The default is read before the rows, so when both are faulty the error tells of the default.
    if (!fallback) return load;
    auto rows = displays::rows::readRows<ReferenceProfiles::Row>(
        section, name, load.error,
        [](const QJsonObject& row, const QString& where, QString& error) -> std::optional<ReferenceProfiles::Row> {
            const auto model = displays::rows::textField(row, "model", where, error);
            if (!model) return std::nullopt;
            const auto profile = profileFileName(row, "profile", where, error);
            if (!profile) return std::nullopt;
            return ReferenceProfiles::Row{model->toStdString(), *profile};
        });
    if (rows) load.table.emplace(std::move(*rows), *fallback);
    return load;
}

}  // namespace app::facade
