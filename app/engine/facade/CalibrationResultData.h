#pragma once

#include <mutex>

#include "tintor/ResultRecords.h"

namespace app::facade {

// The last calibration result, stored by the run screen and read by the result
// screen and the profile save; copies in and out, from any thread.
class CalibrationResultData {
public:
    void setData(const CalibrationResultInfo& result) {
        std::lock_guard lock(m_mutex);
        m_result = result;
    }
    CalibrationResultInfo getData() const {
        std::lock_guard lock(m_mutex);
        return m_result;
    }

private:
    mutable std::mutex m_mutex;
    CalibrationResultInfo m_result{};
};

}  // namespace app::facade
