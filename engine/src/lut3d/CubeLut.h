#pragma once

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "lut3d/CodeTable.h"
#include "lut3d/Lut3DRecords.h"
#include "tintor/TintorExport.h"

// The process-wide store of the 3D LUT colour database: the ColorDB LUT (the
// XYZ the panel shows for an input code), the target LUT (the output code
// chosen for an input code) and the iterative RGB log (readings of the
// oscillation searches by shown code). Keys are the code triples' texts of
// CInterpolationUtility::ConvertToString.
//
// The two LUTs hold one slot per code 0..255 (CodeTable); a key that names no
// such code has no slot there: looking it up answers zero and stores nothing,
// updating it stores nothing and answers false. The log takes any key. An
// update answers false as well when the table's storage cannot be had.
//
// Every operation is atomic: lookups and counts may run together, anything
// that stores (a lookup of an absent key included) runs alone.
namespace tintor {

class TINTOR_EXPORT CCubeLUT {
public:
    // The one store of the process, made on the first call; never destroyed.
    static CCubeLUT* getInstance();

    // A copy of the entry; an absent key is first stored with the zero value.
    C_XYZ GetColorDBLUT(const std::string& key);
    bool UpdateColorDBLUT(const std::string& key, C_XYZ value);
    // 1 when the ColorDB LUT holds the key, else 0; stores nothing.
    std::int32_t GetColorDBKeyCount(const std::string& key) const;

    S_RGB GetTargetLUT(const std::string& key);
    bool UpdateTargetLUT(const std::string& key, S_RGB value);

    C_XYZ_DELTA_E GetIterativeRGBLog(const std::string& key);
    bool UpdateIterativeRGBLog(const std::string& key, C_XYZ_DELTA_E value);
    std::int32_t GetIterativeRGBLogKeyCount(const std::string& key) const;
    // Empties the log; the LUTs stay.
    void ClearIterativeRGBMap();

    // Empties all three tables and releases their storage (tests and tools;
    // the system itself never empties the LUTs).
    void ClearAllTables();

    // Bulk access for the colour database's own loops: `work` gets the ColorDB
    // and the target table and runs with the store held, alone (modifying) or
    // beside other readers (reading).
    template <class Work>
    decltype(auto) modifying(Work&& work) {
        std::unique_lock lock(m_mutex);
        return std::forward<Work>(work)(m_colorDB, m_target);
    }
    template <class Work>
    decltype(auto) reading(Work&& work) const {
        std::shared_lock lock(m_mutex);
        return std::forward<Work>(work)(m_colorDB, m_target);
    }

    static CCubeLUT* instance;

private:
    CCubeLUT() = default;

    mutable std::shared_mutex m_mutex;
    CodeTable<C_XYZ> m_colorDB;
    CodeTable<S_RGB> m_target;
    std::unordered_map<std::string, C_XYZ_DELTA_E> m_iterativeLog;
};

}  // namespace tintor
