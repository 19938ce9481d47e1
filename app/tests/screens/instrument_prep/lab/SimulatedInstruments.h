#pragma once

#include <cstdint>
#include <string>

#include "lab/simulators/BuiltInSensorSimulator.h"
#include "lab/simulators/CA410Simulator.h"

namespace prep_lab {

// The CA-410's USB ids, where its serial port is put.
inline constexpr std::uint16_t kCA410VendorId = 0x132B;
inline constexpr std::uint16_t kCA410ProductId = 0x210D;

// The built-in sensor reads raw values that its own correction (unknown to the
// program) turns into the light on its spot; it has a serial of its own.
inline void giveOwnRawScale(lab::simulators::BuiltInSensorSimulator& sensor) {
    lab::simulators::BuiltInSensorSimulator::Correction own;
    own.matrix = {1.8, 0.1, 0.2, 0.05, 3.5, -0.1, 0.0, -0.4, 4.5};
    own.first = {1.0, 2.0, 3.0};
    own.second = {0.5, 0.25, 0.125};
    sensor.setCorrection(own);
    sensor.setUniqueSerial({1, 2, 3, 4, 5, 6, 7});
}

// The CA-410 names its memory channels by number ("00".."99").
inline void nameChannelsByNumber(lab::simulators::CA410Simulator& ca410) {
    for (int channel = 0; channel < 100; ++channel) {
        ca410.setChannelName(channel, std::string(channel < 10 ? "0" : "") + std::to_string(channel));
    }
}

}  // namespace prep_lab
