/*
 * The tests build the 3D LUT and HDR setup tabs on a FakeWorld, drive them through their
 * controllers, state objects or mouse events, and check the result on child widgets looked up by
 * object name. The world holds the model, the instruments and the preferences a tab reads, so a
 * test changes the world and then posts a notification or moves the clock to make the tab look
 * again. HdrViewBench adds a manual timer and a simulated monitor level, which lets the delayed
 * peak-brightness steps be checked at exact seconds. Menu type and model are set before a
 * controller is built, because it takes its ports in its constructor. Many tests also save a
 * screenshot of the state they reached.
 */
#include <algorithm>

#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "HdrToneFixtures.h"
#include "Lut3dViewBench.h"
#include "TabFixtures.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/TargetReadouts.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "engine/values/GamutTable.h"
#include "engine/values/InputNotifications.h"
#include "widgets/HDRSlider.h"
#include "screens/hdr_target/HdrKneeEditor.h"
#include "widgets/HDRTextField.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/Localiser.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"
#include "widgets/Theme.h"

namespace {

using namespace app::lut3d_hdr;
using lut3d_hdr_tests::FakeWorld;
using lut3d_hdr_tests::instrument;
using namespace screen_test;

// The colour expected where the preview image is sampled. The comparisons allow a difference of 8,
// so small rendering differences do not fail them.
const QColor kPreviewColour(200, 120, 40);


QString textOf(QWidget& screen, const char* name) {
    auto* label = qobject_cast<QLabel*>(namedChild(screen, QString::fromLatin1(name)));
    return label != nullptr ? label->text() : QStringLiteral("<none>");
}

using lut3d_hdr_tests::make3DLUTTab;

// Each row is one model with or without an instrument, and its state name labels both the
// screenshot and the failure messages. The last two rows share fullModel, so they differ only in
// the attached instrument.
TEST(Screens, Tab3DLUTViewShowsItsState) {
    const struct {
        const char* state;
        app::models::T_S_MONITOR_MODEL_INFORMATION model;
        bool instrumentAttached;
        const char* gamma;  // layout kind 2 starts its gamma slider at 2.6
    } rows[] = {
        {"kind1", lut3d_hdr_tests::plainModel(), true, "2.20"},
        {"kind2", lut3d_hdr_tests::kind2Model(), true, "2.60"},
        {"other", lut3d_hdr_tests::fullModel(), true, "2.20"},
        {"no-instrument", lut3d_hdr_tests::fullModel(), false, "2.20"},
    };
    for (const auto& row : rows) {
        // A new world for each row keeps instruments and preferences of the previous row out of
        // this one.
        FakeWorld world;
        world.model = row.model;
        // The instrument is listed before the tab is built, so the tab finds it while opening and
        // no notification has to be posted.
        if (row.instrumentAttached) world.instruments.push_back(instrument("i1Display Pro"));
        auto tab = make3DLUTTab(world);
        QWidget& view = *tab->view();
        const QImage render = renderScreen(view, {SetupTabView::kWidth, SetupTabView::kHeight});
        saveScreenshot(render, "Lut3dTab", row.state);

        auto* popUp = qobject_cast<app::widgets::KestPopUpButton*>(namedChild(view, "m_CalibratorListPopUp"));
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->isEnabled(), row.instrumentAttached) << row.state;
        // Without an instrument the title must be empty as well as the pop-up disabled; a leftover
        // name would suggest a device that is not there.
        EXPECT_EQ(popUp->title(), row.instrumentAttached ? QStringLiteral("i1Display Pro") : QString()) << row.state;
        auto* calibrate = qobject_cast<app::widgets::KestCustomButton*>(namedChild(view, "m_ObjCalibrationButton"));
        ASSERT_NE(calibrate, nullptr);
        EXPECT_EQ(calibrate->mbIsEnabled(), row.instrumentAttached) << row.state;
        EXPECT_EQ(textOf(view, "m_summaryColorTempValue"), QStringLiteral("6500 \u00B0K")) << row.state;
        EXPECT_EQ(textOf(view, "m_summaryGammaValue"), QString::fromLatin1(row.gamma)) << row.state;
        EXPECT_EQ(textOf(view, "m_summaryRedValue"), QStringLiteral("(0.6400, 0.3300)")) << row.state;
        EXPECT_TRUE(isNearColour(colourAt(render, view, "m_previewImage"), kPreviewColour, 8)) << row.state;
        // On this tab the white-point box is hidden outright when the model does not enable it,
        // and the surrounding target box shrinks with it: 148 high with the box, 122 without, a
        // difference of 26.
        EXPECT_EQ(namedChild(view, "m_objViewWhitePointXYBase")->isVisibleTo(&view), row.model.bIsEnableWhitepointTextBox3DLUTTab);
        EXPECT_EQ(rectOf(view, "m_constraintAllTargetHeight").height(),
                  row.model.bIsEnableWhitepointTextBox3DLUTTab ? 148 : 122);
    }
}

