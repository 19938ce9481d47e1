#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivane::productdata {
class ProductData;
}

namespace app::facade {

// The reference ICC profile of each monitor model, installed before a run:
// rows tried in order, the first whose model name equals the connected
// model's exactly wins; without one, the default profile.
class ReferenceProfiles {
public:
    struct Row {
        std::string modelName;
        std::string profileFileName;
    };

    ReferenceProfiles(std::vector<Row> rows, std::string defaultProfileFileName)
        : m_rows(std::move(rows)), m_default(std::move(defaultProfileFileName)) {}

    // Never empty; the default also when no model is known.
    const std::string& profileNameFor(const std::optional<std::string>& modelName) const;
    const std::string& defaultProfileName() const { return m_default; }
    const std::vector<Row>& rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
    std::string m_default;
};

inline constexpr const char* kReferenceProfilesSection = "referenceProfiles";

struct ReferenceProfilesLoad {
    std::optional<ReferenceProfiles> table;
    QString error;
};

// The section {"default": name, "rows": [{"model": ..., "profile": ...}]}; every
// profile a bare ".icc" file name.
ReferenceProfilesLoad readReferenceProfiles(const lumivane::productdata::ProductData& data);

}  // namespace app::facade
