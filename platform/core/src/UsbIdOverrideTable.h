#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace platform::devices {

// What stands in for a USB device with given vendor and product ids, shared
// by every thread of the process.
template <class Value>
class UsbIdOverrideTable {
public:
    void set(std::uint16_t vendorId, std::uint16_t productId, Value value) {
        std::lock_guard lock(m_mutex);
        m_table[{vendorId, productId}] = std::move(value);
    }
    void clear(std::uint16_t vendorId, std::uint16_t productId) {
        std::lock_guard lock(m_mutex);
        m_table.erase({vendorId, productId});
    }
    std::optional<Value> find(std::uint16_t vendorId, std::uint16_t productId) const {
        std::lock_guard lock(m_mutex);
        const auto found = m_table.find({vendorId, productId});
        if (found == m_table.end()) return std::nullopt;
        return found->second;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<std::uint16_t, std::uint16_t>, Value> m_table;
};

}  // namespace platform::devices