TEST(Screens, Tab3DLUTViewModeButtons) {
    FakeWorld world;
    auto tab = make3DLUTTab(world);
    QWidget& view = *tab->view();
    EXPECT_TRUE(lut3d_hdr_tests::radioChosen(view, "m_FastModeRadioButton"));
    // The handler is called directly instead of clicking the radio button. Both buttons are then
    // checked, since choosing one must also clear the other, and the choice must have reached the
    // stored preference.
    tab->onAccurateModeSelected();
    EXPECT_TRUE(lut3d_hdr_tests::radioChosen(view, "m_AccurateModeRadioButton"));
    EXPECT_FALSE(lut3d_hdr_tests::radioChosen(view, "m_FastModeRadioButton"));
    EXPECT_EQ(world.defaults[k3DLUTModePreference], kAccurateMode);
    // A plugged instrument reaches the pop-up through the facade's notification.
    world.instruments.push_back(instrument("K-10"));
    // Changing the world's list alone tells the tab nothing; this post is what makes it read the
    // instruments again.
    world.center.post(kCalibratorListUpdated);
    auto* popUp = qobject_cast<app::widgets::KestPopUpButton*>(namedChild(view, "m_CalibratorListPopUp"));
    EXPECT_EQ(popUp->title(), QStringLiteral("K-10"));
    // The separator at index 0 counts as an item, so one instrument gives 2 and an empty list
    // gives 1.
    EXPECT_EQ(popUp->numberOfItems(), 2);
}

TEST(Screens, TabHDRViewShowsItsState) {
    const struct {
        const char* state;
        app::models::T_S_MONITOR_MODEL_INFORMATION model;
    } rows[] = {{"base", lut3d_hdr_tests::fullModel()}, {"plain", lut3d_hdr_tests::plainModel()}};
    for (const auto& row : rows) {
        FakeWorld world;
        // The menu type is set before ports() is called and the controller is built, as the tab
        // reads its state from them while opening.
        world.menuType = kMenuTypeHDR;
        world.model = row.model;
        HDRCalibrationViewController tab(world.ports());
        QWidget& view = *tab.view();
        const QImage render = renderScreen(view, {SetupTabView::kWidth, SetupTabView::kHeight});
        saveScreenshot(render, "HdrTab", row.state);
        EXPECT_EQ(textOf(view, "m_summaryBrightnessValue"), maxBrightnessSummary()) << row.state;
        EXPECT_TRUE(lut3d_hdr_tests::radioChosen(view, "m_PQRadioButton")) << row.state;
        EXPECT_EQ(namedChild(view, "m_HLGRadioButton")->isVisibleTo(&view), row.model.bIsHDRHLGCalibrationSupported);
        // Here the white-point box is checked by its height, 24 or 0, while the 3D LUT test checks
        // its visibility. A change to one tab's layout therefore does not carry over to the
        // other's expectation.
        EXPECT_EQ(rectOf(view, "m_objViewWhitePointXYBase").height(),
                  row.model.bIsEnableWhitepointTextBoxHDRTab ? 24 : 0) << row.state;
        EXPECT_TRUE(isNearColour(colourAt(render, view, "m_previewImage"), kPreviewColour, 8)) << row.state;
        // No instrument was added to this world, so the pop-up has nothing to choose from.
        EXPECT_FALSE(tab.tabView().calibratorPopUp->isEnabled());
        auto* peak = qobject_cast<app::widgets::KestPopUpButton*>(namedChild(view, "m_PeakBrightnessComboBox"));
        ASSERT_NE(peak, nullptr);
        EXPECT_EQ(peak->isVisibleTo(&view), row.model.bIsPeakBrightnessSupported) << row.state;
        // The count is checked for both models, so the menu is filled even where the pop-up itself
        // is hidden.
        EXPECT_EQ(peak->numberOfItems(), 3) << row.state;  // the separator, normal and high
    }
}

