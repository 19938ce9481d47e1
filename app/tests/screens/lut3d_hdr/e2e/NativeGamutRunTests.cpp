// The lab monitor's headers come before Qt's, which defines `emit` as a macro.
#include "lab/monitor/VirtualMonitor.h"

#include <chrono>
#include <string>

#include <QApplication>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "PrimaryChecks.h"
#include "ProgramHarness.h"
#include "TargetTabProgram.h"
#include "engine/values/GamutTable.h"
#include "engine/values/LocalizedText.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "platform/Clock.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/program/ProgramTexts.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestPopUpButton.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// How far the measured primaries may lie from those the run calibrated to.
constexpr double kNativePrimaryTolerance = 0.005;

// The HDR lab's monitor reports no gamut mapping (bit 7 of 0xE9 clear), so its
// runs calibrate the native gamut. Both tabs offer and show that gamut only,
// the run screen names it, and after a 3D LUT run the lab's instrument reads
// the panel's own primaries: the gamut the screens named is the one the run gave.
TEST_F(E2E, TabsOfAMonitorWithoutGamutMappingShowTheNativeGamutTheRunCalibrates) {
    // The texts the user reads (the value tables' too), as the program shows them.
    app::program::installProgramTexts();
    const struct Uninstall {
        ~Uninstall() { app::values::setLocalizedTextLookup({}); }
    } uninstall;
    ASSERT_NO_FATAL_FAILURE(startOn("hdr-pq-1000.json"));
    ASSERT_EQ(program->lab()->description().panelInformation & 0x80, 0) << "the lab reports no gamut mapping";
    const QString native = app::values::findStringForGamutEnum(1);

    auto* hdr = openTab<app::lut3d_hdr::HDRCalibrationViewController>("HDR", eUIStateHDRTab);
    ASSERT_NE(hdr, nullptr);
    auto* hdrGamuts = hdr->view()->findChild<app::widgets::KestPopUpButton*>(QStringLiteral("m_ColorGamutComboBox"));
    ASSERT_NE(hdrGamuts, nullptr);
    EXPECT_EQ(hdrGamuts->title(), native);
    EXPECT_EQ(hdrGamuts->numberOfItems(), 2) << "the separator and Native";
    EXPECT_EQ(hdr->state().target()->colorGamut, 1);

    auto* tab = openTab<app::lut3d_hdr::_3DLUTCalibrationViewController>("3DLUT", eUIState3DLUTTab);
    ASSERT_NE(tab, nullptr);
    auto* gamuts = tab->view()->findChild<app::widgets::KestPopUpButton*>(QStringLiteral("m_ColorGamutComboBox"));
    ASSERT_NE(gamuts, nullptr);
    EXPECT_EQ(gamuts->title(), native);
    EXPECT_EQ(gamuts->numberOfItems(), 2) << "the separator and Native";
    EXPECT_FALSE(gamuts->isEnabled());
    const auto target = tab->state().target();
    EXPECT_EQ(target->colorGamut, 1);
    EXPECT_EQ(target->targetCoords.GreenY2, 0.0);

    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    ASSERT_TRUE(pressCalibrate(tab->tabView()));
    EXPECT_EQ(target->colorGamut, 1);
    const auto shown = [](const char* name) {
        const auto* label = qobject_cast<app::widgets::KestAttributedTextField*>(
            ProgramHarness::findNamed(QString::fromLatin1(name)));
        return label != nullptr ? label->text() : QStringLiteral("(not shown)");
    };
    EXPECT_EQ(shown("m_objLblTargetColorGamutPictureMode"), native);
    EXPECT_EQ(shown("m_objLblTargetRedPictureMode"), native);

    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(180s, &why)) << why;
    const auto measured = screen_test::measureAfterRun(screen_test::labMeasuringPorts(*program->lab()));
    ASSERT_TRUE(measured);
    const lab::PanelDescription& panel = program->lab()->description().panel;
    const ClrSpaceTraiangleCoords nativePrimaries{panel.red.x,   panel.red.y,  panel.green.x,
                                                  panel.green.y, panel.blue.x, panel.blue.y};
    screen_test::expectPrimariesNear(*measured, nativePrimaries, kNativePrimaryTolerance);
    std::printf("after the 3D LUT run: red (%.4f, %.4f), green (%.4f, %.4f), blue (%.4f, %.4f)\n", measured->red.x(),
                measured->red.y(), measured->green.x(), measured->green.y(), measured->blue.x(), measured->blue.y());
}

}  // namespace
