#pragma once

#include <cstdint>
#include <mutex>

#include "tintor/ResultRecords.h"

namespace lumivane::manager {

// One value of a run report held inside the program, zero at creation. Every
// read and write copies the value whole under the carrier's own lock.
template <class Record>
class ResultCarrier {
public:
    ResultCarrier() = default;
    explicit ResultCarrier(const Record& value) : m_value(value) {}
    ResultCarrier(const ResultCarrier& other) : m_value(other.getData()) {}
    ResultCarrier& operator=(const ResultCarrier& other) {
        if (this != &other) setData(other.getData());
        return *this;
    }

    Record getData() const {
        std::lock_guard lock(m_mutex);
        return m_value;
    }
    void setData(const Record& value) {
        std::lock_guard lock(m_mutex);
        m_value = value;
    }

private:
    mutable std::mutex m_mutex;
    Record m_value{};
};

// The carriers of a calibration result, a validation result and a status code.
class calibrationResultData : public ResultCarrier<CalibrationResultInfo> {
public:
    using ResultCarrier::ResultCarrier;
    CalibrationResultInfo calibrationResult() const { return getData(); }
    void setCalibrationResult(const CalibrationResultInfo& value) { setData(value); }
};

class validationResultData : public ResultCarrier<ValidationResultInfo> {
public:
    using ResultCarrier::ResultCarrier;
    ValidationResultInfo validationResult() const { return getData(); }
    void setValidationResult(const ValidationResultInfo& value) { setData(value); }
};

class statusCode : public ResultCarrier<std::int64_t> {
public:
    using ResultCarrier::ResultCarrier;
    std::int64_t algoStatus() const { return getData(); }
    void setAlgoStatus(std::int64_t value) { setData(value); }
};

}  // namespace lumivane::manager