// The monitor reports its level while the tab opens; the knee editor then
// shows that level's knee table, and the tone choices switch its groups.
struct HdrViewBench {
    FakeWorld world;
    std::shared_ptr<lut3d_hdr_tests::ManualTimer> timer = std::make_shared<lut3d_hdr_tests::ManualTimer>();
    // The level code the simulated monitor reports: 0 is normal and 1 is high. Starting at 1 means
    // the opening read finds high.
    std::uint16_t monitorLevel = 1;
    // Level codes in the order they were written. An empty list proves that the tab only read the
    // monitor.
    std::vector<std::uint16_t> writes;
    // Declared last so that it is destroyed first: the ports inside the controller refer to the
    // world, the level and the writes above, which must outlive it.
    std::unique_ptr<HDRCalibrationViewController> tab;

    // The title is returned for whatever picture mode is asked about, so it alone decides whether
    // the tab sees a fixed transfer function. The lambdas capture this, so a bench must stay where
    // it was built and not be moved.
    explicit HdrViewBench(QString pictureModeTitle) {
        world.menuType = kMenuTypeHDR;
        world.model = lut3d_hdr_tests::kneeModel();
        SetupTabPorts ports = world.ports();
        ports.pictureModeTitle = [pictureModeTitle](std::int32_t) { return pictureModeTitle; };
        PeakBrightnessPorts peak;
        peak.timer = timer;
        // Worker and main-thread tasks run at once on the calling thread. When at() returns, the
        // steps that fell due have finished, and the tests can check them without an event loop.
        peak.runOnWorker = [](std::function<void()> task) { task(); };
        peak.postToMain = [](std::function<void()> task) { task(); };
        peak.readPeak = [this](std::int32_t) { return monitorLevel; };
        // A written code becomes the level that the next read returns, as on a monitor that
        // accepts each write.
        peak.writePeak = [this](std::int32_t, std::uint16_t code) {
            writes.push_back(code);
            monitorLevel = code;
            return true;
        };
        tab = std::make_unique<HDRCalibrationViewController>(std::move(ports), std::move(peak));
    }
    // The argument is a point on the timer's clock, not a step: at(2.0) followed by at(12.9) moves
    // on by 10.9 s. Calls in one test therefore use rising values.
    void at(double seconds) {
        timer->advanceTo(std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(seconds)));
    }
    QWidget& view() { return *tab->view(); }
};

