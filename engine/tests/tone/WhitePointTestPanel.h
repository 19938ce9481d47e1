#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../monitor/ScriptedMonitor.h"
#include "monitor/MonitorInterface.h"

// A scripted panel whose white chromaticity moves linearly with the gains: x
// with red against the mean of green and blue, z with blue against the mean of
// red and green. Lowering both other gains by one unit thus moves a
// coordinate exactly as far as raising its own gain by one.
struct LinearWhitePanel {
    std::array<int, 3> referenceGains{50, 50, 50};  // red, green, blue where the white is (x, z)
    double x = 0.3127;
    double z = 0.3583;
    double xPerRedUnit = 0.0;
    double zPerBlueUnit = 0.0;
    double luminance = 100.0;
    // Change of the luminance per unit of any gain (0: the luminance stays).
    double luminancePerGainUnit = 0.0;

    std::array<double, 3> operator()(const std::map<std::int32_t, std::uint16_t>& registers) const {
        const auto& codes = tintor::m_stMonitorInterface;
        const auto offset = [&](std::uint16_t code, int channel) {
            const auto found = registers.find(code);
            return (found == registers.end() ? 0.0 : found->second) - referenceGains[channel];
        };
        const double red = offset(codes.wRedGainCode, 0);
        const double green = offset(codes.wGreenGainCode, 1);
        const double blue = offset(codes.wBlueGainCode, 2);
        const double cx = x + xPerRedUnit * (red - (green + blue) / 2.0);
        const double cz = z + zPerBlueUnit * (blue - (red + green) / 2.0);
        const double cy = 1.0 - cx - cz;
        const double Y = luminance + luminancePerGainUnit * (red + green + blue);
        return {cx / cy * Y, Y, cz / cy * Y};
    }
};

// The gain writes as "R=49 B=60", in order; other registers left out.
inline std::string gainWrites(const std::vector<std::pair<std::int32_t, std::uint16_t>>& writes) {
    const auto& codes = tintor::m_stMonitorInterface;
    std::string text;
    for (const auto& [opcode, value] : writes) {
        const char* name = opcode == codes.wRedGainCode     ? "R"
                           : opcode == codes.wGreenGainCode ? "G"
                           : opcode == codes.wBlueGainCode  ? "B"
                                                            : nullptr;
        if (name == nullptr) continue;
        if (!text.empty()) text += ' ';
        text += std::string(name) + "=" + std::to_string(value);
    }
    return text;
}
