/*
 * Stands in for the calls through which the reference-sensor correction reaches the monitor, the
 * built-in sensor and the matrix calculation. A test sets the answers in the first group of
 * fields, passes ports() to the code under test and afterwards reads the second group to see what
 * was asked. The ports keep a pointer to this object, so it must outlive whatever holds them. Some
 * calls arrive on a worker thread: the atomics may be polled meanwhile, while the vectors should
 * be read once the work is over.
 */
#pragma once

#include <atomic>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "screens/instrument_prep/ReferenceSensorCorrection.h"

namespace prep_test {

// The application manager's reference-sensor calls, scripted: what the
// monitor, the built-in sensor and the engine answer, and what they were told.
struct FakeSensorManager {
    std::int32_t type = 19;
    bool recordSupports = true;
    bool monitorStores = true;
    bool tableModel = false;
    int referenceCode = 0;
    int sensorCode = 0;
    bool sensorLeavesNaN = false;
    bool sensorBlocks = false;  // the measurement waits its full 45 s unless stopped
    int calculateCode = 0;
    // 1.1234567 has one decimal more than the six the matrix file keeps, so a value that went
    // through the file can be told from the calculated one.
    app::prep::CorrectionValues matrix{1.1234567, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0, 0, 0, 0, 0.25};
    std::optional<std::filesystem::path> path;

    std::vector<bool> flags;
    std::vector<std::pair<app::prep::CorrectionValues, int>> filled;
    std::vector<int> sensorCounts;
    std::vector<bool> sensorFromTable;
    std::vector<app::prep::S_MEASURED_VALUE_LIST> referencesGiven;
    std::atomic<bool> sensorStarted{false};
    std::atomic<bool> holdMonitorAnswer{false};
    std::atomic<bool> monitorAsked{false};
    std::atomic<std::thread::id> monitorAskedOn{};

    // The last value told counts; false also when nothing was told yet.
    bool flag() const { return !flags.empty() && flags.back(); }

    app::prep::CorrectionPorts ports() {
        app::prep::CorrectionPorts p;
        p.selectedCalibratorType = [this] { return type; };
        p.modelSupportsReferenceSensor = [this] { return recordSupports; };
        p.currentModelName = [] { return std::string("LAB-27"); };
        p.monitorStoresReferenceValues = [this] {
            // The thread id is stored before monitorAsked is raised, so a test that has seen the
            // flag can read the id.
            monitorAskedOn = std::this_thread::get_id();
            monitorAsked = true;
            // The monitor's reads take a while (up to 5 s) until the test lets them answer.
            while (holdMonitorAnswer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return monitorStores;
        };
        p.isTableModel = [this](const std::string&) { return tableModel; };
        p.fillTableReference = [](const std::string&, app::prep::S_MEASURED_VALUE_LIST& list, int count) {
            if (count != 12) return false;
            // The numbers differ from the monitor's below, so the reference values given to the
            // calculation show where they came from: entry 3 is 30, 33, 36 here and 4, 5, 6 there.
            for (int i = 0; i < 12; ++i) list.entries[i] = {i, i, i, 10.0 * i, 11.0 * i, 12.0 * i};
            return true;
        };
        p.setReferenceSensorSupported = [this](bool on) { flags.push_back(on); };
        p.fillCorrectionMatrix = [this](const app::prep::CorrectionValues& values, int count) {
            filled.emplace_back(values, count);
        };
        p.requestReferenceFromMonitor = [this](app::prep::S_MEASURED_VALUE_LIST& list, int count) {
            if (referenceCode != 0) return referenceCode;
            for (int i = 0; i < count; ++i) list.entries[i] = {i, i, i, 1.0 + i, 2.0 + i, 3.0 + i};
            return 0;
        };
        p.requestBuiltInSensorValues = [this](app::prep::S_MEASURED_VALUE_LIST& list, int count, bool fromTable,
                                              std::stop_token stop) {
            sensorCounts.push_back(count);
            sensorFromTable.push_back(fromTable);
            sensorStarted = true;
            // sleepFor returns false when a stop is requested, and the measurement then ends with
            // code 8 and no values.
            if (sensorBlocks && !platform::Clock::sleepFor(std::chrono::seconds(45), stop)) return 8;
            for (int i = 0; i < count; ++i) {
                // Entry 4 keeps whatever the caller had put there, as if the sensor had skipped
                // that patch.
                if (sensorLeavesNaN && i == 4) continue;
                list.entries[i].iRed = list.entries[i].iGreen = list.entries[i].iBlue = i;
                list.entries[i].dSensorX = 100.0 + i;
                list.entries[i].dSensorY = 200.0 + i;
                list.entries[i].dSensorZ = 300.0 + i;
            }
            // The values are filled in even when this is a failing code, so the caller has to go
            // by the code and not by the list.
            return sensorCode;
        };
        p.calculateCorrectionMatrix = [this](app::prep::S_MEASURED_VALUE_LIST& reference,
                                             app::prep::S_MEASURED_VALUE_LIST&, int,
                                             app::prep::CorrectionValues& out) {
            // Keeps a copy, so the list can still be examined after the caller's own is gone.
            referencesGiven.push_back(reference);
            out = matrix;
            return calculateCode;
        };
        p.correctionMatrixPath = [this] { return path; };
        return p;
    }
};

}  // namespace prep_test
