// The lab monitor's headers come before Qt's, which defines `emit` as a macro.
#include "lab/monitor/VirtualMonitor.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "ProgramHarness.h"
#include "ScreenShots.h"
#include "TargetTabProgram.h"
#include "lab/harness/LabApplication.h"
#include "platform/Clock.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "screens/run/RunStepIndicator.h"
#include "screens/run/RunWizardView.h"
#include "screens/validation/ValidationProcessViewController.h"
#include "screens/validation_result/ValidationResultView.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/GainCurveView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestProgressBar.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

constexpr double kChromaticityTolerance = 0.004;

// What the validation run screen showed while it measured, sampled as the run went.
struct MeasuringLook {
    bool measured = false;
    bool compactProgressShown = false;
    bool patchAreaShown = false;
    bool windowFullScreen = false;
    QString compactText;
    QString stagePicture;
    bool shot = false;  // the compact form was screenshot
};

// Samples the validation run screen every 20 ms while it is in its measuring sub-state.
void sampleWhileMeasuring(QTimer& sampler, MeasuringLook& look) {
    QObject::connect(&sampler, &QTimer::timeout, [&look] {
        app::window::MainWindowController* window = ProgramHarness::mainWindow();
        auto* screen = window ? dynamic_cast<app::validation::ValidationProcessViewController*>(window->validationProcess())
                              : nullptr;
        if (screen == nullptr || screen->subState() != 11) return;
        app::run::RunWizardView& frame = screen->frame();
        look.measured = true;
        look.compactProgressShown = look.compactProgressShown || frame.compactProgressBar->isVisible();
        look.patchAreaShown = look.patchAreaShown || frame.patchView->isVisible();
        look.windowFullScreen = look.windowFullScreen || frame.window()->isFullScreen();
        if (!frame.compactInfo->text().isEmpty()) look.compactText = frame.compactInfo->text();
        look.stagePicture = frame.steps->stagePicture();
        if (!look.shot && frame.compactProgressBar->isVisible()) {
            look.shot = screen_test::saveScreenshot(frame.window()->grab().toImage(), "hdr_validation", "measuring");
        }
    });
    sampler.start(20);
}

// The numbers of a "(x, y)" cell.
std::pair<double, double> pairIn(const QString& text) {
    const QStringList parts = QString(text).remove(u'(').remove(u')').split(u',');
    return parts.size() == 2 ? std::pair{parts[0].trimmed().toDouble(), parts[1].trimmed().toDouble()}
                             : std::pair{-1.0, -1.0};
}

// An HDR (PQ) calibration from the HDR tab, then its validation from the
// result screen, on the HDR lab's monitor, which draws its own patches: the
// validation measures in the compact window (not full screen) with its
// progress and the check stage's picture; the result shows all three
// primaries as the lab's instrument reads them afterwards, its EOTF curve
// inside its scale, and each MaxCLL entry's own table when the user picks it.
TEST_F(E2E, HdrValidationShowsItsProgressPrimariesAndEachMaxCllTable) {
    ASSERT_NO_FATAL_FAILURE(startOn("hdr-pq-1000.json"));
    auto* tab = openTab<app::lut3d_hdr::HDRCalibrationViewController>("HDR", eUIStateHDRTab);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(ProgramHarness::waitFor(
        [tab] { return tab->peakBrightness().selectedItem != 0 && !tab->peakBrightness().busyShown; }, 30s));
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    ASSERT_TRUE(pressCalibrate(tab->tabView()));
    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(240s, &why)) << why;

    MeasuringLook look;
    QTimer sampler;
    ASSERT_TRUE(ProgramHarness::validateToResult(240s, &why, [&](QWidget&) { sampleWhileMeasuring(sampler, look); }))
        << why;
    sampler.stop();
    ASSERT_TRUE(look.measured);
    EXPECT_TRUE(look.compactProgressShown) << "the compact progress is shown while the monitor draws its patches";
    EXPECT_FALSE(look.patchAreaShown) << "the patch area gives way to the compact information";
    EXPECT_FALSE(look.windowFullScreen) << "the window leaves full screen";
    EXPECT_TRUE(look.compactText.endsWith(QStringLiteral("100%"))) << look.compactText.toStdString();
    EXPECT_EQ(look.stagePicture, QStringLiteral("CheckStatuc.gif"));

    auto* view = qobject_cast<app::validationresult::ValidationResultView*>(
        ProgramHarness::findNamed(QStringLiteral("ValidationResultViewController")));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ProgramHarness::waitFor([view] { return !view->standardCells.rows[0][1]->text().isEmpty(); }, 10s));
    screen_test::saveScreenshot(view->window()->grab().toImage(), "hdr_validation", "result");

    // Red, green and blue rows against the primaries the lab's instrument reads now.
    const std::optional<screen_test::AfterRunMeasurements> measured =
        screen_test::measureAfterRun(screen_test::labMeasuringPorts(*program->lab()));
    ASSERT_TRUE(measured.has_value());
    const screen_test::Reading* primaries[] = {&measured->red, &measured->green, &measured->blue};
    for (int primary = 0; primary < 3; ++primary) {
        SCOPED_TRACE(primary);
        const auto& row = view->standardCells.rows[3 + primary];
        EXPECT_FALSE(row[0]->text().isEmpty()) << "the target cell";
        const auto [x, y] = pairIn(row[1]->text());
        EXPECT_NEAR(x, primaries[primary]->x(), kChromaticityTolerance) << row[1]->text().toStdString();
        EXPECT_NEAR(y, primaries[primary]->y(), kChromaticityTolerance) << row[1]->text().toStdString();
        EXPECT_FALSE(row[2]->text().isEmpty()) << "the difference cell";
    }

    // The curve stays inside its scale (its top may read a little above it: the instrument's noise).
    const app::widgets::GainCurveView& curve = *view->graphs.gainCurve;
    ASSERT_EQ(curve.monitorValues().size(), 33U);
    const double highest = std::max(*std::max_element(curve.monitorValues().begin(), curve.monitorValues().end()),
                                    *std::max_element(curve.targetValues().begin(), curve.targetValues().end()));
    EXPECT_GE(curve.maxYValue() * 1.01, highest);

    // Another MaxCLL entry, picked as the pop-up reports a pick: its title first, then its action.
    app::widgets::KestPopUpButton& dropDown = *view->maxCllDropDown;
    ASSERT_TRUE(dropDown.isVisible());
    ASSERT_GE(dropDown.numberOfItems(), 6);
    const std::vector<double> first = curve.monitorValues();
    const ValidationResultInfo& record = *UIManager::sharedManager().m_ptrObjValidationResult();
    const int last = dropDown.numberOfItems() - 1;  // 10000 cd/m², signal table 4
    dropDown.selectItemAtIndex(last);
    dropDown.setTitle(dropDown.itemTitleAtIndex(last));
    Q_EMIT dropDown.actionTriggered();
    const std::vector<double> chosen(std::begin(record.HDR_PQ_Signal_Result[last - 1].dMeasuredBrightness),
                                     std::end(record.HDR_PQ_Signal_Result[last - 1].dMeasuredBrightness));
    EXPECT_EQ(curve.monitorValues(), chosen) << "the chart shows the picked entry's table";
    EXPECT_NE(curve.monitorValues(), first);
}

