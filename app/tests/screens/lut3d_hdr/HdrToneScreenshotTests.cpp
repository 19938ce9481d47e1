// The HDR tab's tone area as the window shows it: rendered, saved as a
// screenshot and checked on the render.
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "HdrToneFixtures.h"
#include "screens/hdr_target/HdrKneeEditor.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "widgets/HDRSlider.h"
#include "widgets/ImageStore.h"
#include "widgets/HDRTextField.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;
using namespace screen_test;
using app::models::T_S_MONITOR_MODEL_INFORMATION;
using lut3d_hdr_tests::kneeModel;


// The tab opened on a monitor at `level`, its peak read and settled on the test's clock.
struct ToneScreen {
    // The world and the monitor are declared before the tab and destroyed after it, because the
    // ports given to the tab point back into them.
    lut3d_hdr_tests::FakeWorld world;
    lut3d_hdr_tests::PeakMonitor monitor;
    std::unique_ptr<HDRCalibrationViewController> tab;
    // Null until shoot() is called. The pixel checks read this image and not the live widget, so a
    // change to the view needs another shoot() first.
    QImage render;

    ToneScreen(T_S_MONITOR_MODEL_INFORMATION model, std::uint16_t level, QString pictureModeTitle) {
        world.menuType = kMenuTypeHDR;
        world.model = std::move(model);
        // Must be set before the tab is built: the monitor's ports run their tasks at once, so a
        // read during construction already returns this level.
        monitor.level = level;
        SetupTabPorts ports = world.ports();
        // Gives every picture mode the same title, so the title passed in decides whether the tab
        // sees a PQ picture mode, whichever mode the target holds.
        ports.pictureModeTitle = [pictureModeTitle](std::int32_t) { return pictureModeTitle; };
        tab = std::make_unique<HDRCalibrationViewController>(std::move(ports), monitor.ports());
        // Moves the manual clock two seconds on, so that the timed part of the peak reading
        // finishes without waiting; until then the peak pop-up may not take choices.
        monitor.at(2.0);
    }
    QWidget& view() { return *tab->view(); }
    app::hdrtarget::HdrKneeEditor& knees() { return *tab->kneeEditor(); }
    void shoot(const char* state) {
        render = renderScreen(view(), {SetupTabView::kWidth, SetupTabView::kHeight});
        EXPECT_TRUE(saveScreenshot(render, "HdrTone", state)) << state;
    }
    // Light pixels (text, tracks, frames) of the render inside a child's rectangle;
    // the tab's textured background is dark.
    int drawnPixels(const QString& name) {
        // Clipped to the image, so pixelColor is never asked for a point outside it. If nothing is
        // left, bottom() lies above top() and the count stays 0.
        const QRect area = rectOf(view(), name) & render.rect();
        int light = 0;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=
        // in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) light += render.pixelColor(x, y).lightness() > 100 ? 1 : 0;
        }
        return light;
    }
};

using lut3d_hdr_tests::tr;

TEST(Screens, HdrToneScreenshotPqKneeTablePerLevel) {
    // Level 0 selects the knee table of panel class 500 and level 1 that of class 600. The fields
    // show the table's percentages with one decimal, so 75 reads "75.0".
    const struct {
        const char* state;
        std::uint16_t level;
        const char* popUpTitle;
        int panelPeak;
        const char* fields[5];
    } rows[] = {
        // The preview takes the level target of the entry's panel class (500, 600).
        {"pq-knee-normal", 0, "T_NORMAL", 700, {"100.0", "75.0", "65.0", "55.0", "45.0"}},
        {"pq-knee-high", 1, "T_HIGH", 1000, {"100.0", "85.0", "70.0", "60.0", "50.0"}},
    };
    // Keeps the second knee field of both renders for the comparison after the loop. The second
    // row is used because the first is 100 at both levels, while this one is 75 against 85.
    QImage fieldRenders[2];
    for (int r = 0; r < 2; ++r) {
        const auto& row = rows[r];
        SCOPED_TRACE(row.state);
        ToneScreen screen(kneeModel(), row.level, QStringLiteral("Standard"));
        screen.shoot(row.state);
        QWidget& view = screen.view();
        fieldRenders[r] = screen.render.copy(rectOf(view, QStringLiteral("m_objTextFieldKneePoint_2")));
        auto* peak = qobject_cast<app::widgets::KestPopUpButton*>(namedChild(view, "m_PeakBrightnessComboBox"));
        ASSERT_NE(peak, nullptr);
        EXPECT_EQ(peak->title(), tr(row.popUpTitle));
        EXPECT_TRUE(peak->isEnabled()) << "settled: the pop-up takes choices again";
        EXPECT_TRUE(screen.knees().isVisibleTo(&view));
        // The preview does not use the level's own target: for the normal level, class 500 leads
        // to the target listed as high, 700, not to the normal 550; for the high level, class 600
        // leads to 1000, not 700.
        EXPECT_EQ(screen.knees().panelPeakBrightness(), row.panelPeak);
        EXPECT_EQ(screen.knees().graphImage(), QStringLiteral("preview_graph0_3_max.png"));
        // field() counts from 0, while the widgets' object names count from 1: field(1) is
        // m_objTextFieldKneePoint_2.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(screen.knees().field(i)->text(), QString::fromLatin1(row.fields[i]));
        EXPECT_TRUE(screen.knees().slider(0)->readIsKnobHidden()) << "the Max row's knee is fixed";
        EXPECT_GT(screen.drawnPixels(QStringLiteral("m_objTextFieldKneePoint_2")), 20) << "the knee value is drawn";
        // The system gamma belongs to HLG, so its pop-up stays hidden while PQ is chosen.
        EXPECT_FALSE(namedChild(view, "m_GammaTypeComboBox")->isVisibleTo(&view));
    }
    // Guards against fields that hold the right text but are not repainted: the text checks above
    // would pass, the pixels would be the same.
    EXPECT_NE(fieldRenders[0], fieldRenders[1]) << "the two levels' knee values render differently";
}

