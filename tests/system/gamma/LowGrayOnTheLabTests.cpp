#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../LabFixture.h"
#include "frame/RunGlobals.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "monitor/CalibrationControl.h"
#include "monitor/MonitorInterface.h"
#include "monitor/Registers.h"
#include "runs/StageSequence.h"

namespace {

using namespace tintor;

constexpr std::uint16_t kPictureMode = 27;

// The low-grey stage of a calibration run on a lab panel whose dark greys are
// darker than a gamma 2.2 curve; every luminance is read through the virtual
// instrument.
class LowGrayOnTheLab : public LabFixture {
protected:
    void openPanel(int scaler) {
        TearDown();
        wrapper = nullptr;
        openLab("dark-greys-" + std::to_string(scaler) + ".json");
        ASSERT_EQ(Kest_VEDU_GetMonitorScalerModel(), scaler);
        ASSERT_EQ(Kest_VEDU_InitCalibration(), 0);
        ASSERT_EQ(Kest_VEDU_SetOpcodeVal(0x15, kPictureMode), 0);
        m_bFineMeasure = false;
        g_bCheckMaxBrightness = g_bCheckMinBrightness = g_bSteadyBrightness = false;
        sTargets = _SCalibrationTargetInformation{};
        sTargets.uPictureModeCode = kPictureMode;
        sTargets.dTargetGamma = 2.2;
        sTargets.dTargetColorTemp = 6500.0;
        sTargets.dManualWhitepointX = sTargets.dManualWhitepointY = -1.0;
        sTargets.fSystemGamma = 100.0F;
    }

    double luminance(int code) {
        application->showHostPatch(code, code, code);
        const auto reading = application->instrument().measure();
        EXPECT_TRUE(reading.has_value());
        return reading ? reading->Y : 0.0;
    }

    // Measured luminance of grey `code` over what a gamma 2.2 curve asks of the white.
    std::vector<double> ratiosToTarget() {
        const double white = luminance(255);
        std::vector<double> ratios;
        for (int code = 5; code <= 55; code += 5) {
            ratios.push_back(luminance(code) / (std::pow(code / 255.0, 2.2) * white));
        }
        return ratios;
    }

    // One channel of the picture mode's 1D LUT as the lab monitor holds it.
    std::vector<std::uint16_t> lutChannel(std::uint8_t channel, std::size_t entries) {
        std::vector<std::uint16_t> values(entries);
        platform::panelink::TableRequest request;
        request.table = platform::panelink::TableRead::OneDLut;
        request.count = static_cast<std::uint16_t>(entries);
        request.pictureModeValue = kPictureMode;
        request.kind = 3;
        request.channel = channel;
        std::size_t read = 0;
        EXPECT_EQ(application->monitor().readTable(request, values, read), lab::MonitorAnswer::Ok);
        return values;
    }
};

TEST_F(LowGrayOnTheLab, GreysFiveToFiftyAimAsFarAboveTheTargetCurveAsTheyStartedBelowIt) {
    struct Case {
        int scaler;
        std::size_t entries;
        std::size_t entryOf56;
    };
    for (const Case c : {Case{6, 256, 56}, Case{21, 1024, 224}}) {
        SCOPED_TRACE(c.scaler);
        openPanel(c.scaler);
        const auto start = ratiosToTarget();
        for (const double ratio : start) EXPECT_LT(ratio, 0.98) << "the panel starts too dark";
        const std::vector<std::uint16_t> before = lutChannel(1, c.entries);
        sTargets.dTargetBrightness = luminance(255);
        const int readingsBefore = application->instrument().measurementCount();

        StageContext context;
        context.colorSpace.iColorSpace = 1;
        stages::lowGrayStage(context);

        std::printf("scaler %d: low-grey stage took %d readings\n", c.scaler,
                    application->instrument().measurementCount() - readingsBefore);
        // Each level raises its target by its first reading's distance from
        // it, so the greys that started below the curve end above it, within
        // 2 % of as far as they started below; grey 55 is held by the entry of grey 56.
        const auto ratios = ratiosToTarget();
        for (std::size_t k = 0; k + 1 < ratios.size(); ++k) {
            EXPECT_GT(ratios[k], 1.0) << "grey " << 5 * (k + 1);
            EXPECT_LE(ratios[k], 2.0 - start[k] + 0.02) << "grey " << 5 * (k + 1);
        }
        EXPECT_GE(ratios.back(), start.back() - 0.005) << "grey 55";
        for (std::uint8_t channel = 1; channel <= 3; ++channel) {
            const auto after = lutChannel(channel, c.entries);
            EXPECT_TRUE(std::is_sorted(after.begin(), after.end())) << "channel " << channel;
            const auto unchanged = static_cast<std::ptrdiff_t>(c.entryOf56);
            EXPECT_TRUE(std::equal(after.begin() + unchanged, after.end(), before.begin() + unchanged))
                << "entries from grey 56 on stay";
            EXPECT_NE(after, before);
        }
    }
}

}  // namespace
