// The heights and spacings of the 3D LUT and HDR tabs as the laid-out widgets
// have them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "HdrToneFixtures.h"
#include "Lut3dViewBench.h"
#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "TabFixtures.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/HdrToneGeometry.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"

namespace {

using namespace app::lut3d_hdr;
using namespace screen_test;
using app::models::T_S_MONITOR_MODEL_INFORMATION;
using lut3d_hdr_tests::FakeWorld;

// The slider area and the slider view in it: 75 and 55 on layout kind 1, 61 and 39 otherwise.
TEST(Screens, Tab3DLUTViewSliderHeightsFollowTheLayoutKind) {
    const struct {
        const char* layout;
        T_S_MONITOR_MODEL_INFORMATION model;
        int parent;
        int view;
    } rows[] = {
        {"kind 1", lut3d_hdr_tests::plainModel(), 75, 55},
        {"kind 2", lut3d_hdr_tests::kind2Model(), 61, 39},
        {"kind 3", lut3d_hdr_tests::fullModel(), 61, 39},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        FakeWorld world;
        world.model = row.model;
        const auto tab = lut3d_hdr_tests::make3DLUTTab(world);
        QWidget& view = *tab->view();
        const QRect parent = rectOf(view, QStringLiteral("m_BrightnessView"));
        const QRect sliderView = rectOf(view, QStringLiteral("BrightnessSliderViewController"));
        EXPECT_EQ(parent.height(), row.parent);
        EXPECT_EQ(sliderView.height(), row.view);
        EXPECT_TRUE(parent.contains(sliderView)) << "the slider view lies in its area";
    }
}

// The HDR tab opened on a PQ picture mode, its first peak read settled.
struct HdrLayoutScreen {
    FakeWorld world;
    lut3d_hdr_tests::PeakMonitor monitor;
    std::unique_ptr<HDRCalibrationViewController> tab;

    explicit HdrLayoutScreen(T_S_MONITOR_MODEL_INFORMATION model) {
        world.menuType = kMenuTypeHDR;
        world.model = std::move(model);
        SetupTabPorts ports = world.ports();
        ports.pictureModeTitle = [](std::int32_t) { return QStringLiteral("Standard"); };
        tab = std::make_unique<HDRCalibrationViewController>(std::move(ports), monitor.ports());
        monitor.at(2.0);
    }
    QWidget& view() { return *tab->view(); }
    QRect rect(const char* name) { return rectOf(view(), QString::fromLatin1(name)); }
    bool shown(const char* name) { return namedChild(view(), QString::fromLatin1(name))->isVisibleTo(&view()); }
};

// The groups of the tone column per layout of the model's flags: the gamma/EOTF
// group 163 x 96; the peak-brightness group's top spacing 0, 28 or 163; the knee
// group 234 high with its PQ top spacing 169, its clipping-point offsets (-8 or
// 47 across, 0 or -60 down), or collapsed (its rows hidden). The shown groups never overlap and
// stay above the contrast and white-point rows, left of the chart column.
TEST(Screens, TabHDRViewToneGroupsFollowTheLayoutTable) {
    struct Expected {
        bool gammaEotf;
        std::optional<int> peakTop;      // nothing: hidden
        std::optional<int> kneeAcross;   // nothing: collapsed
        int kneeDown;
        bool peakBesideGammaEotf;
    };
    const struct {
        const char* layout;
        bool peak, hlg, knee, chooseHlg;
        Expected expected;
    } rows[] = {
        {"hide everything", false, false, false, false, {false, std::nullopt, std::nullopt, 0, false}},
        {"gamma/EOTF only", false, true, false, false, {true, std::nullopt, std::nullopt, 0, false}},
        {"PQ clip only", false, false, true, false, {false, std::nullopt, -8, 0, false}},
        {"gamma/EOTF and PQ clip", false, true, true, false, {true, std::nullopt, 47, 0, false}},
        {"peak brightness only", true, false, false, false, {false, 0, std::nullopt, 0, false}},
        {"peak brightness and PQ clip", true, false, true, false, {false, 0, -8, -60, false}},
        {"peak brightness and gamma/EOTF", true, true, false, false, {true, 28, std::nullopt, 0, true}},
        {"all three", true, true, true, false, {true, 163, 47, 0, false}},
        {"all three, HLG chosen", true, true, true, true, {true, 28, std::nullopt, 0, true}},
    };
    constexpr int kPqTop = 169;
    constexpr int kKneeHeight = 234;
    const int groupsTop = HdrToneFrame::kTop + HdrToneFrame::kRadioRowHeight;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        T_S_MONITOR_MODEL_INFORMATION model = lut3d_hdr_tests::kneeModel();
        model.bIsPeakBrightnessSupported = row.peak;
        model.bIsHDRHLGCalibrationSupported = row.hlg;
        model.bIsSelectKneePointSupported = row.knee;
        HdrLayoutScreen screen(model);
        if (row.chooseHlg) QTest::mouseClick(namedChild(screen.view(), "m_HLGRadioButton"), Qt::LeftButton);
        const Expected& expected = row.expected;

        const QRect gamma = screen.rect("m_objViewGammaEOTF");
        EXPECT_EQ(screen.shown("m_objViewGammaEOTF"), expected.gammaEotf);
        if (expected.gammaEotf) {
            EXPECT_EQ(gamma.size(), QSize(163, 96));
        }
        // The knee group's offset across is counted from the gamma/EOTF group's right edge.
        const int gammaRightEdge = gamma.x() + gamma.width();

        std::vector<std::pair<const char*, QRect>> shown;
        if (expected.gammaEotf) shown.emplace_back("gamma/EOTF", gamma);
        EXPECT_EQ(screen.shown("m_PeakBrightnessComboBox"), expected.peakTop.has_value());
        EXPECT_EQ(screen.shown("m_PeakBrightness"), expected.peakTop.has_value());
        if (expected.peakTop) {
            const QRect caption = screen.rect("m_PeakBrightness");
            const QRect popUp = screen.rect("m_PeakBrightnessComboBox");
            EXPECT_EQ(caption.top() - groupsTop, *expected.peakTop);
            EXPECT_GT(popUp.top(), caption.bottom()) << "the pop-up under its caption";
            if (expected.gammaEotf) {
                EXPECT_EQ(caption.left() > gamma.right(), expected.peakBesideGammaEotf);
            }
            shown.emplace_back("peak caption", caption);
            shown.emplace_back("peak pop-up", popUp);
        }
        app::hdrtarget::HdrKneeEditor& knee = *screen.tab->kneeEditor();
        EXPECT_EQ(screen.shown("m_objSliderKneePoint_1"), expected.kneeAcross.has_value());
        // Collapsed, the group stays only to hold the preview of the HLG system gamma.
        EXPECT_EQ(knee.isVisibleTo(&screen.view()), expected.kneeAcross.has_value() || row.chooseHlg);
        if (expected.kneeAcross) {
            const QRect area = screen.rect("m_viewKneePoint");
            EXPECT_EQ(area.height(), kKneeHeight);
            EXPECT_EQ(area.top() - groupsTop, kPqTop + expected.kneeDown);
            EXPECT_EQ(area.left() - gammaRightEdge, *expected.kneeAcross);
            shown.emplace_back("knee", area);
        }

        const QRect contrast = screen.rect("m_ContrastRatioCustomView");
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_LT(shown[i].second.right(), 640) << shown[i].first << " reaches the chart column";
            EXPECT_LE(shown[i].second.bottom(), contrast.top()) << shown[i].first << " reaches the contrast row";
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(shown[i].second.intersects(shown[j].second)) << shown[i].first << " overlaps " << shown[j].first;
            }
        }
    }
    HdrLayoutScreen all(lut3d_hdr_tests::kneeModel());
    EXPECT_TRUE(saveScreenshot(renderScreen(all.view(), {SetupTabView::kWidth, SetupTabView::kHeight}), "HdrTab",
                               "tone-groups-all"));
}

