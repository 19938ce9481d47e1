#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

// Environment variables a test changes, put back in reverse order by restore()
// (and at the latest when the object goes).
class EnvironmentOverrides {
public:
    EnvironmentOverrides() = default;
    EnvironmentOverrides(const EnvironmentOverrides&) = delete;
    EnvironmentOverrides& operator=(const EnvironmentOverrides&) = delete;
    ~EnvironmentOverrides() { restore(); }

    // Sets the variable, or removes it for nullopt.
    void set(const std::string& name, const std::optional<std::string>& value) {
        m_saved.emplace_back(name, current(name));
        apply(name, value);
    }

    // The variable as it was before the first change made here.
    std::optional<std::string> before(const std::string& name) const {
        for (const auto& [saved, value] : m_saved) {
            if (saved == name) return value;
        }
        return current(name);
    }

    void restore() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) apply(it->first, it->second);
        m_saved.clear();
    }

private:
    static std::optional<std::string> current(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace platform::testing
