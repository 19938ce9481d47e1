/*
 * Each report becomes one notification with a single user-info entry, passed to the poster within
 * the same call, while the ends of runs post nothing and hand the manager's stop code back to the
 * caller.
 */
#include "manager/RunReportPoster.h"

#include <cstdint>

#include "manager/RunReportPayloads.h"

namespace lumivane::manager {

void RunReportPoster::post(const char* name, const char* key, platform::Value value) const {
    // Without a poster the report is dropped silently; stopping a run does not depend on it.
    if (!m_poster) return;
    platform::Notification notification;
    notification.name = name;
    notification.userInfo.emplace(key, std::move(value));
    m_poster(notification);
}

void RunReportPoster::onStatus(T_ERROR_MCC code) {
    post("AlgoStatus", "Status", platform::Value(static_cast<std::int64_t>(code)));
}

void RunReportPoster::onCalibrationResult(const CalibrationResultInfo& result) {
    post("AlgoCalibrationResult", "CalibrationResult", platform::Value(calibrationResultPayload(result)));
}

void RunReportPoster::onValidationResult(const ValidationResultInfo& result) {
    post("AlgoValidationResult", "ValidationResult", platform::Value(validationResultPayload(result)));
}

int RunReportPoster::onCalibrationComplete() { return m_manager.StopCalibration(false); }

int RunReportPoster::onValidationComplete() { return m_manager.StopValidation(); }

}  // namespace lumivane::manager
