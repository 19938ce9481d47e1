#pragma once

#include <span>

namespace metrova::devices {

struct KitStatusCode {
    int kitStatus = 0;
    int classCode = 0;
};

// One instrument class's map from its kit's statuses to its own block of codes.
class KitErrorTable {
public:
    constexpr KitErrorTable(std::span<const KitStatusCode> entries, int otherwise)
        : m_entries(entries), m_otherwise(otherwise) {}

    constexpr int map(int kitStatus) const {
        for (const KitStatusCode& entry : m_entries) {
            if (entry.kitStatus == kitStatus) return entry.classCode;
        }
        return m_otherwise;
    }

private:
    std::span<const KitStatusCode> m_entries;
    int m_otherwise;
};

}  // namespace metrova::devices