TEST(Screens, HdrToneScreenshotHlgWithSystemGamma) {
    ToneScreen screen(kneeModel(), 1, QStringLiteral("Standard"));
    QWidget& view = screen.view();
    // A real click on the radio, so the event handling is tested along with the state change. The
    // screenshot has to follow it, since the render is not live.
    QTest::mouseClick(namedChild(view, "m_HLGRadioButton"), Qt::LeftButton);
    screen.shoot("hlg-1.2");
    auto* gamma = qobject_cast<app::widgets::KestPopUpButton*>(namedChild(view, "m_GammaTypeComboBox"));
    ASSERT_NE(gamma, nullptr);
    EXPECT_TRUE(gamma->isVisibleTo(&view));
    EXPECT_EQ(gamma->title(), QStringLiteral("1.2"));
    EXPECT_GT(screen.drawnPixels(QStringLiteral("m_GammaTypeComboBox")), 20);
    EXPECT_TRUE(namedChild(view, "m_SystemGamma")->isVisibleTo(&view));
    EXPECT_TRUE(lut3d_hdr_tests::radioChosen(view, "m_HLGRadioButton"));
    EXPECT_FALSE(lut3d_hdr_tests::radioChosen(view, "m_PQRadioButton"));
    // The pop-up's title and the target must agree: the 1.2 shown is also the value that is
    // stored.
    EXPECT_FLOAT_EQ(screen.tab->state().target()->fSystemGamma, 1.2F);
}

// The radios show the "Radio_on" and "Radio_off" images, and their titles are
// drawn in (215, 221, 222).
TEST(Screens, HdrToneScreenshotRadiosShowTheirImagesAndTitles) {
    ToneScreen screen(kneeModel(), 1, QStringLiteral("Standard"));
    QWidget& view = screen.view();
    QTest::mouseClick(namedChild(view, "m_HLGRadioButton"), Qt::LeftButton);
    screen.shoot("radios-hlg-chosen");
    // Pixels of a colour in a radio.
    const auto pixelsNear = [&screen](const char* name, QColor colour) {
        const QRect area = rectOf(screen.view(), QString::fromLatin1(name)) & screen.render.rect();
        int near = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) near += isNearColour(screen.render.pixelColor(x, y), colour, 6) ? 1 : 0;
        }
        return near;
    };
    // The chosen image's dot, as the widgets' store draws it.
    const QImage dot = app::widgets::ImageStore::shared().pixmap(QStringLiteral("Radio_on")).toImage();
    // The centre of the "on" image lies inside the dot, so its colour tells a chosen radio from
    // one that is not.
    const QColor dotColour = dot.pixelColor(dot.width() / 2, dot.height() / 2);
    EXPECT_GT(pixelsNear("m_HLGRadioButton", dotColour), 10);
    // Exactly zero: the radio that is not chosen must show no trace of the dot.
    EXPECT_EQ(pixelsNear("m_PQRadioButton", dotColour), 0);
    // The titles right of the 16-point images: drawn, their fullest pixel in the title colour.
    const auto brightestTitlePixel = [&screen](const char* name) {
        // Starts 18 pixels in, two beyond the 16-point image, so that a bright pixel of the image
        // is not taken for text.
        const QRect area = rectOf(screen.view(), QString::fromLatin1(name)).adjusted(18, 0, 0, 0) & screen.render.rect();
        QColor brightest(Qt::black);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = screen.render.pixelColor(x, y);
                if (pixel.lightness() > brightest.lightness()) brightest = pixel;
            }
        }
        return brightest;
    };
    const QColor title(215, 221, 222);
    for (const char* radio : {"m_HLGRadioButton", "m_PQRadioButton"}) {
        SCOPED_TRACE(radio);
        EXPECT_TRUE(isNearColour(brightestTitlePixel(radio), title, 6)) << brightestTitlePixel(radio).name().toStdString();
        QImage titleArea = screen.render.copy(rectOf(view, QString::fromLatin1(radio)).adjusted(18, 0, 0, 0));
        // One pixel of the right colour would satisfy the check above; the count makes sure that a
        // whole title is drawn.
        int drawn = 0;
        for (int y = 0; y < titleArea.height(); ++y) {
            for (int x = 0; x < titleArea.width(); ++x) drawn += titleArea.pixelColor(x, y).lightness() > 100 ? 1 : 0;
        }
        EXPECT_GT(drawn, 10);
    }
}

