#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "monitor/MonitorInterface.h"
#include "tone/GammaTableCorrection.h"
#include "tone/GammaTableRepairs.h"
#include "color/ToneCurveTables.h"

namespace {

using namespace tintor;
using Measurement = std::array<double, 256>;
using Lut = std::array<std::uint16_t, 256>;

// A DICOM target that the test controls: 0 at code 0, j/256 in between, 1 at 255.
class GammaTableCorrection : public ::testing::Test {
protected:
    void SetUp() override {
        savedDicom = DICOM_Out_Gamma;
        m_stMonitorInterface = S_MONITOR_INTERFACE{};
        m_stMonitorInterface.nScalerType = kScalerMStar;
        for (int j = 0; j < 255; ++j) DICOM_Out_Gamma[j] = j / 256.0;
        DICOM_Out_Gamma[255] = 1.0;
    }
    void TearDown() override { DICOM_Out_Gamma = savedDicom; }

    static Lut correctTable(const Measurement& measured, std::int32_t maxCode, double gamma) {
        Lut lut{};
        EXPECT_EQ(Kest_VEDU_CorrectGammaTBL(measured.data(), lut.data(), maxCode, 255, gamma), 0);
        return lut;
    }

    ToneCurve savedDicom{};
};

constexpr double kDicom = 3.0;

TEST_F(GammaTableCorrection, WhiteAloneGivesTheStraightLineOrTheTargetShape) {
    Measurement measured{};
    measured[255] = 120.0;
    const Lut table = correctTable(measured, 4095, 2.2);
    Lut curve{};
    ASSERT_EQ(Kest_VEDU_CorrectGammaTBL_Curve(measured.data(), curve.data(), 65535, 255, 2.2), 0);
    for (int k = 0; k < 256; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(table[k], static_cast<int>(4095.0 * k / 255.0 + 0.5));
        // Previous anchor 0: 40 % line, 60 % the target shape k/255 · (k/255)^2.2 · 65535.
        const double line = 0.5 + 65535.0 * k / 255.0;
        const double shape = 65535.0 * std::pow(k / 255.0, 2.2) * (k / 255.0);
        const int expected = k == 255 ? 65535 : static_cast<int>(0.4 * line + 0.6 * shape + 0.5);
        EXPECT_EQ(curve[k], expected);
    }
}

TEST_F(GammaTableCorrection, AnchorsTiesAndFallBacks) {
    // Target T[j] = 4j on a top value of 1024 (exact in binary), white at 1024.
    struct Reading {
        int code;
        double value;
    };
    struct Case {
        const char* name;
        std::array<Reading, 2> readings;
        int anchor;        // where the last reading lands
        int anchorValue;
        int halfwayValue;  // the linear filling at anchor / 2
        bool isMonotonic;
    };
    const Case cases[] = {
        // A reading on a target entry: f = 0, value trunc(1024·100/255 + 0.5).
        {"exact", {{{100, 400.0}, {0, 0.0}}}, 100, 402, 201, true},
        // Midway between 4·60 and 4·61: the lower entry wins, f = +0.5.
        {"tie", {{{100, 242.0}, {0, 0.0}}}, 60, 404, 202, true},
        // Below the entry by a quarter step: f = -0.25.
        {"below", {{{100, 399.0}, {0, 0.0}}}, 100, 401, 201, true},
        // A darker reading at a higher code stays on the earlier anchor (f = -25,
        // value 381) without refilling; the monotonic repair then takes the mean
        // of its neighbours 398 and 385.
        {"fall back", {{{100, 400.0}, {120, 300.0}}}, 100, 391, 201, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Measurement measured{};
        measured[255] = 1024.0;
        for (const auto& reading : c.readings) {
            if (reading.code != 0) measured[reading.code] = reading.value;
        }
        const Lut lut = correctTable(measured, 1024, kDicom);
        EXPECT_EQ(lut[c.anchor], c.anchorValue);
        EXPECT_EQ(lut[c.anchor / 2], c.halfwayValue);
        EXPECT_EQ(lut[0], 0);
        EXPECT_EQ(lut[255], 1024);
        if (!c.isMonotonic) continue;
        for (int k = 1; k < 256; ++k) EXPECT_GE(lut[k], lut[k - 1]) << k;
    }
}

TEST_F(GammaTableCorrection, ReadingsThatCannotServeAreSkippedOrRefused) {
    Measurement plain{};
    plain[255] = 200.0;
    plain[128] = 40.0;
    const Lut expected = correctTable(plain, 1023, 2.2);

    Measurement withNaN = plain;
    withNaN[64] = std::numeric_limits<double>::quiet_NaN();
    withNaN[200] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(correctTable(withNaN, 1023, 2.2), expected) << "a reading that is no number counts as none";

    for (const double white : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(white);
        Measurement noWhite = plain;
        noWhite[255] = white;
        Lut lut{};
        lut[7] = 77;
        EXPECT_EQ(Kest_VEDU_CorrectGammaTBL(noWhite.data(), lut.data(), 1023, 255, 2.2), kGammaCorrectionFailed);
        EXPECT_EQ(Kest_VEDU_CorrectGammaTBL_Curve(noWhite.data(), lut.data(), 65535, 255, 2.2),
                  kGammaCorrectionFailed);
        EXPECT_EQ(lut[7], 77) << "a refused correction leaves the LUT alone";
    }
}

TEST_F(GammaTableCorrection, FlatStretchOfTheTargetNeedsNoDivision) {
    // DICOM target flat at 0 up to code 10 (a dim black), then rising.
    for (int j = 0; j <= 10; ++j) DICOM_Out_Gamma[j] = 0.0;
    Measurement measured{};
    measured[255] = 1024.0;
    measured[5] = 1.0;    // nearest to the flat start (j = 0) from above: the step after it is flat
    measured[30] = 40.0;  // lands on j = 11 (4·11 = 44) from below
    for (const auto member : {&Kest_VEDU_CorrectGammaTBL, &Kest_VEDU_CorrectGammaTBL_Curve}) {
        Lut lut{};
        ASSERT_EQ((*member)(measured.data(), lut.data(), 1024, 255, kDicom), 0);
        EXPECT_EQ(lut[0], 20) << "f = 0 on the flat step: trunc(1024·5/255 + 0.5)";
        EXPECT_EQ(lut[11], static_cast<int>(1024.0 * (30 - 4.0 / 44.0) / 255.0 + 0.5));
        for (int k = 1; k < 256; ++k) EXPECT_LE(lut[k], 1024) << k;
        EXPECT_EQ(lut[255], 1024);
    }
}

TEST_F(GammaTableCorrection, CurveFillingBeyondTheTopIsClampedNotWrapped) {
    // A very dark reading at code 100 anchors on code 1 with a large value; the
    // ratio to the target there is huge, so the curve-shaped filling up to the
    // next anchor overshoots 65535.
    Measurement measured{};
    measured[255] = 1.0;
    measured[100] = std::pow(1.0 / 255.0, 2.2);
    measured[200] = std::pow(200.0 / 255.0, 2.2);
    Lut lut{};
    ASSERT_EQ(Kest_VEDU_CorrectGammaTBL_Curve(measured.data(), lut.data(), 65535, 255, 2.2), 0);
    EXPECT_EQ(lut[1], static_cast<int>(65535.0 * 100 / 255 + 0.5));
    for (int k = 2; k < 200; ++k) {
        ASSERT_GE(lut[k], lut[1]) << "no near-black entry at bright code " << k;
    }
    EXPECT_EQ(lut[150], 65535);
}

TEST(GammaTableRepairs, RangeAndMonotonyRepairs) {
    struct Case {
        const char* name;
        std::array<std::int32_t, 6> head;  // entries 0..5; the rest rise by 100 from 600
        std::int32_t last;                 // entry 255
        std::array<std::int32_t, 6> repairedHead;
        std::int32_t repairedLast;
    };
    const Case cases[] = {
        {"negative first entry", {-5, 100, 200, 300, 400, 500}, 16383, {0, 100, 200, 300, 400, 500}, 16383},
        {"last above the top", {0, 100, 200, 300, 400, 500}, 17000, {0, 100, 200, 300, 400, 500}, 16383},
        // Above the top in the middle: a step of the way to the next entry in range.
        {"middle above the top", {0, 100, 20000, 300, 400, 500}, 16383, {0, 100, 200, 300, 400, 500}, 16383},
        // 70000 wraps to 4464 in 16 bits, which is in range; the repair sees it as it is.
        {"wrapping value", {0, 100, 70000, 300, 400, 500}, 16383, {0, 100, 200, 300, 400, 500}, 16383},
        {"negative in the middle", {0, 100, -20, -30, 400, 500}, 16383, {0, 100, 200, 300, 400, 500}, 16383},
        // A drop: replaced by the mean of the nearest entries before and after that rose.
        {"drop", {0, 100, 200, 150, 400, 500}, 16383, {0, 100, 200, 300, 400, 500}, 16383},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingLut lut{};
        for (int k = 0; k < 6; ++k) lut[k] = c.head[k];
        for (int k = 6; k < 255; ++k) lut[k] = std::min(600 + 10 * (k - 6), 16383);
        lut[255] = c.last;
        repairRange(lut, 16383);
        repairMonotony(lut);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(lut[k], c.repairedHead[k]) << k;
        EXPECT_EQ(lut[255], c.repairedLast);
    }
}

TEST(GammaTableRepairs, AnEntryWithoutARepairSourceIsClampedWhenStored) {
    WorkingLut lut{};
    for (int k = 0; k < 256; ++k) lut[k] = 20000;  // nothing in range after code 1
    lut[0] = 0;
    lut[255] = 1023;
    repairRange(lut, 1023);
    EXPECT_EQ(lut[100], 20000) << "left as it is";
    std::array<std::uint16_t, 256> stored{};
    storeClamped(lut, stored.data(), 1023);
    EXPECT_EQ(stored[100], 1023);
}

}  // namespace