// A white point typed on the HDR tab: the summary's colour temperature, on
// screen, turns from the temperature to the manual point's text, and the
// preview moves to the typed point's temperature.
TEST_F(E2E, HdrTabTypedWhitePointShowsAsManualInTheSummaryAndMovesThePreview) {
    ASSERT_NO_FATAL_FAILURE(startOn("hdr-pq-1000.json"));
    // The gamut HDR calibration preference offers the white point entry on the HDR tab.
    ASSERT_TRUE(app::shell::PreferenceManager::sharedPreferenceManager().reloadChangeAndSave(
        [](app::shell::preferenceSettingInformation& record) { record.bIsGamutHDRCalibrationEnable = true; }));
    auto* tab = openTab<app::lut3d_hdr::HDRCalibrationViewController>("HDR", eUIStateHDRTab);
    ASSERT_NE(tab, nullptr);
    QWidget& view = *tab->view();
    auto* x = view.findChild<app::widgets::KestTextField*>(QStringLiteral("m_objTextFieldWhitePointX"));
    auto* y = view.findChild<app::widgets::KestTextField*>(QStringLiteral("m_objTextFieldWhitePointY"));
    ASSERT_TRUE(x != nullptr && y != nullptr);
    ASSERT_TRUE(x->isVisible()) << "the white point entry is offered";
    auto* summaryTemperature = view.findChild<QLabel*>(QStringLiteral("m_summaryColorTempValue"));
    ASSERT_NE(summaryTemperature, nullptr);
    EXPECT_EQ(summaryTemperature->text(), QStringLiteral("%1 °K").arg(tab->state().target()->colorTemp));
    // The user switches the manual white point on, then types it.
    ASSERT_TRUE(ProgramHarness::click(QStringLiteral("m_objManualWhitePointRadioButton"), 10s));
    ASSERT_TRUE(ProgramHarness::waitFor([x] { return x->isEnabled(); }, 5s)) << "the white point fields take typing";
    const float before = tab->state().previewValues.fCCT;

    // 0.3000, 0.3200: about 7300 K.
    for (const auto& [field, text] : {std::pair{x, QStringLiteral("0.3000")}, std::pair{y, QStringLiteral("0.3200")}}) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    const std::int32_t kelvin = tab->state().target()->colorTemp;
    EXPECT_GT(kelvin, 7100);
    EXPECT_LT(kelvin, 7500);
    EXPECT_FLOAT_EQ(tab->state().previewValues.fCCT, static_cast<float>(kelvin)) << "was " << before;
    const QString manual = app::widgets::localizedString(QStringLiteral("T_GAMUT_TEXT_MANUAL"));
    EXPECT_EQ(tab->state().summary.colorTemp, manual);
    EXPECT_TRUE(ProgramHarness::waitFor([&] { return summaryTemperature->text() == manual; }, 5s))
        << summaryTemperature->text().toStdString();
}

// A 3D LUT run on the HDR lab, whose white at the run's start (about 700
// cd/m² and more) lies above 1.4 x 400 cd/m², the engine's start value of the
// brightness bound: a run that does not measure the brightness range does
// not hold its readings to that value, and reaches its result.
TEST_F(E2E, Tab3DLUTRunOnTheHdrLabReachesItsResult) {
    ASSERT_NO_FATAL_FAILURE(startOn("hdr-pq-1000.json"));
    auto* tab = openTab<app::lut3d_hdr::_3DLUTCalibrationViewController>("3DLUT", eUIState3DLUTTab);
    ASSERT_NE(tab, nullptr);
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    ASSERT_TRUE(pressCalibrate(tab->tabView()));
    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(240s, &why)) << why;
}

}  // namespace
