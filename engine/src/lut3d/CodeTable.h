#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

// A table with one slot per 8-bit code triple (16,777,216), indexed
// r·65536 + g·256 + b, each slot present or absent. The slots are allocated
// zero-filled on the first entry; memory the system has not touched costs
// nothing until written.
namespace tintor {

using CubeCode = std::uint32_t;
inline constexpr std::size_t kCubeCodeCount = std::size_t{1} << 24;

constexpr bool isCubeChannel(std::int32_t value) { return value >= 0 && value <= 255; }

constexpr CubeCode cubeCode(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return (static_cast<CubeCode>(red) << 16) | (static_cast<CubeCode>(green) << 8) | static_cast<CubeCode>(blue);
}

// The code of a key made by CInterpolationUtility::ConvertToString of three
// codes 0..255; nothing for any other text.
std::optional<CubeCode> cubeCodeOfKey(std::string_view key);

template <class Value>
class CodeTable {
    static_assert(std::is_trivially_copyable_v<Value>);

public:
    bool has(CubeCode code) const { return m_present && m_present[code] != 0; }
    // The entry, or the zero value when it is absent.
    Value at(CubeCode code) const { return has(code) ? m_values[code] : Value{}; }
    // The entry; an absent one is first made present with the zero value.
    // Zero (and nothing stored) when no storage could be had.
    Value getInserting(CubeCode code) {
        if (!has(code)) put(code, Value{});
        return at(code);
    }
    // False when no storage could be had.
    bool put(CubeCode code, const Value& value) {
        if (!allocate()) return false;
        if (m_present[code] == 0) ++m_count;
        m_present[code] = 1;
        m_values[code] = value;
        return true;
    }
    // Stores only into an absent slot.
    void putIfAbsent(CubeCode code, const Value& value) {
        if (!has(code)) put(code, value);
    }
    std::size_t size() const { return m_count; }
    // The slots and their presence flags by code, for scans; null while the
    // table has never held an entry.
    const Value* values() const { return m_values.get(); }
    const std::uint8_t* presence() const { return m_present.get(); }
    // Every entry gone and the storage released.
    void clear() {
        m_values.reset();
        m_present.reset();
        m_count = 0;
    }

private:
    struct Free {
        void operator()(void* memory) const { std::free(memory); }
    };

    bool allocate() {
        if (m_present) return true;
        std::unique_ptr<Value[], Free> values(static_cast<Value*>(std::calloc(kCubeCodeCount, sizeof(Value))));
        std::unique_ptr<std::uint8_t[], Free> present(static_cast<std::uint8_t*>(std::calloc(kCubeCodeCount, 1)));
        if (!values || !present) return false;
        m_values = std::move(values);
        m_present = std::move(present);
        return true;
    }

    std::unique_ptr<Value[], Free> m_values;
    std::unique_ptr<std::uint8_t[], Free> m_present;
    std::size_t m_count = 0;
};

}  // namespace tintor
