#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QVariantList>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "ProgramDisplay.h"
#include "ProgramHarness.h"
#include "facade/OrbelEngine.h"
#include "lab/harness/LabApplication.h"
#include "metrova/CalibratorOutputInformation.h"
#include "metrova/CalibratorTypes.h"
#include "platform/qt/testing/BusListener.h"
#include "screens/data/MainViewData.h"
#include "screens/validation_graphs/ValidationGainCurves.h"
#include "screens/validation_graphs/ValidationGrayscale.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/program/Program.h"
#include "shell/window/MainWindowController.h"

namespace {

using namespace std::chrono_literals;
using namespace app::validation;

// The program in this process on the default lab: a calibration, then a
// validation, each started from the main window's run screens.
class E2E : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        // Left alive to the end of the process: the program's singletons outlast the test.
        static int argc = 1;
        static char name[] = "validation_graphs_e2e_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) new QApplication(argc, argv);
        HomeFolderTest::SetUp();
        setVariable("LUMIVANE_LAB", "default");
        display = std::make_unique<screen_test::ProgramDisplay>();
        program = std::make_unique<app::program::Program>();
        program->start();
        listener = std::make_unique<platform::qt::testing::BusListener>();
    }
    void TearDown() override {
        listener.reset();
        program.reset();
        display.reset();
        HomeFolderTest::TearDown();
    }

    // An array the bus carried (av), as a list of its values.
    static QVariantList listOf(const QVariant& value) {
        if (!value.canConvert<QDBusArgument>()) return value.toList();
        QVariantList list;
        const auto argument = value.value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QDBusVariant item;
            argument >> item;
            list.push_back(item.variant());
        }
        argument.endArray();
        return list;
    }

    // The figures the graphs plot, from the validation result the program
    // posted on the session bus: its entries 0 (target brightness), 1 (measured
    // white), 9 (the 21 grey luminances) and 13 (target gamma). Null when none arrived.
    std::unique_ptr<ValidationResultInfo> postedResult() const {
        constexpr qsizetype kGreys = 9;
        constexpr qsizetype kTargetGamma = 13;
        QVariantList payload;
        for (const auto& received : listener->received()) {
            if (received.name == QStringLiteral("AlgoValidationResult")) {
                payload = listOf(received.userInfo.value(QStringLiteral("ValidationResult")));
            }
        }
        if (payload.size() <= kTargetGamma) return nullptr;
        const QVariantList greys = listOf(payload[kGreys]);
        if (greys.size() != static_cast<qsizetype>(kValidationGreySteps)) return nullptr;
        auto result = std::make_unique<ValidationResultInfo>();
        result->fTargetBrightness = payload[0].toInt();
        result->fResultBrightness = payload[1].toFloat();
        result->fTargetGamma = payload[kTargetGamma].toFloat();
        for (std::size_t step = 0; step < kValidationGreySteps; ++step) {
            result->fGray_Y[step] = greys[static_cast<qsizetype>(step)].toFloat();
        }
        return result;
    }

    // Calibrates to `target`, validates, and answers the validation's figures.
    std::unique_ptr<ValidationResultInfo> calibrateThenValidate(const MainViewData& target) {
        using screen_test::ProgramHarness;
        std::string why;
        if (!ProgramHarness::waitForEngine(60s, &why)) {
            ADD_FAILURE() << why;
            return nullptr;
        }
        ProgramHarness::setTarget(target);
        if (!ProgramHarness::calibrateThenValidate(60s, &why)) {
            ADD_FAILURE() << why;
            return nullptr;
        }
        ProgramHarness::waitFor([&] { return listener->count(QStringLiteral("AlgoValidationResult")) > 0; }, 5s);
        return postedResult();
    }

    // The luminance of grey `level` as the lab's instrument reads it now.
    double measuredGrey(int level) const {
        lab::LabApplication* lab = program->labApplication();
        lab->showHostPatch(level, level, level);
        CalibratorOutputInformation reading;
        EXPECT_EQ(lab->measure(&reading), 0);
        return reading.Y;
    }

    std::unique_ptr<screen_test::ProgramDisplay> display;
    std::unique_ptr<app::program::Program> program;
    std::unique_ptr<platform::qt::testing::BusListener> listener;
};

MainViewData labTarget(float gamma, std::int32_t mode) {
    MainViewData target;
    target.brightness = 120;
    target.colorTemp = 6500;
    target.gamma = gamma;
    target.whitePoint = {0.3127, 0.3290};
    target.colorGamut = 1;
    target.calibrationMode = mode;
    target.calibratorInfo = e_CALIBRATOR_I1DISPLAY_PRO;
    return target;
}

// The instrument's noise (0.05 % and 0.002 cd/m2) and the rounding to whole steps.
double tolerance(double value) {
    return 2.0 + 0.01 * value;
}

TEST_F(E2E, ValidationGraphsGammaCurveMeasuredPointsMatchAGreyRampReadAfterwards) {
    ASSERT_NE(program->labApplication(), nullptr);
    const std::unique_ptr<ValidationResultInfo> result = calibrateThenValidate(labTarget(2.2F, 2));
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(toneGainCurveFor(result->fTargetGamma), ToneGainCurve::PowerGamma);
    const GainCurve curve = toneGainCurve(ToneGainCurve::PowerGamma, *result, 0.0);
    ASSERT_EQ(curve.monitorValues.size(), 256U);
    const double white = measuredGrey(255);
    ASSERT_GT(white, 0.0);
    for (std::size_t step = 0; step < kValidationGreySteps; ++step) {
        const int level = validationGreyLevel(step);
        SCOPED_TRACE(level);
        const double expected = 1024.0 * measuredGrey(level) / white;
        EXPECT_NEAR(curve.monitorValues[static_cast<std::size_t>(level)], expected, tolerance(expected));
    }
}

// A DICOM calibration, then its validation, whose input takes the DICOM
// luminance range from the stored calibration (the engine refuses a DICOM
// validation without one): the log curve's measured points are the greys the
// instrument reads afterwards.
TEST_F(E2E, ValidationGraphsDicomCurveMeasuredPointsMatchAGreyRampReadAfterwards) {
    ASSERT_NE(program->labApplication(), nullptr);
    const std::unique_ptr<ValidationResultInfo> result = calibrateThenValidate(labTarget(3.0F, 1));
    ASSERT_NE(result, nullptr);
    const LogCurve curve = dicomGainCurve(*result);
    ASSERT_EQ(curve.monitorValues.size(), 256U);
    for (std::size_t step = 0; step < kValidationGreySteps; ++step) {
        const int level = validationGreyLevel(step);
        SCOPED_TRACE(level);
        const double expected = measuredGrey(level);
        EXPECT_NEAR(curve.monitorValues[static_cast<std::size_t>(level)], expected, 0.005 + 0.01 * expected);
    }
}

}  // namespace
