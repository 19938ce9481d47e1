#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include <QApplication>
#include <QTest>

#include "engine/values/InputNotifications.h"
#include "engine/values/LocalizedText.h"
#include "platform/qt/testing/FakeDelayTimer.h"
#include "screens/hdr_target/HdrKneeEditor.h"
#include "screens/hdr_target/TargetEotfCurve.h"
#include "widgets/HDRPreviewCurveView.h"
#include "widgets/HDRSlider.h"
#include "widgets/HDRTextField.h"
#include "HdrTargetFixture.h"
#include "ScreenShots.h"

namespace {

using app::hdrtarget::HdrKneeEditor;
using app::hdrtarget::TargetCurve;
using namespace std::chrono_literals;

std::vector<double> expectedCurve(int mode, double peak, double clip, float knee, double gamma) {
    TargetCurve curve{};
    EXPECT_EQ(app::hdrtarget::computeTargetEotfCurve(curve, 256, mode, peak, 0.0, clip, knee, gamma), 0);
    return {curve.begin(), curve.end()};
}

void arrow(int code) {
    app::values::postNotificationForArrowKey(code);
}

TEST_F(Screens, HdrKneeLoadsTheRowsWithTheFixedMaxRow) {
    EXPECT_EQ(editor.field(0)->text(), "100.0");
    EXPECT_EQ(editor.field(3)->text(), "50.0");
    EXPECT_TRUE(editor.slider(0)->readIsKnobHidden());
    EXPECT_TRUE(editor.field(2)->isReadOnly());
    EXPECT_EQ(editor.kneeValues(), (std::array<float, 5>{100.0F, 50.0F, 50.0F, 50.0F, 50.0F}));
    EXPECT_EQ(editor.readCurrentClipPoint(), 0);
}

// Holding the right arrow over slider 3 with the preview shown: two auto-repeat
// presses a second, stepping 0.1, 0.2, … up to 1.0.
TEST_F(Screens, HdrKneeArrowStepsAccelerateWhileHeld) {
    enter(editor.slider(2));
    ASSERT_TRUE(editor.isPreviewShown());
    const double expectedSteps[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.0};
    for (const double step : expectedSteps) {
        for (int press = 0; press < 2; ++press) {
            const double before = percent(2);
            arrow(2);
            EXPECT_NEAR(percent(2) - before, step, 1e-9);
            EXPECT_EQ(editor.field(2)->text(), QString::asprintf("%.1f", percent(2)));
        }
        clock->advance(1s);
    }
    arrow(4);
    const double before = percent(2);
    arrow(1);
    EXPECT_NEAR(percent(2) - before, -0.1, 1e-9);
}

// An arrow key moves the slider under the pointer, the Max row's with its
// hidden knob too, and rewrites that row's text; with none there nothing moves.
TEST_F(Screens, HdrKneeArrowStepsMoveTheSliderUnderThePointer) {
    arrow(2);  // no slider under the pointer
    for (int row = 0; row < 5; ++row) EXPECT_EQ(editor.field(row)->text(), row == 0 ? "100.0" : "50.0");
    arrow(4);

    enter(editor.slider(0));  // the Max row, its knob hidden
    arrow(1);
    EXPECT_NEAR(percent(0), 99.9, 1e-9);
    EXPECT_EQ(editor.field(0)->text(), "99.9");
    arrow(3);
    arrow(2);
    arrow(2);
    EXPECT_EQ(percent(0), 100.0) << "the slider keeps to its maximum";
    EXPECT_EQ(editor.field(0)->text(), "100.0");
    arrow(4);
    leave(editor.slider(0));

    // With the preview hidden the step stays 0.1, although the timer runs.
    tab.pq = false;
    tab.hlg = true;
    enter(editor.slider(1));
    ASSERT_FALSE(editor.isPreviewShown());
    for (int second = 0; second < 3; ++second) {
        const double before = percent(1);
        arrow(2);
        EXPECT_NEAR(percent(1) - before, 0.1, 1e-9);
        clock->advance(1s);
    }
    EXPECT_EQ(editor.arrowAcceleration().acceleration(), 1);
}

TEST_F(Screens, HdrPreviewHoveredRowDrivesThePreview) {
    enter(editor.slider(3));  // row 4: clip 4000, knee 50
    ASSERT_TRUE(editor.isPreviewShown());
    EXPECT_EQ(editor.readCurrentClipPoint(), 4000);
    EXPECT_EQ(editor.previewGraph()->maxYValue(), 1000);
    EXPECT_EQ(editor.previewGraph()->targetValues(), expectedCurve(3, 1000, 4000, 50.0F, 1.2));
    leave(editor.slider(3));
    EXPECT_FALSE(editor.isPreviewShown());

    enter(editor.slider(0));  // the Max row previews with clip 0: held at the peak
    EXPECT_EQ(editor.readCurrentClipPoint(), 0);
    EXPECT_EQ(editor.previewGraph()->targetValues(), expectedCurve(3, 1000, 0, 100.0F, 1.2));
    leave(editor.slider(0));

    editor.setKneePointViewHeight(0);  // collapsed knee area: no preview
    enter(editor.slider(3));
    EXPECT_FALSE(editor.isPreviewShown());
}

TEST_F(Screens, HdrPreviewHlgFollowsTheSystemGammaPopUp) {
    tab.pq = false;
    tab.hlg = true;
    tab.mode = 2;
    editor.setPanelPeakBrightness(1500);
    enter(editor.slider(3));
    EXPECT_FALSE(editor.isPreviewShown());  // knee rows preview nothing with HLG

    tab.pointerOnGammaPopUp = true;
    editor.mouseEnteredPopupButton("1.3");
    ASSERT_TRUE(editor.isPreviewShown());
    EXPECT_EQ(editor.previewGraph()->targetValues(), expectedCurve(2, 1500, 0, 0, 1.3F));

    // The automatic entry is known by its localised title.
    app::values::setLocalizedTextLookup([](const char* key) {
        return QString::fromUtf8(key) == "T_AUTO" ? QStringLiteral("Automatisch") : QString::fromUtf8(key);
    });
    editor.mouseEnteredKestMenuItem("Automatisch");
    EXPECT_EQ(editor.previewGraph()->targetValues(), expectedCurve(2, 1500, 0, 0, 100.0));
    app::values::setLocalizedTextLookup({});

    // A click or any hide request keeps the panel while the pointer is on the pop-up.
    app::values::postNotificationForMouseEvent(0);
    editor.hideGraphPreview();
    EXPECT_TRUE(editor.isPreviewShown());
    tab.pointerOnGammaPopUp = false;
    editor.mouseExitedPopupButton();
    EXPECT_FALSE(editor.isPreviewShown());
}

TEST_F(Screens, HdrPreviewModelWithoutTheOptionNeverShowsIt) {
    tab.mode = 0;
    enter(editor.slider(2));
    EXPECT_FALSE(editor.isPreviewShown());
}

TEST_F(Screens, HdrPreviewClickElsewhereHidesItAndEndsEditing) {
    editor.setFieldsEditable(true);
    editor.show();
    QApplication::setActiveWindow(&editor);
    enter(editor.field(1));  // the pointer on row 2's field, which then takes the focus
    editor.field(1)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.field(1)->hasFocus(); }, 1000));
    editor.field(1)->selectAll();
    QTest::keyClicks(editor.field(1), "7");  // row 2 being edited: the preview follows it
    EXPECT_TRUE(editor.isPreviewShown());
    EXPECT_EQ(editor.readCurrentClipPoint(), 1000);
    EXPECT_EQ(percent(1), 7.0);

    app::values::postNotificationForMouseEvent(0);  // inside a knee field: kept
    EXPECT_TRUE(editor.isPreviewShown());
    leave(editor.field(1));  // leaving the field being edited keeps it too
    EXPECT_TRUE(editor.isPreviewShown());
    EXPECT_EQ(editor.readCurrentClipPoint(), 1000);

    app::values::postNotificationForMouseEvent(0);
    EXPECT_FALSE(editor.isPreviewShown());
    EXPECT_FALSE(editor.field(1)->hasFocus());
    EXPECT_EQ(editor.field(1)->text(), "7.0");  // committed and written back
}

