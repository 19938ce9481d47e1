#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::facade {

// The results and the target of the last successful run, kept across the
// engine restart that a picture-mode change of a monitor with several EDIDs
// causes. Each save overwrites the previous copy; reads do not clear it. The
// facade owns copies only, never the hub's records. Any thread.
class MultiEdidResults {
public:
    // An all-zero record when there is no result.
    void saveCalibrationResult(const std::optional<CalibrationResultInfo>& result);
    CalibrationResultInfo readCalibrationResult() const;

    void saveValidationResult(const std::shared_ptr<const ValidationResultInfo>& result);
    ValidationResultInfo readValidationResult() const;

    // A copy of the hub's last-calibration target; nothing when it has none.
    void saveLastCalibrationData(const std::shared_ptr<const MainViewData>& target);
    std::optional<MainViewData> readLastCalibrationData() const;

private:
    mutable std::mutex m_mutex;
    CalibrationResultInfo m_stMultiEDIDcalibrationResult{};
    ValidationResultInfo m_stValidationResultDataMultiEDID{};
    std::optional<MainViewData> m_objLastCalibrationDataMultiEDID;
};

}  // namespace app::facade
