// The 3D LUT and HDR tabs appearing and disappearing with their views, the
// dark look of their controls and their tiled background.
#include <functional>
#include <memory>
#include <string>

#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

#include "HdrToneFixtures.h"
#include "Lut3dViewBench.h"
#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "TabFixtures.h"
#include "screens/hdr_target/HdrKneeEditor.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "screens/setup/SetupImages.h"
#include "widgets/HDRSlider.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/Localiser.h"
#include "widgets/Theme.h"

namespace {

using namespace app::lut3d_hdr;
using namespace screen_test;
using app::models::T_S_MONITOR_MODEL_INFORMATION;
using lut3d_hdr_tests::FakeWorld;
using lut3d_hdr_tests::instrument;

using lut3d_hdr_tests::make3DLUTTab;

// Either tab, with an instrument attached (Calibrate enabled), its view in a
// shown window; the HDR tab's first peak-brightness read done.
struct ShownTab {
    FakeWorld world;
    lut3d_hdr_tests::PeakMonitor monitor;
    QWidget window;
    std::unique_ptr<app::window::ISetupScreenController> tab;

    explicit ShownTab(std::int64_t menuType) {
        world.menuType = menuType;
        world.instruments.push_back(instrument("i1Display Pro"));
        if (menuType == kMenuTypeHDR) {
            tab = std::make_unique<HDRCalibrationViewController>(world.ports(), monitor.ports());
            monitor.at(2.0);
        } else {
            tab = make3DLUTTab(world);
        }
        window.resize(SetupTabView::kWidth, SetupTabView::kHeight);
        tab->view()->setParent(&window);
        window.show();
        tab->view()->show();
    }
    SetupTabView& view() { return *static_cast<SetupTabView*>(tab->view()); }
};

// Disappearing clears the hover and pressed looks of Calibrate and Reset and
// the gamut pull-down's highlight; appearing takes the buttons' hover from
// where the pointer is.
TEST(Screens, Tab3DLUTAndTabHDRAppearingRenewAndClearThePointerLooks) {
    for (const std::int64_t menuType : {kMenuType3DLUT, kMenuTypeHDR}) {
        SCOPED_TRACE(menuType);
        ShownTab shown(menuType);
        SetupTabView& view = shown.view();
        app::widgets::KestCustomButton& calibrate = *view.calibrateButton;
        app::widgets::KestCustomButton& reset = *view.resetButton;
        ASSERT_TRUE(calibrate.isEnabled());
        for (app::widgets::KestCustomButton* button : {&calibrate, &reset}) {
            button->hover().setPointerInView(true);
            button->hover().setPressed(true);
        }
        view.colorGamutPopUp->hover().setPointerInView(true);

        view.hide();
        for (app::widgets::KestCustomButton* button : {&calibrate, &reset}) {
            EXPECT_FALSE(button->hover().isPointerInView());
            EXPECT_FALSE(button->hover().isPressed());
        }
        EXPECT_FALSE(view.colorGamutPopUp->hover().isPointerInView());

        // Shown again with the pointer resting on Calibrate; Reset's look was left over.
        QCursor::setPos(calibrate.mapToGlobal(calibrate.rect().center()));
        reset.hover().setPointerInView(true);
        view.show();
        EXPECT_TRUE(calibrate.hover().isPointerInView());
        EXPECT_FALSE(reset.hover().isPointerInView());
    }
}

// The HDR tab's pending peak-brightness read-back stops when the tab is hidden;
// shown again, the tab hides its curve preview.
TEST(Screens, TabHDRHiddenStopsThePeakBrightnessTimers) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        FakeWorld world;
        world.menuType = kMenuTypeHDR;
        world.model = lut3d_hdr_tests::kneeModel();
        lut3d_hdr_tests::PeakMonitor monitor;
        monitor.level = 1;
        PeakBrightnessPorts peak = monitor.ports();
        int reads = 0;
        peak.readPeak = [&monitor, &reads](std::int32_t) {
            ++reads;
            return monitor.level;
        };
        QWidget window;
        HDRCalibrationViewController tab(world.ports(), std::move(peak));
        tab.view()->setParent(&window);
        window.show();
        tab.view()->show();
        monitor.at(2.0);
        const int opened = reads;
        ASSERT_GT(opened, 0) << "the level read when the tab opened";

        tab.peakBrightness().onPeakBrightnessComboSelection(app::widgets::localizedString(QStringLiteral("T_NORMAL")));
        monitor.at(3.0);
        if (hidden) tab.view()->hide();
        monitor.at(30.0);
        EXPECT_EQ(reads > opened, !hidden) << "the read-back 11 s after the choice";

        const int hides = tab.state().previewHides;
        tab.view()->show();
        EXPECT_EQ(tab.state().previewHides, hidden ? hides + 1 : hides);
    }
}