// Typed knee values go through the filter into the slider, clamped at the end.
TEST_F(Screens, HdrKneeTypedValuesMoveTheSlider) {
    editor.setFieldsEditable(true);
    editor.field(2)->selectAll();
    QTest::keyClicks(editor.field(2), "75");
    EXPECT_EQ(editor.field(2)->text(), "7.5");
    EXPECT_EQ(percent(2), 7.5);
    QTest::keyClick(editor.field(2), Qt::Key_Return);
    EXPECT_EQ(editor.field(2)->text(), "7.5");
    EXPECT_EQ(editor.kneeValues()[2], 7.5F);

    // Above the range: the slider's maximum, written back at the end; an arrow step stays there.
    paste(knee(2), "250");
    EXPECT_EQ(knee(2).text(), "100.");
    finish(knee(2));
    EXPECT_EQ(knee(2).text(), "100.0");
    enter(editor.slider(2));
    arrow(2);
    arrow(4);
    EXPECT_EQ(percent(2), 100.0);
    EXPECT_EQ(knee(2).text(), "100.0");
}

// The preview as drawn: the dashed curve passes the point of out[173] (the knee,
// 500 cd/m²) within a pixel, and leaves the area above the curve empty.
TEST_F(Screens, HdrPreviewDrawsTheCurveThroughTheKnee) {
    struct Case {
        const char* state;
        bool hlg;
        int index;
    };
    for (const Case& c : {Case{"pq-knee-1000-50-4000", false, 173}, Case{"hlg-1000-gamma-1.2", true, 192}}) {
        SCOPED_TRACE(c.state);
        tab.pq = !c.hlg;
        tab.hlg = c.hlg;
        tab.mode = c.hlg ? 2 : 3;
        tab.pointerOnGammaPopUp = c.hlg;
        if (c.hlg) {
            editor.mouseEnteredPopupButton("1.2");
        } else {
            enter(editor.slider(3));
        }
        ASSERT_TRUE(editor.isPreviewShown());
        auto* graph = editor.previewGraph();
        QImage image(graph->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        graph->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // the curve alone, on black
        screen_test::saveScreenshot(image, "Screens.HdrPreview", c.state);

        const double value = graph->targetValues()[static_cast<std::size_t>(c.index)];
        const QPointF onCurve(c.index * 154.0 / 255.0, 119.0 - value * 119.0 / 1000.0);
        const auto inked = [&](QPointF centre) {
            int count = 0;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const QPoint p(static_cast<int>(centre.x()) + dx, static_cast<int>(centre.y()) + dy);
                    if (image.rect().contains(p) && qGray(image.pixel(p)) > 40) ++count;
                }
            }
            return count;
        };
        EXPECT_GT(inked(onCurve), 0);
        EXPECT_EQ(inked(onCurve - QPointF(0, 30)), 0);
        leave(editor.slider(3));
        tab.pointerOnGammaPopUp = false;
        editor.hideGraphPreview();
    }
}

// A click on a slider ends the text editing; the slider it moves is the master
// value its field follows. The fixed Max row's slider moves no text.
TEST_F(Screens, HdrKneeSliderClickEndsEditingAndLeadsItsField) {
    editor.setFieldsEditable(true);
    editor.resize(700, 200);
    editor.show();
    QApplication::setActiveWindow(&editor);
    editor.field(1)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.field(1)->hasFocus(); }, 1000));
    editor.field(1)->selectAll();
    QTest::keyClicks(editor.field(1), "7");

    enter(editor.slider(3));
    QTest::mouseClick(editor.slider(3), Qt::LeftButton, {}, QPoint(editor.slider(3)->width() / 4, 5));
    EXPECT_FALSE(editor.field(1)->hasFocus());
    EXPECT_EQ(editor.field(1)->text(), "7.0");
    EXPECT_NE(percent(3), 50.0);
    EXPECT_EQ(editor.field(3)->text(), QString::asprintf("%.1f", percent(3)));
    EXPECT_TRUE(editor.isPreviewShown());
    leave(editor.slider(3));

    enter(editor.slider(0));
    QTest::mouseClick(editor.slider(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(editor.field(0)->text(), "100.0");
}

}  // namespace