TEST(Screens, TabHDRViewKneeTableAndToneChoices) {
    HdrViewBench bench(QStringLiteral("Standard"));
    QWidget& view = bench.view();
    app::hdrtarget::HdrKneeEditor* editor = bench.tab->kneeEditor();
    ASSERT_NE(editor, nullptr);
    // The level is read 2 s after the tab opens; the knee values below depend on that read.
    bench.at(2.0);
    // The monitor's level already fits the standard levels, so opening the tab must not write one.
    EXPECT_TRUE(bench.writes.empty());
    EXPECT_EQ(editor->kneePointViewHeight(), 234);
    EXPECT_TRUE(editor->isVisibleTo(&view));
    EXPECT_EQ(editor->field(0)->text(), QStringLiteral("100.0"));
    EXPECT_EQ(editor->field(1)->text(), QStringLiteral("85.0"));
    EXPECT_EQ(editor->field(4)->text(), QStringLiteral("50.0"));
    EXPECT_EQ(editor->panelPeakBrightness(), 1000);
    EXPECT_FALSE(namedChild(view, "m_GammaTypeComboBox")->isVisibleTo(&view));
    saveScreenshot(renderScreen(view, {SetupTabView::kWidth, SetupTabView::kHeight}), "HdrTab", "pq-knee-high");

    // A click on the HLG radio shows the system gamma at 1.2.
    QTest::mouseClick(namedChild(view, "m_HLGRadioButton"), Qt::LeftButton);
    auto* gamma = qobject_cast<app::widgets::KestPopUpButton*>(namedChild(view, "m_GammaTypeComboBox"));
    ASSERT_NE(gamma, nullptr);
    EXPECT_TRUE(gamma->isVisibleTo(&view));
    EXPECT_EQ(gamma->title(), QStringLiteral("1.2"));
    EXPECT_EQ(gamma->numberOfItems(), 8);  // the separator, Auto and 1.0 to 1.5
    EXPECT_TRUE(lut3d_hdr_tests::radioChosen(view, "m_HLGRadioButton"));
    EXPECT_FLOAT_EQ(bench.tab->state().target()->fSystemGamma, 1.2F);
    saveScreenshot(renderScreen(view, {SetupTabView::kWidth, SetupTabView::kHeight}), "HdrTab", "hlg-1.2");
    QTest::mouseClick(namedChild(view, "m_PQRadioButton"), Qt::LeftButton);
    EXPECT_FALSE(gamma->isVisibleTo(&view));
    // Option 1 is PQ and option 2 is HLG, so the second click must change the target as well as
    // hide the gamma pop-up.
    EXPECT_EQ(bench.tab->state().target()->iInputHDROption, 1);
}

// The 11 s step after a level choice hides the curve preview, and the
// target-brightness preference is read again after every read of the level.
TEST(Screens, TabHDRViewPeakReadBackHidesThePreviewAndRereadsThePreference) {
    HdrViewBench bench(QStringLiteral("Standard"));
    QWidget& view = bench.view();
    app::hdrtarget::HdrKneeEditor* editor = bench.tab->kneeEditor();
    ASSERT_NE(editor, nullptr);
    // The opening read has to be over first, so that the later steps come from the choice alone.
    // The choice is made at 2 s, which puts the hiding step at 13 s and the read at 15 s.
    bench.at(2.0);
    EXPECT_FALSE(namedChild(view, "m_BrightnessTextField")->isVisibleTo(&view));

    // The pointer moving in (a bare enter does not hover).
    QMouseEvent enter(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->slider(2), &enter);
    ASSERT_TRUE(editor->isPreviewShown());
    // Chosen without the pop-up's own hiding: only the 11 s step hides it.
    bench.tab->peakBrightness().onPeakBrightnessComboSelection(app::widgets::localizedString(QStringLiteral("T_NORMAL")));
    // Just short of 2 + 11 = 13 s the preview must still be there, which shows that the timed step
    // hides it and not the choice itself.
    bench.at(12.9);
    EXPECT_TRUE(editor->isPreviewShown());
    bench.at(13.0);
    EXPECT_FALSE(editor->isPreviewShown());

    // The preference is switched on only after the 13 s step, so the field can appear only if the
    // read at 15 s looks the preference up again.
    bench.world.showTargetBrightness = true;
    bench.at(15.0);  // the level read 2 s after the 11 s step
    EXPECT_TRUE(namedChild(view, "m_BrightnessTextField")->isVisibleTo(&view));
}

