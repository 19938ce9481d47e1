#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "manager/SensorCorrectionRecords.h"
#include "platform/qt/SerialWorkQueue.h"
#include "screens/instrument_prep/CorrectionMatrixFile.h"

namespace app::prep {

using lumivane::manager::S_MEASURED_VALUE_LIST;

// The reference-sensor calls of the application manager, the model record and
// the correction file's place. Instrument calls answer the manager's code.
struct CorrectionPorts {
    std::function<std::int32_t()> selectedCalibratorType;
    // The model record's flag: the monitor can store reference-sensor values.
    std::function<bool()> modelSupportsReferenceSensor;
    std::function<std::string()> currentModelName;
    // The monitor reports stored reference values (control 0xE9, bit 8).
    std::function<bool()> monitorStoresReferenceValues;
    // Models whose reference values the program holds in a table of its own.
    std::function<bool(const std::string& model)> isTableModel;
    // Fills entries 0..11 of the list from the model's table; false when it has none.
    std::function<bool(const std::string& model, S_MEASURED_VALUE_LIST& list, int count)> fillTableReference;
    std::function<void(bool on)> setReferenceSensorSupported;
    std::function<void(const CorrectionValues& values, int count)> fillCorrectionMatrix;
    // 0 when the monitor delivered its stored values, 361 when not.
    std::function<int(S_MEASURED_VALUE_LIST& list, int count)> requestReferenceFromMonitor;
    // The built-in sensor's raw values of the 13 patches; 0 on success. A
    // stop request may end it early with a failure code.
    std::function<int(S_MEASURED_VALUE_LIST& list, int count, bool fromTable, std::stop_token stop)>
        requestBuiltInSensorValues;
    // 0 with the 15 values filled, else the engine's code.
    std::function<int(S_MEASURED_VALUE_LIST& reference, S_MEASURED_VALUE_LIST& target, int count,
                      CorrectionValues& matrix)>
        calculateCorrectionMatrix;
    // The monitor's and sensor's file (folder created); nothing when no safe name results.
    std::function<std::optional<std::filesystem::path>()> correctionMatrixPath;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("selectedCalibratorType", selectedCalibratorType);
        visit("modelSupportsReferenceSensor", modelSupportsReferenceSensor);
        visit("currentModelName", currentModelName);
        visit("monitorStoresReferenceValues", monitorStoresReferenceValues);
        visit("isTableModel", isTableModel);
        visit("fillTableReference", fillTableReference);
        visit("setReferenceSensorSupported", setReferenceSensorSupported);
        visit("fillCorrectionMatrix", fillCorrectionMatrix);
        visit("requestReferenceFromMonitor", requestReferenceFromMonitor);
        visit("requestBuiltInSensorValues", requestBuiltInSensorValues);
        visit("calculateCorrectionMatrix", calculateCorrectionMatrix);
        visit("correctionMatrixPath", correctionMatrixPath);
    }
};

// A fresh measurement list as the manager expects it: every byte 0xFF, so
// every level reads -1 and every value is a NaN until measured.
S_MEASURED_VALUE_LIST freshMeasuredList();

enum class CorrectionOutcome {
    Stored,             // measured, saved, read back and handed to the manager
    NoReference,        // no reference values (monitor or table)
    MeasurementFailed,  // a measurement failed or left values unmeasured
    NoMatrix,           // the engine computed no usable matrix
    NotStored,          // the matrix could not be written or read back
    Cancelled,
};

// The built-in sensor's correction before a calibration run: whether it must
// be measured, and the measurement itself on a worker thread of its own. The
// reference-sensor flag is on for a run only with a usable matrix loaded.
class ReferenceSensorCorrection {
public:
    static constexpr std::int32_t kBuiltInSensor = 19;
    static constexpr int kPatchCount = 13;
    static constexpr int kReferencePatchCount = 12;
    static constexpr int kMonitorDidNotDeliver = 361;

    explicit ReferenceSensorCorrection(CorrectionPorts ports);
    // Cancels a measurement in progress and waits for its current call to end.
    ~ReferenceSensorCorrection();
    ReferenceSensorCorrection(const ReferenceSensorCorrection&) = delete;
    ReferenceSensorCorrection& operator=(const ReferenceSensorCorrection&) = delete;

    // Switches the flag off, then on only for a supporting monitor measured by
    // the built-in sensor; loads a stored matrix. True when none is stored, so
    // the correction must be measured before the run. The two halves below.
    bool isRequired() { return appliesToRun() && needsMeasurement(); }
    // Switches the flag off; true for a supporting model measured by the built-in sensor.
    bool appliesToRun();
    // Asks the monitor whether it keeps reference values (up to 5 reads 1 s
    // apart), then loads the stored matrix; true when none is stored. Any thread.
    bool needsMeasurement();

    // Measures on the worker. Once it has ended, unless cancelled meanwhile,
    // `whenDone` is handed to `toMainThread` (which runs it on the GUI thread).
    void start(std::function<void(std::function<void()>)> toMainThread, std::function<void()> whenDone);
    // Ends a measurement in progress; its `whenDone` never runs. Call on the GUI thread.
    void cancel();
    bool isMeasuring() const { return m_measuring->load(); }

    // The measurement's body, synchronous (the worker runs it).
    CorrectionOutcome measure(std::stop_token stop);

private:
    void flag(bool on);
    // Loads the stored file into the manager; false (flag off) when it is not usable.
    StoredCorrection loadStored();

    CorrectionPorts m_ports;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_measuring = std::make_shared<std::atomic<bool>>(false);
    platform::qt::SerialWorkQueue m_worker;  // last: joined first
};

}  // namespace app::prep