TEST(Screens, HdrToneScreenshotPqPictureModeDisablesTheRadios) {
    // The reference: a title that names no PQ mode leaves the radios enabled. Its radio area is
    // compared with that of the fixed modes below.
    ToneScreen unfixed(kneeModel(), 1, QStringLiteral("Standard"));
    unfixed.shoot("pq-radios-enabled");
    // Taken once from the reference view and used on both renders, so the comparison also fails if
    // the radios move.
    const QRect radios = rectOf(unfixed.view(), QStringLiteral("m_objViewGammaEOTF"));
    for (const char* title : {"(HDR) BT.2100 PQ", "(HDR) P3-D65 PQ"}) {
        SCOPED_TRACE(title);
        ToneScreen screen(kneeModel(), 1, QString::fromLatin1(title));
        QWidget& view = screen.view();
        // Index 6 is the first letter after "(HDR) ": 'B' for BT.2100 and 'P' for P3-D65, which
        // gives each title its own screenshot name.
        screen.shoot(title[6] == 'B' ? "pq-picture-mode-bt2100" : "pq-picture-mode-p3");
        auto* pq = dynamic_cast<RadioTitle*>(namedChild(view, "m_PQRadioButton"));
        auto* hlg = dynamic_cast<RadioTitle*>(namedChild(view, "m_HLGRadioButton"));
        ASSERT_NE(pq, nullptr);
        ASSERT_NE(hlg, nullptr);
        EXPECT_FALSE(pq->isEnabled());
        EXPECT_FALSE(hlg->isEnabled());
        EXPECT_TRUE(lut3d_hdr_tests::radioChosen(view, "m_PQRadioButton"));
        EXPECT_GT(screen.drawnPixels(QStringLiteral("m_PQRadioButton")), 20);
        // Compares pixel by pixel, so any greying of the disabled radios would fail.
        EXPECT_EQ(screen.render.copy(radios), unfixed.render.copy(radios)) << "disabled radios keep their look";
        // A click on the disabled HLG radio changes nothing.
        QTest::mouseClick(hlg, Qt::LeftButton);
        // 1 is PQ: the option must stay there after the click on HLG.
        EXPECT_EQ(screen.tab->state().target()->iInputHDROption, 1);
        EXPECT_FALSE(namedChild(view, "m_GammaTypeComboBox")->isVisibleTo(&view));
        EXPECT_TRUE(screen.knees().isVisibleTo(&view));
    }
}

