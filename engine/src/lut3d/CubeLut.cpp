/*
 * Keeps the process's colour tables behind one shared mutex and turns text keys into table codes
 * before touching a LUT. Each table operation takes the lock itself and holds it until it returns.
 * std::shared_mutex is not recursive, so none of these operations may be called from a callback of
 * modifying or reading.
 */
#include "lut3d/CubeLut.h"

#include <mutex>
#include <new>

namespace tintor {

CCubeLUT* CCubeLUT::instance = nullptr;

namespace {

template <class Value>
Value getInserting(CodeTable<Value>& table, const std::string& key) {
    // A key that names no code leaves before the table is touched.
    const auto code = cubeCodeOfKey(key);
    return code ? table.getInserting(*code) : Value{};
}

template <class Value>
bool update(CodeTable<Value>& table, const std::string& key, const Value& value) {
    const auto code = cubeCodeOfKey(key);
    return code && table.put(*code, value);
}

}  // namespace

CCubeLUT* CCubeLUT::getInstance() {
    static std::once_flag made;
    // call_once lets concurrent first callers share one construction. The public pointer stays
    // null until then, so callers should go through this function.
    std::call_once(made, [] { instance = new CCubeLUT; });
    return instance;
}

C_XYZ CCubeLUT::GetColorDBLUT(const std::string& key) {
    std::unique_lock lock(m_mutex);
    return getInserting(m_colorDB, key);
}

bool CCubeLUT::UpdateColorDBLUT(const std::string& key, C_XYZ value) {
    std::unique_lock lock(m_mutex);
    return update(m_colorDB, key, value);
}

std::int32_t CCubeLUT::GetColorDBKeyCount(const std::string& key) const {
    std::shared_lock lock(m_mutex);
    const auto code = cubeCodeOfKey(key);
    return code && m_colorDB.has(*code) ? 1 : 0;
}

S_RGB CCubeLUT::GetTargetLUT(const std::string& key) {
    std::unique_lock lock(m_mutex);
    return getInserting(m_target, key);
}

bool CCubeLUT::UpdateTargetLUT(const std::string& key, S_RGB value) {
    std::unique_lock lock(m_mutex);
    return update(m_target, key, value);
}

C_XYZ_DELTA_E CCubeLUT::GetIterativeRGBLog(const std::string& key) {
    std::unique_lock lock(m_mutex);
    // operator[] adds an entry for an absent key, which is why a lookup needs the exclusive lock.
    return m_iterativeLog[key];
}

bool CCubeLUT::UpdateIterativeRGBLog(const std::string& key, C_XYZ_DELTA_E value) {
    std::unique_lock lock(m_mutex);
    try {
        // Adding a new key allocates. If that fails the log is unchanged and the caller gets
        // false.
        m_iterativeLog[key] = value;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::int32_t CCubeLUT::GetIterativeRGBLogKeyCount(const std::string& key) const {
    std::shared_lock lock(m_mutex);
    return m_iterativeLog.count(key) != 0 ? 1 : 0;
}

void CCubeLUT::ClearIterativeRGBMap() {
    std::unique_lock lock(m_mutex);
    m_iterativeLog.clear();
}

void CCubeLUT::ClearAllTables() {
    std::unique_lock lock(m_mutex);
    m_colorDB.clear();
    m_target.clear();
    m_iterativeLog.clear();
}

}  // namespace tintor
