/*
 * Sends a LUT that halves every code through each scaler's transfer functions and checks the
 * result by the luminance measured on the virtual monitor. Each entry of kCases becomes its own
 * pair of tests, and SetUp opens the lab of that entry's scaler. measureReferences has to run
 * before the LUT is sent, because it records the light of the plain codes with which
 * expectShownAsHalved compares later. One test switches the gamma block and the colour engine on
 * and off; the other corrupts the data in transit and expects no change.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "../LabFixture.h"
#include "frame/RunGlobals.h"
#include "lab/monitor/VirtualMonitor.h"
#include "monitor/CalibrationControl.h"
#include "monitor/ColorEngine.h"
#include "monitor/LutTransferSteps.h"
#include "monitor/Measurement.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "tone/GammaTablePacking.h"

// A 1D LUT sent through each scaler's transfer changes what the instrument
// measures as the LUT says, while its gamma block is switched on.
namespace {

using namespace tintor;
using Table = std::array<std::uint16_t, 256>;

// The LUT halves every code: code c shows as code c / 2 does without it.
Table halving(std::uint32_t top) {
    Table table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Scales the 8-bit index to the table's range and halves it. With top = 4095, code 128
        // gives 1027.76 and is stored as 1028, and code 255 gives 2047.5, which lround takes up to
        // 2048.
        table[i] = static_cast<std::uint16_t>(std::lround(top * static_cast<double>(i) / 255.0 / 2.0));
    }
    return table;
}

struct CodePair {
    int sent;
    int shownAs;
};
// Even codes, so that the half is itself a code that can be drawn and measured as the reference.
constexpr CodePair kHalvedCodes[] = {{254, 127}, {128, 64}};

struct LutCase {
    const char* name;
    int scaler;
    // Full-scale value of the table this transfer takes, such as 4095 or 65535. The test's LUT
    // reaches about half of it.
    std::uint32_t top;
    std::function<std::int32_t(Table&, Table&, Table&)> send;
    bool hasDataBlock;  // the data travel in a block that can be corrupted in transit
};

// GoogleTest finds this overload by the parameter's type and prints the name; without it, the
// struct would be dumped as raw bytes.
void PrintTo(const LutCase& lutCase, std::ostream* out) { *out << lutCase.name; }

// Several scalers appear more than once, with a different transfer each time. WriteLUTData_Novatek
// is listed for 18 and 19 because it sends word by word on the first and in a block on the second.
const LutCase kCases[] = {
    {"MStarUncompressed", 5, 4095, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteUnCompressedLUTData_MStar(r.data(), g.data(), b.data()); }, true},
    {"MStarCompressed", 5, 4095, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteLUTData_MStar(r.data(), g.data(), b.data()); }, true},
    {"QuarnetUncompressed", 6, 16383, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteUnCompressedLUTData_MStar_Quarnet(r.data(), g.data(), b.data()); }, true},
    {"QuarnetDeltas", 6, 16383, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteLUTData_MStar_Quarnet(r.data(), g.data(), b.data()); }, true},
    {"RealtekWords", 9, 65535, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteLUTData_RealTek(r.data(), g.data(), b.data()); }, false},
    {"RealtekPostOcg", 9, 16383, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteUnCompressedPostLUTData_OCGMode_Realtek(r.data(), g.data(), b.data(), 22); }, true},
    {"RealtekPre", 9, 65535, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteUnCompressedPreLUTData_Realtek(r.data(), g.data(), b.data(), 22, false); }, true},
    {"Stm", 13, 65535, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteLUTData_STM(r.data(), g.data(), b.data()); }, true},
    {"NovatekWordByWord", 18, 1023, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteLUTData_Novatek(r.data(), g.data(), b.data()); }, false},
    {"NovatekUsb", 19, 1023, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteLUTData_Novatek(r.data(), g.data(), b.data()); }, true},
    {"MStar20", 20, 4095, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteUnCompressedLUTData_MStar(r.data(), g.data(), b.data()); }, true},
    {"MStar21", 21, 16383, [](Table& r, Table& g, Table& b) {
         return Kest_VEDU_WriteUnCompressedLUTData_MStar(r.data(), g.data(), b.data()); }, true},
};

class LutOnTheLab : public LabFixture, public ::testing::WithParamInterface<LutCase> {
protected:
    void SetUp() override {
        openLab("scaler-" + std::to_string(GetParam().scaler) + ".json");
        ASSERT_EQ(Kest_VEDU_GetMonitorScalerModel(), GetParam().scaler);
        m_bFineMeasure = false;
        g_bCheckMaxBrightness = g_bCheckMinBrightness = g_bSteadyBrightness = false;
    }

    double measuredLuminance(int code) {
        stAPIColorPatchType hostPatch;
        EXPECT_EQ(Kest_VEDU_DrawPatch(code, code, code, hostPatch), 0);
        double x = 0, y = 0, z = 0;
        EXPECT_EQ(Kest_VEDU_MeasureSensor(&x, &y, &z), 0);
        return y;
    }

    std::int32_t sendLut() {
        // Equal tables for the three channels, made afresh for each call, since the transfers get
        // non-const pointers to them.
        Table red = halving(GetParam().top), green = red, blue = red;
        return GetParam().send(red, green, blue);
    }

    // Each sent code shows as the light of its halved code, or of itself.
    void expectShownAsHalved(bool isHalved) {
        for (const auto& pair : kHalvedCodes) {
            SCOPED_TRACE(testing::Message() << "code " << pair.sent << (isHalved ? " halved" : " as sent"));
            // Throws if the references were never measured, so a forgotten measureReferences can't
            // pass as a comparison with 0.
            const double expected = isHalved ? m_reference.at(pair.shownAs) : m_reference.at(pair.sent);
            EXPECT_NEAR(measuredLuminance(pair.sent), expected, 0.015 * expected + 0.01);
        }
    }

    void measureReferences() {
        for (const auto& pair : kHalvedCodes) {
            m_reference[pair.sent] = measuredLuminance(pair.sent);
            m_reference[pair.shownAs] = measuredLuminance(pair.shownAs);
        }
    }

    std::map<int, double> m_reference;
};

TEST_P(LutOnTheLab, CodesShowAsTheLutMapsThemWhileTheGammaBlockIsOn) {
    measureReferences();
    // Makes sure that halved and plain codes differ clearly in light; otherwise the checks below
    // could pass whichever state the monitor is in. For a gamma of 2.2 the ratio would be about
    // 0.22.
    ASSERT_LT(m_reference.at(127), 0.4 * m_reference.at(254));

    ASSERT_EQ(sendLut(), 0);
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(application->monitor().transferFaults().empty()) << application->monitor().transferFaults().front();
    ASSERT_EQ(Kest_VEDU_GammaEnable(), 0);
    expectShownAsHalved(true);

    ASSERT_EQ(Kest_VEDU_GammaDisable(), 0);
    expectShownAsHalved(false);
    // Nothing is sent again, so the halving can come back only if the monitor kept the LUT while
    // the block was off.
    ASSERT_EQ(Kest_VEDU_GammaEnable(), 0);
    expectShownAsHalved(true);

    // The gamma block is still switched on here, yet the codes must show as sent: turning off the
    // colour engine bypasses the LUT as well.
    ASSERT_EQ(Kest_VEDU_SetDisableColorEngine(), 0);
    expectShownAsHalved(false);
    ASSERT_EQ(Kest_VEDU_SetEnableColorEngine(), 0);
    expectShownAsHalved(true);
}

TEST_P(LutOnTheLab, CorruptedDataFailTheTransferWithTheErrorStatusAndChangeNothing) {
    if (!GetParam().hasDataBlock) GTEST_SKIP() << "the data travel word by word";
    measureReferences();
    application->monitor().faults().corruptBlocks(1);

    EXPECT_EQ(sendLut(), kLutTransferFailed);

    EXPECT_FALSE(application->monitor().transferFaults().empty());
    std::uint32_t status = 0;
    ASSERT_EQ(Kest_VEDU_GetGammaLUT(&status), 0);
    EXPECT_EQ(status, 1u) << "the monitor answers the error status";
    // The block is switched on so that a LUT taken in spite of the error would show; with the
    // block off, the plain codes would prove nothing.
    ASSERT_EQ(Kest_VEDU_GammaEnableAll(), 0);
    expectShownAsHalved(false);
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(EveryScalerFamily, LutOnTheLab, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
