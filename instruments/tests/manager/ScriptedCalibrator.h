/*
 * Stands in for a real instrument: each call is noted in a shared script, which also supplies the
 * answer. A test fills the script, puts the factory made from it into an instrument table row, and
 * lets the manager build and drive the object. Script and object are separate, so one script can
 * serve several objects in turn and its counters add up over all of them.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "metrova/ICalibrator.h"
#include "manager/CColorimeterDeviceManager.h"
#include "manager/InstrumentTable.h"

// An instrument class whose every answer comes from a script, recording the
// calls it gets. Shared state outlives the object, so tests see its destruction.
struct CalibratorScript {
    std::map<metrova::manager::Operation, int> codes;  // answer per operation
    // Given to operations without an entry of their own.
    int defaultCode = 0;
    int failingInitAttempts = 0;  // the first n initialisations answer failure
    // Counts failed attempts as well, and is not reset when a new object is built on the same
    // script.
    int initCalls = 0;
    std::vector<std::pair<int, int>> initArguments;  // (type, mode)
    std::vector<sCalibratorExtraInitValues> initExtraValues;
    std::vector<std::string> calls;
    // Not owned; holds the receiver from the latest initialisation and is usable as long as that
    // manager lives.
    CColorimeterDeviceManager* eventSink = nullptr;
    int destroyed = 0;
    // Copied to the caller on every reading, including one that answers a failure code.
    CalibratorOutputInformation reading{};

    int answer(metrova::manager::Operation operation) const {
        const auto found = codes.find(operation);
        return found != codes.end() ? found->second : defaultCode;
    }
};

class ScriptedCalibrator final : public ICalibrator, public metrova::manager::IMemoryChannelOperations {
public:
    using Operation = metrova::manager::Operation;
    explicit ScriptedCalibrator(std::shared_ptr<CalibratorScript> script) : m_script(std::move(script)) {}
    ~ScriptedCalibrator() override { ++m_script->destroyed; }

    int InitCalibrator(eCalibratorType type, CalibratorMesurementMode mode, CColorimeterDeviceManager* sink,
                       sCalibratorExtraInitValues extraValues) override {
        // Recorded before the failure check, so that failed attempts leave their arguments too.
        m_script->initArguments.emplace_back(type, mode);
        m_script->initExtraValues.push_back(extraValues);
        m_script->eventSink = sink;
        // The counter is compared before it is raised: with 14 failing attempts, calls 0 to 13
        // answer -1 and the fifteenth takes its code from the script.
        if (m_script->initCalls++ < m_script->failingInitAttempts) return -1;
        return m_script->answer(Operation::Init);
    }
    int GetDeviceInformation(CalibratorInformation&) override { return record("info", Operation::DeviceInformation); }
    int GetValue(CalibratorOutputInformation& output) override {
        output = m_script->reading;
        return record("value", Operation::GetValue);
    }
    int IsActive() override { return record("active", Operation::IsActive); }
    int UnInitCalibrator() override { return record("uninit", Operation::UnInit); }
    int CalibrateCalibrator() override { return record("calibrate", Operation::Calibrate); }
    int ReservedOperation() override { return record("reserved", Operation::TypeSpecific); }
    int SetLEDControl(int) override { return record("led", Operation::Led); }
    int SetAmbientLightControlReg(int) override { return record("ambient", Operation::AmbientControl); }
    int ReadAmbientLightLevel(std::string&) override { return record("level", Operation::AmbientLevel); }
    int SetMeasurementTime(float) override { return record("time", Operation::MeasurementTime); }
    int ReadDiffuserPosition(int, std::uint16_t*) override { return record("diffuser", Operation::DiffuserPosition); }
    int SetBackLightPanelType(eCalibratorType, eBackLightPanelType) override {
        return record("backlight", Operation::BackLightPanelType);
    }
    int DisableButtonEvents(eCalibratorType) override { return record("buttons", Operation::DisableButtons); }

    int GetAllChannelInfo(std::array<std::string, 100>&) override { return record("channels", Operation::TypeSpecific); }
    int GetSelectedChannelInfo(std::string&) override { return record("selected", Operation::TypeSpecific); }
    int ExecuteZeroCalibration() override { return record("zero", Operation::TypeSpecific); }
    int SetCalibrationChannel(std::string) override { return record("channel", Operation::TypeSpecific); }

private:
    // Notes the name first and then looks up the code, so a call scripted to fail still shows in
    // the list.
    int record(const char* name, Operation operation) {
        m_script->calls.emplace_back(name);
        return m_script->answer(operation);
    }
    std::shared_ptr<CalibratorScript> m_script;
};

// A factory for the instrument table that builds scripted objects.
inline metrova::manager::InstrumentFactory scriptedFactory(std::shared_ptr<CalibratorScript> script) {
    // The script is captured by shared pointer, so each run of the factory builds a new object on
    // the same script.
    return [script] {
        auto device = std::make_unique<ScriptedCalibrator>(script);
        metrova::manager::InstrumentObject object;
        // Must be taken before the move, which leaves the local pointer null. It does not own the
        // object and is valid only while the calibrator member keeps it alive.
        object.memoryChannels = device.get();
        object.calibrator = std::move(device);
        return object;
    };
}
