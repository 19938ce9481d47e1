#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lab/description/LabDescription.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"

// Writing colour matrices and 3D LUTs into a virtual monitor the way the
// monitor-control SDK delivers them, and measuring the light it then shows.
namespace lab::testing {

constexpr std::uint8_t kPictureMode = 0x15;
constexpr std::uint8_t kColorMatrix = 0xE7;
constexpr std::uint8_t kColorEngineSwitch = 0xE8;
constexpr std::uint8_t k3DLut = 0xEC;

inline LabDescription labFile(const std::string& file) {
    const auto load = loadLabDescription(labDataFolder() / file);
    if (!load) ADD_FAILURE() << load.error;
    return load ? *load.description : LabDescription{};
}

inline std::uint16_t xorOf(const std::vector<std::uint16_t>& words) {
    std::uint16_t checksum = 0;
    for (const std::uint16_t word : words) checksum ^= word;
    return checksum;
}

// A monitor and a noise-free instrument on its screen.
struct MeasuredMonitor {
    explicit MeasuredMonitor(LabDescription lab) : description(noiseFree(std::move(lab))) {}

    static LabDescription noiseFree(LabDescription lab) {
        lab.instrument.relativeNoise = 0.0;
        lab.instrument.absoluteNoise = 0.0;
        return lab;
    }

    Xyz measure(int red, int green, int blue) {
        monitor->setHostPatch({red, green, blue});
        const auto reading = instrument.measure();
        if (!reading) ADD_FAILURE() << "no reading";
        return reading.value_or(Xyz{});
    }

    void write(std::uint8_t opcode, std::uint16_t value) {
        ASSERT_EQ(monitor->writeRegister(opcode, value), MonitorAnswer::Ok) << int{opcode} << " = " << value;
    }

    std::uint16_t status(std::uint8_t opcode) {
        std::uint16_t current = 0, maximum = 0;
        EXPECT_EQ(monitor->readRegister(opcode, current, maximum), MonitorAnswer::Ok);
        return current;
    }

    // The writer's protocol: 0, the value count, the values, their XOR.
    void sendMatrix(const std::vector<std::uint16_t>& values, std::uint8_t opcode = kColorMatrix) {
        write(opcode, 0);
        write(opcode, static_cast<std::uint16_t>(values.size()));
        for (const std::uint16_t value : values) write(opcode, value);
        write(opcode, xorOf(values));
    }

    // Header, length, the words as one block in host order, the checksum.
    void send3DLut(const std::vector<std::uint16_t>& words, std::uint16_t checksum) {
        write(k3DLut, 0xC001);
        write(k3DLut, 14739);
        std::vector<std::uint8_t> bytes(words.size() * 2);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        monitor->receiveBlock(platform::panelink::BlockTransfer::ThreeDLutData, bytes, 2, 0);
        write(k3DLut, checksum);
    }
    void send3DLut(const std::vector<std::uint16_t>& words) { send3DLut(words, xorOf(words)); }

    LabDescription description;
    std::shared_ptr<VirtualMonitor> monitor = std::make_shared<VirtualMonitor>(description);
    VirtualInstrument instrument{monitor, description.instrument};
};

// Each component agrees within a millionth of the white's luminance.
inline void expectSameLight(const Xyz& seen, const Xyz& expected, double white) {
    const double tolerance = 1e-6 * white;
    EXPECT_NEAR(seen.X, expected.X, tolerance);
    EXPECT_NEAR(seen.Y, expected.Y, tolerance);
    EXPECT_NEAR(seen.Z, expected.Z, tolerance);
}

// The delta word of an output-minus-input difference in codes (a multiple of
// one half): twice its magnitude, 0x200 for a negative difference.
inline std::uint16_t deltaWord(double difference) {
    const auto halves = static_cast<std::uint16_t>(std::lround(std::fabs(difference) * 2.0));
    return static_cast<std::uint16_t>(halves | (difference < 0.0 ? 0x200 : 0));
}

// The 17^3 delta LUT of a node mapping, nodes with the red grid index fastest,
// grid index i at input code min(16 i, 255).
using NodeMapping = std::function<std::array<double, 3>(const std::array<int, 3>& input)>;
inline std::vector<std::uint16_t> deltaLut(const NodeMapping& mapping) {
    std::vector<std::uint16_t> words;
    for (int blue = 0; blue < 17; ++blue) {
        for (int green = 0; green < 17; ++green) {
            for (int red = 0; red < 17; ++red) {
                const std::array<int, 3> input{std::min(16 * red, 255), std::min(16 * green, 255),
                                               std::min(16 * blue, 255)};
                const auto output = mapping(input);
                for (std::size_t c = 0; c < 3; ++c) words.push_back(deltaWord(output[c] - input[c]));
            }
        }
    }
    return words;
}

}  // namespace lab::testing
