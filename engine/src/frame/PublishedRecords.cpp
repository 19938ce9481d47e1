/*
 * Keeps one copy of each result record behind its own mutex, so that publishing and reading
 * threads exchange whole values. Calibration and validation results never wait for each other.
 */
#include "frame/PublishedRecords.h"

#include <mutex>

namespace tintor {
namespace {

// One record handed between threads whole.
template <class Record>
class Published {
public:
    void set(const Record& record) {
        std::lock_guard lock(m_mutex);
        m_record = record;
    }
    Record get() {
        std::lock_guard lock(m_mutex);
        // The returned copy is constructed before the lock is released, so a concurrent set cannot
        // mix into it.
        return m_record;
    }

private:
    std::mutex m_mutex;
    Record m_record;
};

Published<CalibrationResultInfo> calibrationResult;
Published<ValidationResultInfo> validationResult;

}  // namespace

void publishCalibrationResult(const CalibrationResultInfo& result) { calibrationResult.set(result); }
CalibrationResultInfo publishedCalibrationResult() { return calibrationResult.get(); }

void publishValidationResult(const ValidationResultInfo& result) { validationResult.set(result); }
ValidationResultInfo publishedValidationResult() { return validationResult.get(); }

}  // namespace tintor