// With HLG chosen the knee rows are collapsed, yet the pointer on the system
// gamma's pop-up still shows its target curve, clear of the tone groups.
TEST(Screens, TabHDRViewHlgPreviewShowsWithTheKneeRowsCollapsed) {
    HdrLayoutScreen screen(lut3d_hdr_tests::kneeModel());
    QWidget& view = screen.view();
    screen.tab->view()->resize(SetupTabView::kWidth, SetupTabView::kHeight);
    screen.tab->view()->show();
    QTest::mouseClick(namedChild(view, "m_HLGRadioButton"), Qt::LeftButton);
    ASSERT_FALSE(screen.shown("m_objSliderKneePoint_1"));
    app::hdrtarget::HdrKneeEditor& knee = *screen.tab->kneeEditor();
    ASSERT_FALSE(knee.isPreviewShown());

    // The pointer moving in (a bare enter does not hover).
    QMouseEvent enter(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(namedChild(view, "m_GammaTypeComboBox"), &enter);
    ASSERT_TRUE(knee.isPreviewShown());
    EXPECT_TRUE(screen.shown("m_viewGammaCurve"));
    const QRect preview = screen.rect("m_viewGammaCurve");
    for (const char* group : {"m_objViewGammaEOTF", "m_PeakBrightness", "m_PeakBrightnessComboBox"}) {
        EXPECT_FALSE(preview.intersects(screen.rect(group))) << group;
    }
    EXPECT_LT(preview.right(), 640);
    saveScreenshot(renderScreen(view, {SetupTabView::kWidth, SetupTabView::kHeight}), "HdrTab", "hlg-preview");
}

// The white-point row sits 38 under the top of the contrast row when that row
// is shown and 12 when it is hidden, and never under the contrast controls.
TEST(Screens, TabHDRViewWhitePointRowUnderTheContrastRow) {
    for (const bool contrast : {true, false}) {
        SCOPED_TRACE(contrast ? "contrast shown" : "contrast hidden");
        T_S_MONITOR_MODEL_INFORMATION model = lut3d_hdr_tests::kneeModel();
        model.bIsEnablebContrastRatioSelectionHDRTab = contrast;
        HdrLayoutScreen screen(model);
        EXPECT_EQ(screen.shown("m_ContrastRatioCustomView"), contrast);
        ASSERT_TRUE(screen.shown("m_objViewWhitePointXYBase"));
        const QRect whitePoint = screen.rect("m_objViewWhitePointXYBase");
        const QRect contrastRow = screen.rect("m_ContrastRatioCustomView");
        EXPECT_EQ(whitePoint.top() - contrastRow.top(), contrast ? 38 : 12);
        EXPECT_GT(whitePoint.top(), screen.rect("m_viewKneePoint").bottom());
        if (contrast) {
            for (const char* control : {"m_ContrastRatioComboBox", "m_objContrastRatioWhiteTextField"}) {
                EXPECT_LT(screen.rect(control).bottom(), whitePoint.top()) << control;
            }
        }
        EXPECT_LT(whitePoint.bottom(), screen.rect("m_CalibratorListPopUp").top());
    }
}

}  // namespace
