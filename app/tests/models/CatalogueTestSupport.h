#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "models/ModelDefinitions.h"
#include "models/ModelRows.h"
#include "models/MonitorModelProfileManager.h"

namespace app::models::testing_support {

// A model's record in the catalogue.
using Record = T_S_MONITOR_MODEL_INFORMATION;

// The catalogue as the program builds it, once per test program.
inline const ProfileManager& builtCatalogue()
{
    static const MonitorModelProfileManager catalogue = [] {
        MonitorModelProfileManager built;
        built.InitializeMonitorProfileInformation();
        return built;
    }();
    return catalogue.GetProfilemanager();
}

struct Definition {
    const ModelRow* row;
    T_S_MONITOR_MODEL_INFORMATION record;
};

// Every definition of one generation, a key sent twice included, as its row builds it.
inline std::vector<Definition> definitionsOfGeneration(int generation)
{
    std::vector<Definition> definitions;
    for (const ModelRow& row : catalogueModelRows()) {
        if (generationOf(row) == generation) {
            definitions.push_back({&row, buildCatalogueModel(row)});
        }
    }
    return definitions;
}

template <typename Value>
std::string describe(const std::vector<Value>& values)
{
    std::ostringstream text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text << (i == 0 ? "" : ",") << static_cast<long long>(values[i]);
    }
    return text.str();
}

template <typename Key, typename Value>
std::string describe(const std::map<Key, Value>& entries)
{
    std::ostringstream text;
    bool first = true;
    for (const auto& [key, value] : entries) {
        text << (first ? "" : ",") << static_cast<long long>(key) << ":" << static_cast<long long>(value);
        first = false;
    }
    return text.str();
}

inline std::string describe(bool value) { return value ? "true" : "false"; }
inline std::string describe(const std::string& value) { return value; }
inline std::string describe(std::int32_t value) { return std::to_string(value); }

// One varying column of a generation: how to read it and how often each value occurs.
struct ColumnCase {
    const char* column;
    std::function<std::string(const T_S_MONITOR_MODEL_INFORMATION&)> value;
    std::map<std::string, int> expectedCounts;
};

// How many definitions take each value of a column.
template <typename Column>
std::map<std::string, int> tally(const std::vector<Definition>& definitions, Column column)
{
    std::map<std::string, int> counts;
    for (const Definition& definition : definitions) {
        ++counts[column(definition.record)];
    }
    return counts;
}

}  // namespace app::models::testing_support
