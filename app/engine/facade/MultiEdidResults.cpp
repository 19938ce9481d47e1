/*
 * Copies run results in and out under one mutex, so a reader gets a complete record and not one
 * half overwritten. A save without a result resets its slot, so an older result cannot pass for
 * the new one.
 */
#include "facade/MultiEdidResults.h"

namespace app::facade {

void MultiEdidResults::saveCalibrationResult(const std::optional<CalibrationResultInfo>& result) {
    std::lock_guard lock(m_mutex);
    m_stMultiEDIDcalibrationResult = result.value_or(CalibrationResultInfo{});
}

CalibrationResultInfo MultiEdidResults::readCalibrationResult() const {
    std::lock_guard lock(m_mutex);
    return m_stMultiEDIDcalibrationResult;
}

void MultiEdidResults::saveValidationResult(const std::shared_ptr<const ValidationResultInfo>& result) {
    std::lock_guard lock(m_mutex);
    m_stValidationResultDataMultiEDID = result ? *result : ValidationResultInfo{};
}

ValidationResultInfo MultiEdidResults::readValidationResult() const {
    std::lock_guard lock(m_mutex);
    return m_stValidationResultDataMultiEDID;
}

void MultiEdidResults::saveLastCalibrationData(const std::shared_ptr<const MainViewData>& target) {
    std::lock_guard lock(m_mutex);
    // Unlike the two result records, an absent target stays distinguishable: the reader gets
    // nullopt rather than a record of default values.
    m_objLastCalibrationDataMultiEDID = target ? std::optional<MainViewData>(*target) : std::nullopt;
}

std::optional<MainViewData> MultiEdidResults::readLastCalibrationData() const {
    std::lock_guard lock(m_mutex);
    return m_objLastCalibrationDataMultiEDID;
}

}  // namespace app::facade