TEST(Screens, TabHDRViewPictureModeFixesTheTransferFunction) {
    // The clock is never moved in this test: the picture mode's title must settle the transfer
    // function while the tab is being built.
    HdrViewBench bench(QStringLiteral("BT.2100 HLG"));
    QWidget& view = bench.view();
    EXPECT_EQ(bench.tab->state().target()->iInputHDROption, 2);
    EXPECT_FALSE(namedChild(view, "m_PQRadioButton")->isEnabled());
    // Qt does not pass mouse clicks to a disabled widget, so the target must stay at option 2 and
    // the HLG button must stay chosen.
    QTest::mouseClick(namedChild(view, "m_PQRadioButton"), Qt::LeftButton);
    EXPECT_EQ(bench.tab->state().target()->iInputHDROption, 2);
    EXPECT_TRUE(lut3d_hdr_tests::radioChosen(view, "m_HLGRadioButton"));
}

TEST(Screens, TabGamutViewManualAndRecentProfiles) {
    FakeWorld world;
    world.model.stGamutInfo.listSupportedProfiles = {app::models::T_E_GAMUT_TYPE(3), app::models::T_E_GAMUT_TYPE(4)};
    auto lut3d = make3DLUTTab(world);
    QWidget& view = *lut3d->view();
    const auto fields = {"m_RedXValue", "m_RedYValue", "m_GreenXValue", "m_GreenYValue", "m_BlueXValue", "m_BlueYValue"};
    Lut3dTabState& state = lut3d->state();
    // The titles list leaves out the separator, which holds index 0 of the pop-up, so the
    // selection index is the position in the list plus one. The first title is thus selected with
    // 1, as sRGB is below.
    state.onColorGamutSelection(static_cast<int>(state.colorGamutPopUp.titles.indexOf(app::values::findStringForGamutEnum(4))) + 1);
    EXPECT_EQ(state.target()->colorGamut, 4);
    // Gamut 4 lets the user type the primaries, so all six coordinate fields open; a fixed gamut
    // such as sRGB must lock them again.
    for (const char* name : fields) EXPECT_TRUE(namedChild(view, name)->isEnabled()) << name;
    saveScreenshot(renderScreen(view, {SetupTabView::kWidth, SetupTabView::kHeight}), "Lut3dTab", "manual-gamut");
    state.onColorGamutSelection(1);  // sRGB
    for (const char* name : fields) EXPECT_FALSE(namedChild(view, name)->isEnabled()) << name;

    FakeWorld hdrWorld;
    hdrWorld.menuType = kMenuTypeHDR;
    SetupTabPorts ports = hdrWorld.ports();
    // The port is replaced before the ports are moved into the controller, so the profiles are
    // there when the gamut menu is built.
    ports.latestProfiles = [] {
        return std::vector<std::pair<std::string, std::string>>{{"Studio", "a.icc"}, {"Office", "b.icc"}, {"Print", "c.icc"}};
    };
    HDRCalibrationViewController hdr(std::move(ports));
    auto* gamuts = qobject_cast<app::widgets::KestPopUpButton*>(namedChild(*hdr.view(), "m_ColorGamutComboBox"));
    ASSERT_NE(gamuts, nullptr);
    QStringList shown;
    // Starts at 1 to skip the separator. The comparison covers the whole remaining list, so an
    // extra or misplaced entry fails too.
    for (int i = 1; i < gamuts->numberOfItems(); ++i) shown.append(gamuts->itemTitleAtIndex(i));
    EXPECT_EQ(shown, QStringList({"Studio", "Office", "Print", app::widgets::localizedString(QStringLiteral("T_GAMUT_TEXT_LOAD_PROFILE"))}));
    saveScreenshot(renderScreen(*hdr.view(), {SetupTabView::kWidth, SetupTabView::kHeight}), "HdrTab", "recent-profiles");

    // The menu open: the three recent profiles one under the other, newest first, each row showing its text.
    hdr.view()->resize(SetupTabView::kWidth, SetupTabView::kHeight);
    hdr.view()->show();
    QMenu* menu = gamuts->menu();
    menu->popup(gamuts->mapToGlobal(QPoint(0, gamuts->height())));
    const QImage open = menu->grab().toImage();
    saveScreenshot(open, "HdrTab", "gamut-menu-open");
    const QList<QAction*> rows = menu->actions();
    // Each row's top must lie below the one before it. Starting at -1 lets a first row at 0 pass.
    int above = -1;
    for (const char* title : {"Studio", "Office", "Print"}) {
        const auto row = std::find_if(rows.begin(), rows.end(), [title](QAction* action) { return action->text() == title; });
        ASSERT_NE(row, rows.end()) << title;
        const QRect area = menu->actionGeometry(*row);
        EXPECT_GT(area.top(), above) << title;
        above = area.top();
        int textPixels = 0;
        // One pixel inside the row's corner is taken as its background. Pixels that differ from it
        // by more than 60 count as text, and more than 10 are required, so a row that has a title
        // but is painted blank fails.
        const QColor background = open.pixelColor(area.left() + 1, area.top() + 1);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!isNearColour(open.pixelColor(x, y), background, 60)) ++textPixels;
            }
        }
        EXPECT_GT(textPixels, 10) << title << " shows no text";
    }
    menu->hide();
}

