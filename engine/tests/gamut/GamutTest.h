#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "../monitor/ScriptedMonitor.h"
#include "GamutPanels.h"
#include "frame/RunGlobals.h"
#include "target/TargetWhitePoint.h"

namespace gamut_testing {
// Reads of this register fail, every try, from its read numbered here (from 1) on.
inline std::int32_t gFailingOpcode = -1;
inline int gReadsOfFailingOpcode = 0;
inline int gFirstFailingRead = 0;
inline PFN_MCC_GET_OPCODE gScriptedRead = nullptr;
}  // namespace gamut_testing

// A scripted monitor drawing host patches, with the reading checks off.
class GamutTest : public MonitorTest {
protected:
    // Every read of `opcode` from its `firstFailing`-th on fails, retries included.
    void failReadsOf(std::int32_t opcode, int firstFailing = 1) {
        using namespace gamut_testing;
        gFailingOpcode = opcode;
        gReadsOfFailingOpcode = 0;
        gFirstFailingRead = firstFailing;
        if (monitor.wrapper.pfnGetOpcodeVal != failingRead) gScriptedRead = monitor.wrapper.pfnGetOpcodeVal;
        monitor.wrapper.pfnGetOpcodeVal = failingRead;
        ASSERT_EQ(monitor.wrapper.InitializeEngWrapper(&monitor), 0);
    }
    static int failingRead(void* c, std::int32_t opcode, unsigned short& current, unsigned short& maximum) {
        using namespace gamut_testing;
        if (opcode == gFailingOpcode && ++gReadsOfFailingOpcode >= gFirstFailingRead) {
            static_cast<ScriptedMonitor*>(c)->reads.push_back(opcode);
            return 1;
        }
        return gScriptedRead(c, opcode, current, maximum);
    }

    static constexpr std::int32_t kMatrixRegister = 0xE7;
    static constexpr std::array<double, 3> kFailedReading = {std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};

    void SetUp() override {
        MonitorTest::SetUp();
        tintor::m_bFineMeasure = false;
        tintor::g_bCheckMaxBrightness = tintor::g_bCheckMinBrightness = tintor::g_bSteadyBrightness = false;
        tintor::g_targetWhite_X = tintor::g_targetWhite_Y = 0.0;
    }

    void queueReadings(const gamut_testing::PanelReadings& panel) {
        const auto readings = panel.inDriverOrder();
        monitor.readings.assign(readings.begin(), readings.end());
    }
    // As queueReadings, then full red, green and blue again for the target
    // white-point routine where it measures the panel's primaries.
    void queueReadingsAndPrimaries(const gamut_testing::PanelReadings& panel) {
        queueReadings(panel);
        const auto readings = panel.inDriverOrder();
        monitor.readings.insert(monitor.readings.end(), readings.begin() + 1, readings.begin() + 4);
    }
    // The colour-matrix status the monitor answers, in order; the last repeats.
    void answerMatrixStatuses(std::deque<std::uint16_t> statuses) {
        monitor.readSequences[kMatrixRegister] = std::move(statuses);
    }

    // Values of every complete transfer on the colour-matrix register: the
    // words between the count and the checksum.
    std::vector<std::vector<std::uint16_t>> matricesSent(std::int32_t opcode = kMatrixRegister) const {
        std::vector<std::uint16_t> words;
        for (const auto& [written, value] : monitor.writes) {
            if (written == opcode) words.push_back(value);
        }
        std::vector<std::vector<std::uint16_t>> matrices;
        for (std::size_t i = 0; i + 1 < words.size();) {
            const std::size_t count = words[i + 1];
            if (words[i] != 0 || i + 2 + count >= words.size()) break;  // the checksum follows the values
            matrices.emplace_back(words.begin() + static_cast<long>(i + 2),
                                  words.begin() + static_cast<long>(i + 2 + count));
            i += 3 + count;
        }
        return matrices;
    }

    std::size_t patchesShown() const { return monitor.hostPatches.size(); }
};