// The pull-downs, the 3D LUT tab's sliders on layout kind 2 and the HDR
// tab's knee sliders take the dark look; the 3D LUT sliders of other layouts do not.
TEST(Screens, Tab3DLUTAndTabHDRControlsTakeTheDarkLook) {
    const auto dark = [](QWidget* control) { return control != nullptr && control->property("darkAppearance").toBool(); };
    const struct {
        const char* layout;
        T_S_MONITOR_MODEL_INFORMATION model;
        bool darkSliders;
    } rows[] = {
        {"kind 2", lut3d_hdr_tests::kind2Model(), true},
        {"kind 3", lut3d_hdr_tests::fullModel(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        FakeWorld world;
        world.model = row.model;
        auto tab = make3DLUTTab(world);
        QWidget& view = *tab->view();
        EXPECT_TRUE(dark(namedChild(view, QStringLiteral("m_CalibratorListPopUp"))));
        EXPECT_TRUE(dark(namedChild(view, QStringLiteral("m_ColorGamutComboBox"))));
        EXPECT_FALSE(dark(namedChild(view, QStringLiteral("m_PictureModeComboBox"))));
        EXPECT_EQ(dark(namedChild(view, QStringLiteral("m_colorTempSlider"))), row.darkSliders);
        EXPECT_EQ(dark(namedChild(view, QStringLiteral("m_gammaSlider"))), row.darkSliders);
    }

    FakeWorld world;
    world.menuType = kMenuTypeHDR;
    world.model = lut3d_hdr_tests::kneeModel();
    HDRCalibrationViewController hdr(world.ports());
    QWidget& view = *hdr.view();
    EXPECT_TRUE(dark(namedChild(view, QStringLiteral("m_CalibratorListPopUp"))));
    EXPECT_TRUE(dark(namedChild(view, QStringLiteral("m_ColorGamutComboBox"))));
    for (int row = 0; row < app::hdrtarget::HdrKneeEditor::kRows; ++row) {
        EXPECT_TRUE(dark(hdr.kneeEditor()->slider(row))) << row;
    }
    const QPalette sliderColours = hdr.kneeEditor()->slider(0)->palette();
    EXPECT_EQ(sliderColours.color(QPalette::Window), app::widgets::theme().panelBackground);
}

// Where no control covers the tab, its background is the set-up tabs' "body_bg.png" tile.
TEST(Screens, Tab3DLUTAndTabHDRBackgroundIsTheSetUpTile) {
    const QImage tile = app::setup::setupImage(QStringLiteral("body_bg.png")).toImage();
    ASSERT_FALSE(tile.isNull());
    for (const std::int64_t menuType : {kMenuType3DLUT, kMenuTypeHDR}) {
        SCOPED_TRACE(menuType);
        FakeWorld world;
        world.menuType = menuType;
        std::unique_ptr<app::window::ISetupScreenController> tab;
        if (menuType == kMenuTypeHDR) tab = std::make_unique<HDRCalibrationViewController>(world.ports());
        else tab = make3DLUTTab(world);
        QWidget& view = *tab->view();
        const QImage render = renderScreen(view, {SetupTabView::kWidth, SetupTabView::kHeight});
        // A block of two tiles that no child covers.
        const int block = 2 * tile.width();
        QPoint free(-1, -1);
        for (int y = 0; y + block <= render.height() && free.x() < 0; y += tile.height()) {
            for (int x = 0; x + block <= render.width() && free.x() < 0; x += tile.width()) {
                bool covered = false;
                for (int dy = 0; dy < block && !covered; ++dy) {
                    for (int dx = 0; dx < block && !covered; ++dx) covered = view.childAt(x + dx, y + dy) != nullptr;
                }
                if (!covered) free = QPoint(x, y);
            }
        }
        ASSERT_GE(free.x(), 0) << "no uncovered block";
        for (int dy = 0; dy < block; ++dy) {
            for (int dx = 0; dx < block; ++dx) {
                const QPoint at = free + QPoint(dx, dy);
                const QColor expected = tile.pixelColor(at.x() % tile.width(), at.y() % tile.height());
                ASSERT_TRUE(isNearColour(render.pixelColor(at), expected, 2))
                    << at.x() << "," << at.y() << " " << render.pixelColor(at).name().toStdString();
            }
        }
    }
}

}  // namespace

namespace {

using namespace app::lut3d_hdr;
using namespace screen_test;

// The target-curve preview's panel is drawn on the set-up tabs' tile of its own.
TEST(Screens, TabHDRPreviewPanelIsTheSetUpTile) {
    const QImage tile = app::setup::setupImage(QStringLiteral("body_bg.png")).toImage();
    ASSERT_FALSE(tile.isNull());
    lut3d_hdr_tests::FakeWorld world;
    world.menuType = kMenuTypeHDR;
    world.model = lut3d_hdr_tests::kneeModel();
    HDRCalibrationViewController tab(world.ports());
    QWidget* panel = namedChild(*tab.view(), QStringLiteral("m_viewGammaCurve"));
    ASSERT_NE(panel, nullptr);
    const QImage render = panel->grab().toImage();
    // The left margin of the panel, beside the graph it holds.
    int lighterThread = 0;
    for (int y = 0; y < render.height(); ++y) {
        for (int x = 0; x < 6; ++x) {
            const QColor expected = tile.pixelColor(x % tile.width(), y % tile.height());
            ASSERT_TRUE(isNearColour(render.pixelColor(x, y), expected, 2))
                << x << "," << y << " " << render.pixelColor(x, y).name().toStdString();
            if (expected != tile.pixelColor(0, 0)) ++lighterThread;
        }
    }
    EXPECT_GT(lighterThread, 0) << "the margin crosses the tile's thread";
}

}  // namespace