// The tab leaves the arrow keys to its knee editor: one press over a knee slider is one step.
TEST(Screens, TabHDRViewArrowKeyStepsTheKneeOnce) {
    HdrViewBench bench(QStringLiteral("Standard"));
    // The knee table is filled by the read at 2 s; before that the starting value of 70.0 would
    // not be there to step from.
    bench.at(2.0);
    app::hdrtarget::HdrKneeEditor* editor = bench.tab->kneeEditor();
    ASSERT_EQ(editor->field(2)->text(), QStringLiteral("70.0"));
    // The pointer moving in (a bare enter does not hover).
    QMouseEvent enter(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->slider(2), &enter);
    // One step is 0.1, so a press handled once gives 70.1. If the tab acted on the key as well as
    // the editor, the value would move further.
    app::values::postNotificationForArrowKey(2);
    EXPECT_EQ(editor->field(2)->text(), QStringLiteral("70.1"));
    app::values::postNotificationForArrowKey(4);
}

}  // namespace

namespace {

// When the last instrument goes, the pop-up shows none and is disabled, an open
// menu of it closes and Calibrate is disabled; the facade keeps its selection.
TEST(Screens, Tab3DLUTAndTabHDRPopUpShowsNoInstrumentWhenTheLastGoes) {
    for (const std::int64_t menuType : {kMenuType3DLUT, kMenuTypeHDR}) {
        SCOPED_TRACE(menuType);
        FakeWorld world;
        world.menuType = menuType;
        world.instruments.push_back(instrument("i1Display Pro"));
        // Held through the common interface so that the same steps run on both tabs.
        std::unique_ptr<app::window::ISetupScreenController> tab;
        if (menuType == kMenuTypeHDR) tab = std::make_unique<HDRCalibrationViewController>(world.ports());
        else tab = make3DLUTTab(world);
        QWidget window;
        window.resize(SetupTabView::kWidth, SetupTabView::kHeight);
        tab->view()->setParent(&window);
        window.show();
        // Qt hides a widget when its parent changes, so the view is shown again; otherwise the
        // pop-up and its menu would not be on screen.
        tab->view()->show();
        QWidget& view = *tab->view();
        auto* popUp = qobject_cast<app::widgets::KestPopUpButton*>(namedChild(view, "m_CalibratorListPopUp"));
        auto* calibrate = qobject_cast<app::widgets::KestCustomButton*>(namedChild(view, "m_ObjCalibrationButton"));
        ASSERT_NE(popUp, nullptr);
        ASSERT_NE(calibrate, nullptr);
        ASSERT_EQ(popUp->title(), QStringLiteral("i1Display Pro"));
        QMenu* menu = popUp->menu();
        // popup() returns at once, unlike exec(), so the instrument can be removed while the menu
        // is still open.
        menu->popup(popUp->mapToGlobal(QPoint(0, popUp->height())));
        ASSERT_TRUE(menu->isVisible());

        world.instruments.pop_back();
        world.center.post(kCalibratorListUpdated);
        EXPECT_FALSE(menu->isVisible()) << "the open menu closes";
        EXPECT_EQ(popUp->title(), QString());
        EXPECT_EQ(popUp->numberOfItems(), 1) << "only the separator";
        EXPECT_FALSE(popUp->isEnabled());
        EXPECT_FALSE(calibrate->mbIsEnabled());
        // The kept selection is what lets the same instrument come back as the shown one when it
        // is plugged in again below.
        EXPECT_EQ(world.selected, "i1Display Pro");

        // Plugged in again, it is listed and shown.
        world.instruments.push_back(instrument("i1Display Pro"));
        world.center.post(kCalibratorListUpdated);
        EXPECT_EQ(popUp->title(), QStringLiteral("i1Display Pro"));
        EXPECT_TRUE(popUp->isEnabled());
        EXPECT_TRUE(calibrate->mbIsEnabled());
    }
}

// The luminance field shows the localised "Max" for a level whose target is
// 1000 cd/m², when the level is chosen and when it is read back, and the number otherwise.
TEST(Screens, TabHDRViewLuminanceFieldShowsMaxFor1000) {
    HdrViewBench bench(QStringLiteral("Standard"));
    // Set after the tab is built but before the clock reaches 2 s, when the level is read and its
    // target luminance looked up: 600 for normal, 1000 for high.
    bench.world.model.stPeakBrightnessInfo.dTargetPeakBrightness = {{app::models::PEAK_BRIGHTNESS_NORMAL, 600},
                                                                   {app::models::PEAK_BRIGHTNESS_HIGH, 1000}};
    bench.world.showTargetBrightness = true;
    QWidget& view = bench.view();
    auto* field = qobject_cast<app::widgets::KestTextField*>(namedChild(view, "m_BrightnessTextField"));
    auto* peak = qobject_cast<app::widgets::KestPopUpButton*>(namedChild(view, "m_PeakBrightnessComboBox"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(peak, nullptr);
    const QString max = app::widgets::localizedString(QStringLiteral("Max"));
    // Selects the item and then emits the pop-up's signal by hand, so the tab's handler runs as it
    // would after a user's pick.
    const auto choose = [peak](const char* key) {
        peak->selectItemWithTitle(app::widgets::localizedString(QString::fromLatin1(key)));
        Q_EMIT peak->actionTriggered();
    };

    bench.at(2.0);  // the monitor reports high when the tab opens
    EXPECT_EQ(bench.tab->state().target()->brightness, 1000);
    EXPECT_EQ(field->text(), max);
    EXPECT_TRUE(field->isVisibleTo(&view));

    choose("T_NORMAL");
    // Checked before the clock moves, so the number must come from the choice itself and not from
    // the read-back.
    EXPECT_EQ(field->text(), QStringLiteral("600")) << "shown with the choice";
    // The choice was made at 2 s, so its read-back falls at 2 + 11 + 2 = 15 s and is over by 20 s.
    // The field must not change when the monitor confirms the level.
    bench.at(20.0);
    EXPECT_EQ(bench.writes.back(), 0);
    EXPECT_EQ(field->text(), QStringLiteral("600")) << "and after the read-back";

    choose("T_HIGH");
    EXPECT_EQ(field->text(), max);
    // High was chosen at 20 s and is read back at 33 s, so 40 s lies past it.
    bench.at(40.0);
    EXPECT_EQ(bench.tab->state().target()->brightness, 1000);
    EXPECT_EQ(field->text(), max);
    saveScreenshot(renderScreen(view, {SetupTabView::kWidth, SetupTabView::kHeight}), "HdrTab", "luminance-max");
}

}  // namespace
