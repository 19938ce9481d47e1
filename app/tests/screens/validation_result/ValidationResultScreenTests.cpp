/*
 * Drives the whole result screen through its controller and reads the outcome from its widgets and
 * from the counters of ScreenBench. The tests follow the life of a screen: the layout held back by
 * the pause, the tab and strips chosen from the record, the MaxCLL choice, and the ways of
 * leaving. Records have to be prepared before makeSetUp(), which runs the pause and lays the
 * screen out. The preferred languages are global to the process, so the test that changes them
 * also resets them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QTest>

#include "ValidationResultScreenKit.h"
#include "widgets/Localiser.h"
#include "widgets/UIHelper.h"

using namespace validation_result_test;
using app::widgets::localizedString;

TEST(Screens, ValidationResultLaysOutAfterThePause) {
    ScreenBench bench;
    auto screen = bench.make();
    EXPECT_TRUE(screen->readDisplayState());
    EXPECT_EQ(bench.animationsRemoved, 1);
    EXPECT_FALSE(screen->isSetUp());
    EXPECT_TRUE(screen->reportName().isEmpty());
    // The constructor posts exactly one delayed task, and the layout, the report name and the
    // shown call all wait for it.
    ASSERT_EQ(bench.paused.size(), 1U);
    screen->view()->show();
    EXPECT_EQ(bench.shown, 0) << "the automated duties must see the laid-out screen";
    bench.runPause();
    EXPECT_TRUE(screen->isSetUp());
    EXPECT_EQ(screen->reportName(), bench.reportName);
    EXPECT_EQ(bench.shown, 1);
    screen->view()->hide();
    screen->view()->show();
    // Showing the view again must not repeat the shown call, which is made once per screen.
    EXPECT_EQ(bench.shown, 1);
}

TEST(Screens, ValidationResultTabAndStripsFollowTheRecord) {
    struct Case {
        const char* name;
        float gamma;
        std::int32_t mode;
        std::int32_t option;
        int tab;
        int menuItems;  // with the separator
        bool strip;
    };
    const Case cases[] = {
        {"DICOM", 3.0F, 1, 0, 0, 0, false},   {"power", 2.2F, 2, 0, 1, 0, false},
        {"PQ both", 2.2F, 4, 1, 1, 11, true}, {"PQ signal", 2.2F, 4, 3, 1, 6, true},
        {"HLG", 2.2F, 4, 2, 1, 0, true},      {"HDR none", 2.2F, 4, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenBench bench;
        // hdr() writes mode 4 and gamma 2.2, so it has to come before the two assignments that
        // apply the case's own values.
        if (c.mode == 4) bench.hdr(c.option, 600, 650.0F);
        bench.last->calibrationMode = c.mode;
        bench.result->fTargetGamma = c.gamma;
        auto screen = bench.makeSetUp();
        ValidationResultView& view = viewOf(*screen);
        EXPECT_EQ(view.tabs->currentIndex(), c.tab);
        // The view is never shown here, so isVisible() would be false for all its children;
        // isVisibleTo() tells whether they would appear with it.
        EXPECT_EQ(view.maxCllDropDown->isVisibleTo(&view), c.menuItems > 0);
        EXPECT_EQ(view.maxCllLabel->isVisibleTo(&view), c.menuItems > 0);
        EXPECT_EQ(view.hdrGammaEotfView->isVisibleTo(&view), c.strip);
        EXPECT_EQ(view.separatorBottom(), c.strip ? 28 : 0);
        if (c.menuItems > 0) {
            // The separator takes item 0, so option 1 has 1 + 10 items and option 3 has 1 + 5.
            EXPECT_EQ(view.maxCllDropDown->numberOfItems(), c.menuItems);
            EXPECT_TRUE(view.maxCllDropDown->itemAtIndex(0)->isSeparator());
            EXPECT_EQ(view.maxCllDropDown->title(), "600");
            // Item numbers run one ahead of MaxCLL positions because of the separator: the first
            // title, made from the 600 target, is item 1.
            EXPECT_EQ(view.maxCllDropDown->indexOfSelectedItem(), 1);
        }
    }
}

TEST(Screens, ValidationResultMaxCllChoiceDrawsItsTable) {
    ScreenBench bench;
    bench.hdr(1, 600, 650.0F);
    auto screen = bench.makeSetUp();
    ValidationResultView& view = viewOf(*screen);
    // The peak of 650 is above the 600 target and rounds up to 700, for the curve and the
    // background alike.
    EXPECT_EQ(screen->backgroundImageName(), "result_graph0_3_700.png") << "the background has the curve's scale";
    EXPECT_EQ(screen->graphTopLuminance(), 700);
    ASSERT_TRUE(screen->shownPqTable());
    EXPECT_FALSE(screen->shownPqTable()->clipping);

    const QString clip = localizedString("T_CLIPPING_POINT");
    screen->handleMaxCLLDropDownSelection(QStringLiteral("2000(%1)").arg(clip));
    ASSERT_TRUE(screen->shownPqTable());
    EXPECT_TRUE(screen->shownPqTable()->clipping);
    // The title stands at position 7, past the five signal entries, so it draws clipping table 7 -
    // 5 = 2.
    EXPECT_EQ(screen->shownPqTable()->index, 2);
    EXPECT_EQ(view.maxCllDropDown->title(), QStringLiteral("2000(%1)").arg(clip));

    // The pop-up's action: the entry already shown changes nothing; another is drawn.
    screen->handleMaxCLLDropDownSelection("4000");
    // "4000" without the clipping text is position 3, a signal table, so the choice also leaves
    // the clipping set.
    EXPECT_EQ(screen->shownPqTable()->index, 3);
    // The pop-up names the picked entry in its title before it acts, as a pick from its menu does.
    view.maxCllDropDown->selectItemAtIndex(4);  // "4000", the entry shown
    view.maxCllDropDown->setTitle("4000");
    screen->onMaxCLLDropDownSelected();
    EXPECT_EQ(screen->shownPqTable()->index, 3) << "the shown title picked again";
    view.maxCllDropDown->selectItemAtIndex(5);  // "10000"
    view.maxCllDropDown->setTitle("10000");
    // The new title already stands in the control at this point, so a comparison with the
    // control's own title would take every pick for the entry already shown.
    screen->onMaxCLLDropDownSelected();
    EXPECT_EQ(screen->shownPqTable()->index, 4);
    // A title nobody holds reads as position 0.
    screen->handleMaxCLLDropDownSelection("no such title");
    // The table shown before was 4, so this proves a real return to the first signal table and not
    // a choice left alone.
    EXPECT_FALSE(screen->shownPqTable()->clipping);
    EXPECT_EQ(screen->shownPqTable()->index, 0);
}

TEST(Screens, ValidationResultMaxCllForAThousandTarget) {
    const QString clip = localizedString("T_CLIPPING_POINT");
    struct Case {
        std::int32_t option;
        float peak;
        QString background;
        QString pick;  // a title picked after the set-up, with the table it draws
        bool clipping;
    };
    // With option 1 the sixth and seventh titles read alike: the first (clipping table 0) is drawn.
    for (const Case& c : {Case{1, 950.0F, "result_graph0_3_1000.png", QStringLiteral("1000(%1)").arg(clip), true},
                          Case{3, 650.0F, "result_graph0_3_700.png", QStringLiteral("1000"), false}}) {
        SCOPED_TRACE(c.option);
        ScreenBench bench;
        // A 1000 target does not raise the scale, so the peak alone decides: 950 gives 1000 and
        // 650 gives 700.
        bench.hdr(c.option, 1000, c.peak);
        auto screen = bench.makeSetUp();
        EXPECT_EQ(screen->backgroundImageName(), c.background);
        EXPECT_EQ(viewOf(*screen).maxCllDropDown->title(), localizedString("Max"));
        screen->handleMaxCLLDropDownSelection(c.pick);
        ASSERT_TRUE(screen->shownPqTable());
        EXPECT_EQ(screen->shownPqTable()->clipping, c.clipping);
        // With option 1 the picked title is found at position 5, which is clipping table 0; with
        // option 3 "1000" is position 1, signal table 1.
        EXPECT_EQ(screen->shownPqTable()->index, c.clipping ? 0 : 1);
    }
}

TEST(Screens, ValidationResultWithoutLastCalibrationShowsTheMeasurement) {
    ScreenBench bench;
    auto screen = bench.makeSetUp(false);
    ValidationResultView& view = viewOf(*screen);
    // Gamma comes from the validation record, so the standard tab is chosen even without a
    // calibration.
    EXPECT_EQ(view.tabs->currentIndex(), 1);
    // Column 0 holds the target, which is only known from the last calibration, and stays blank;
    // column 1 is the measured white.
    EXPECT_EQ(view.standardCells.rows[0][0]->text(), QString());
    EXPECT_EQ(view.standardCells.rows[0][1]->text(), "160.0 cd/m²");
}

TEST(Screens, ValidationResultBackToMainClearsTheFlagAndCloses) {
    ScreenBench bench;
    auto screen = bench.makeSetUp();
    screen->gotoMainAction();
    EXPECT_EQ(bench.pictureModeFlagCleared, 1);
    EXPECT_EQ(bench.closed, 1);
    screen.reset();
    // Destroying the screen clears the flag once more, so a screen that goes away without the
    // button clears it too.
    EXPECT_EQ(bench.pictureModeFlagCleared, 2);
}

TEST(Screens, ValidationResultBackButtonMayDestroyTheScreen) {
    ScreenBench bench;
    auto screen = bench.makeSetUp();
    // The screen is destroyed from inside its own close call, while the button's click is still
    // being handled. Nothing on that path may touch the screen after the port returns.
    bench.onClose = [&screen] { screen.reset(); };
    screen->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen->view()));
    QWidget* button = viewOf(*screen).gotoMainButton;
    QTest::mouseMove(button, button->rect().center());
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    // Lets whatever the click queued run before the counters are read.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.closed, 1);
    EXPECT_EQ(screen, nullptr);
    // One clearing comes from the button's action and one from the destruction of the screen.
    EXPECT_EQ(bench.pictureModeFlagCleared, 2);
}

TEST(Screens, ValidationResultTrackingReachesBothButtons) {
    ScreenBench bench;
    auto screen = bench.makeSetUp();
    screen->enableTracking(false);
    EXPECT_FALSE(viewOf(*screen).saveReportButton->hoverTracking());
    EXPECT_FALSE(viewOf(*screen).gotoMainButton->hoverTracking());
    screen->enableTracking(true);
    EXPECT_TRUE(viewOf(*screen).saveReportButton->hoverTracking());
}

TEST(Screens, ValidationResultRussianShrinksTheColourTemperatureCaption) {
    struct Case {
        QStringList languages;
        double size;
    };
    // Only the first language counts: Russian in second place after English leaves the caption at
    // 13.
    for (const Case& c : {Case{{"ru-RU"}, 10.0}, Case{{"en-US", "ru-RU"}, 13.0}, Case{{"de-DE"}, 13.0}}) {
        app::widgets::UIHelper::setPreferredLanguages(c.languages);
        ScreenBench bench;
        auto screen = bench.makeSetUp();
        const QFont font = viewOf(*screen).colorTemperatureCaption->font();
        // QFont reports a point size of -1 when the size was set in pixels, so the pixel size is
        // read in that case.
        EXPECT_DOUBLE_EQ(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize(), c.size)
            << c.languages.join(',').toStdString();
    }
    // Removes the override, or later tests in this process would run with German preferred.
    app::widgets::UIHelper::setPreferredLanguages(std::nullopt);
}

// The colour bars and the report's patch pages show the patch set the run
// measured, whatever the preference says by then: the ISO 12646 set over a
// basic run would show 96 patches never measured as bars of no difference.
// Only a run whose set the hub did not record follows the preference.
TEST(Screens, ValidationResultColourBarsAndReportFollowTheRunsPatchSet) {
    const struct {
        const char* name;
        std::optional<std::int32_t> measured;
        std::int32_t preference;
        std::size_t bars;
        std::int32_t reported;
    } cases[] = {
        {"basic run, ISO 12646 preferred since", 1, 2, 24, 1},
        {"ISO 12646 run, basic preferred since", 2, 1, 120, 2},
        {"basic run, basic preferred", 1, 1, 24, 1},
        {"no recorded set, ISO 12646 preferred", std::nullopt, 2, 120, 2},
        {"no recorded set, basic preferred", std::nullopt, 0, 24, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenBench bench;
        bench.validationType = c.measured;
        bench.validationTypePreference = c.preference;
        // Starts empty for each case, so a save that never reaches the port fails the comparison
        // at the end.
        std::optional<std::int32_t> reported;
        // Set before makeSetUp(), which copies the port. It writes no file and only keeps the
        // patch set the screen passes on.
        bench.save = [&reported](const ValidationResultInfo&, const QString&, std::optional<std::int32_t> type) {
            reported = type;
            return app::report::ReportWriteResult{};
        };
        auto screen = bench.makeSetUp();
        // Both tabs' bar graphs are checked, although gamma 2.2 shows only the standard one, so
        // the hidden DICOM graph must follow the same set.
        EXPECT_EQ(viewOf(*screen).graphs.deltaBarGraph->colorKeys().size(), c.bars);
        EXPECT_EQ(viewOf(*screen).graphs.dicomDeltaBarGraph->colorKeys().size(), c.bars);
        screen->saveReportAction();
        // Without a recorded set the preference is passed on as it stands: 0 arrives as 0, though
        // it draws the same 24 bars as 1.
        EXPECT_EQ(reported, std::optional<std::int32_t>(c.reported));
    }
}
