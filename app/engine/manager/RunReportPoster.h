#pragma once

#include "manager/DIRIAppManager.h"
#include "manager/RunReports.h"

namespace lumivane::manager {

// Turns the engine's run reports into the program's notifications: "AlgoStatus",
// "AlgoCalibrationResult" and "AlgoValidationResult" go to the other programs
// (and this one's observers) through the distributed poster; the end of a run
// stops it through the application manager.
class RunReportPoster final : public IRunReports {
public:
    RunReportPoster(DIRIAppManager& manager, DIRIAppManager::DistributedPoster poster)
        : m_manager(manager), m_poster(std::move(poster)) {}

    void onStatus(T_ERROR_MCC code) override;
    void onCalibrationResult(const CalibrationResultInfo& result) override;
    void onValidationResult(const ValidationResultInfo& result) override;
    int onCalibrationComplete() override;
    int onValidationComplete() override;

private:
    void post(const char* name, const char* key, platform::Value value) const;

    DIRIAppManager& m_manager;
    DIRIAppManager::DistributedPoster m_poster;
};

}  // namespace lumivane::manager
