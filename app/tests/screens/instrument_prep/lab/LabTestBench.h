#pragma once

// The lab's headers first: its panel model has a member named like a Qt keyword.
#include "RunsTestBench.h"
#include "SimulatedInstruments.h"
#include "lab/simulators/BuiltInSensorSimulator.h"
#include "lab/simulators/CA410Simulator.h"
#include "metrova/KestUsbIds.h"
#include "platform/devices/SerialPortOverrides.h"
#include "screens/instrument_prep/FacadePreparationPorts.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace prep_lab {

// The application manager on the lab's monitor, with the instrument a test
// puts in place: the built-in sensor behind its serial bridge, or the CA-410
// on its own port, each answered by its protocol simulator on a pseudo-terminal.
class LabBench : public runstest::RunsBench {
protected:
    void SetUp() override {
        RunsBench::SetUp();
        m_data = std::filesystem::temp_directory_path() / ("lumivane-prep-lab-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_data);
        ::setenv("XDG_DATA_HOME", m_data.c_str(), 1);
        // The simulators' replies need real moments; every wait stays short.
        fast.emplace(0.02);
    }
    void TearDown() override {
        port.reset();
        RunsBench::TearDown();
        sensor.reset();
        ca410.reset();
        fast.reset();
        std::filesystem::remove_all(m_data);
    }

    // The built-in sensor on its spot, with its own raw scale.
    void placeBuiltInSensor() {
        lab::InstrumentDescription onTheSensorSpot = lab->description().instrument;
        onTheSensorSpot.position = lab::VirtualMonitor::kBuiltInSensorPosition;
        onTheSensorSpot.relativeNoise = 0.0;
        onTheSensorSpot.absoluteNoise = 0.0;
        sensorView = std::make_shared<lab::VirtualInstrument>(lab->sharedMonitor(), onTheSensorSpot);
        sensor = std::make_unique<lab::simulators::BuiltInSensorSimulator>(lab::simulators::readingsOf(sensorView));
        giveOwnRawScale(*sensor);
        port.emplace(metrova::kKestUsbVendorId, metrova::kBuiltInSensorUsbProductId, sensor->devicePath());
    }

    // The CA-410 with numbered channels, reading a fixed white.
    void placeCA410() {
        ca410.emplace([] { return lab::simulators::XyzReading{95.0, 100.0, 108.9}; });
        nameChannelsByNumber(*ca410);
        port.emplace(kCA410VendorId, kCA410ProductId, ca410->devicePath());
    }

    // The CA-410 placed and selected through the manager on channel 5.
    void selectCA410OnChannel5() {
        placeCA410();
        ASSERT_EQ(connect(), 0);
        sCalibratorExtraInitValues extra;
        extra.nMeasurementChannel = 5;
        ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_CA410, e_MODE_GENERIC, extra), 0);
    }

    app::prep::ManagerSource managerSource() {
        return [this] { return manager.get(); };
    }

    std::filesystem::path m_data;
    std::optional<platform::ScopedTimeScale> fast;
    std::shared_ptr<lab::VirtualInstrument> sensorView;
    std::unique_ptr<lab::simulators::BuiltInSensorSimulator> sensor;
    std::optional<lab::simulators::CA410Simulator> ca410;
    std::optional<platform::devices::ScopedSerialPortOverride> port;
};

}  // namespace prep_lab

// The suite's name for CTest: Screens.PreparationLab...
using Screens = prep_lab::LabBench;