TEST(Screens, HdrToneScreenshotModelWithNeitherKneeNorHlg) {
    // Keeps the knee tables and clears just the two support flags, so the collapsed layout must
    // follow from the flags and not from missing data.
    T_S_MONITOR_MODEL_INFORMATION model = kneeModel();
    model.bIsSelectKneePointSupported = false;
    model.bIsHDRHLGCalibrationSupported = false;
    ToneScreen screen(model, 1, QStringLiteral("Standard"));
    QWidget& view = screen.view();
    screen.shoot("neither-knee-nor-hlg");
    // The knee area gives up its whole height; the two layout numbers are checked in the state
    // before the widgets and the pixels are.
    EXPECT_EQ(screen.tab->state().tone.kneeHeight, 0);
    EXPECT_EQ(screen.tab->state().tone.pqTop, 28);
    EXPECT_FALSE(screen.knees().isVisibleTo(&view)) << "the knee area is collapsed";
    // None at all, not merely few: one light pixel left by a hidden row would fail.
    EXPECT_EQ(screen.drawnPixels(QStringLiteral("m_objSliderKneePoint_2")), 0) << "nothing where the knee rows were";
    EXPECT_EQ(screen.drawnPixels(QStringLiteral("m_PQRadioButton")), 0);
    EXPECT_FALSE(namedChild(view, "m_objViewGammaEOTF")->isVisibleTo(&view)) << "no PQ/HLG choice to offer";
    EXPECT_FALSE(namedChild(view, "m_GammaTypeComboBox")->isVisibleTo(&view));
    // Only the peak-brightness choice remains, and it is drawn.
    auto* peak = namedChild(view, "m_PeakBrightnessComboBox");
    EXPECT_TRUE(peak->isVisibleTo(&view));
    EXPECT_GT(screen.drawnPixels(QStringLiteral("m_PeakBrightnessComboBox")), 20);
}

// A knee value being edited: its target curve shows beside the knee rows,
// clear of the summary column and its CIE chart, and the rows keep their
// place (the pointer that showed it stays on its row); each row names its
// clip point in cd/m2 and its knee point in percent.
TEST(Screens, HdrToneScreenshotKneePreviewStaysInTheToneColumn) {
    ToneScreen screen(kneeModel(), 1, QStringLiteral("Standard"));
    QWidget& view = screen.view();
    app::hdrtarget::HdrKneeEditor& knees = screen.knees();
    screen.shoot("pq-knee-no-preview");
    // Measured before the preview appears, to be compared with the same row afterwards.
    const QRect rowBefore = rectOf(view, QStringLiteral("m_objTextFieldKneePoint_2"));
    // Imitates the pointer entering the second row: the hover state is set and the signal sent by
    // hand, so the test does not depend on the real cursor.
    knees.field(1)->hover().setPointerInView(true);
    Q_EMIT knees.field(1)->mouseEnteredTextField(knees.field(1)->identifier());
    // Without a visible preview the overlap checks below would prove nothing, so the test stops
    // here.
    ASSERT_TRUE(knees.isPreviewShown());
    screen.shoot("pq-knee-preview");
    const QRect preview = rectOf(view, QStringLiteral("m_viewGammaCurve"));
    for (const char* neighbour : {"m_CIEChartView", "m_summaryBrightnessValue", "m_summaryRedLabel"}) {
        const QRect other = rectOf(view, QString::fromLatin1(neighbour));
        // An empty rectangle intersects nothing, so a neighbour without a size would pass the next
        // check unnoticed.
        ASSERT_FALSE(other.isEmpty()) << neighbour;
        EXPECT_FALSE(preview.intersects(other)) << "the preview covers " << neighbour;
    }
    for (int i = 0; i < app::hdrtarget::HdrKneeEditor::kRows; ++i) {
        const QRect field = rectOf(view, QStringLiteral("m_objTextFieldKneePoint_%1").arg(i + 1));
        EXPECT_FALSE(field.intersects(rectOf(view, QStringLiteral("m_CIEChartView")))) << "row " << i + 1;
        const app::widgets::HDRTextField& value = *knees.field(i);
        // Measures the text in the field's own font; a value wider than the field would be cut off
        // even though text() is right.
        EXPECT_LE(value.fontMetrics().horizontalAdvance(value.text()), value.width()) << "row " << i + 1 << " is cut";
        const auto* unit = qobject_cast<QLabel*>(namedChild(view, QStringLiteral("m_objLblKneePointUnit_%1").arg(i + 1)));
        ASSERT_NE(unit, nullptr) << "row " << i + 1;
        EXPECT_EQ(unit->text(), QStringLiteral("%"));
        EXPECT_TRUE(unit->isVisibleTo(&view));
    }
    EXPECT_EQ(rectOf(view, QStringLiteral("m_objTextFieldKneePoint_2")), rowBefore) << "the rows moved for the preview";
    // The labels come from the clip points of panel class 600, which are 600, 1000, 2000, 4000 and
    // 10000; indexes 1 and 4 are the second and the last.
    EXPECT_EQ(knees.clipLabel(1)->text(), QString::fromUtf8("1000 cd/m²"));
    EXPECT_EQ(knees.clipLabel(4)->text(), QString::fromUtf8("10000 cd/m²"));
    // The unit is part of the label's text, so reading the clip point back must still give the
    // plain number 1000 for the row under the pointer.
    EXPECT_EQ(knees.readCurrentClipPoint(), 1000) << "the label still reads as its clip point";
}

}  // namespace
