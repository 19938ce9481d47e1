/*
 * Checks which slider a monitor model gets in normal and DICOM mode, and what brightness each
 * slider position reports. A test first calls getBrightnessSliderForMonitorName, which picks and
 * configures a variant and hands its range to a port, and then fetches the slider itself with
 * readSliderForMonitorName. A moved slider posts a value and a text on the notification centre
 * under the controller's tab, where SliderBench collects them. Position and reported brightness
 * are two scales: they agree in the middle of a range but can differ at its ends, so the tables
 * state both. Setting a value through updateSliderValue is the silent path, expected to post
 * nothing.
 */
#include "screens/setup/BrightnessSliderViewController.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QStackedWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "models/BrightnessSliderRows.h"
#include "models/ModelIdentification.h"
#include "widgets/KestSlider.h"

namespace {

using app::setup::BrightnessSliderPorts;
using app::setup::BrightnessSliderVariant;
using app::setup::BrightnessSliderViewController;
using app::widgets::KestSlider;

// What one move reported: the number and the text shown for it. They differ at the top of the
// normal ranges, where 1000 goes with "Max".
struct Post {
    std::int32_t value;
    std::string text;
};

// One tab's slider on a notification centre of the test's own, with the
// range it hands to the hub and every post it makes.
class SliderBench {
public:
    // Wires the controller to callbacks that write into this object's own members. The lambdas
    // capture this, so a bench has to stay where it was built. The body can already use m_host
    // because the initializer list fills every member first.
    explicit SliderBench(std::string tab = "CalibrationViewController", std::string edidName = {})
        : m_host(std::make_unique<QWidget>()) {
        BrightnessSliderPorts ports;
        ports.center = &center;
        ports.tab = tab;
        ports.updateBrightnessRange = [this](const BrightnessRangeInfo& given) { range = given; };
        // The name is captured by value because the controller may ask for it after the
        // constructor's parameter is gone.
        ports.edidModelName = [edidName] { return edidName; };
        controller = std::make_unique<BrightnessSliderViewController>(std::move(ports), m_host.get());
        // Listens under the same tab name the controller was given; a post under another tab would
        // not land in posts.
        app::setup::observeBrightnessValueUpdated(center, tab, [this](std::int32_t value, const std::string& text) {
            posts.push_back({value, text});
        });
    }

    // Moves the shown slider as the user would, and answers what it posted.
    std::optional<Post> moveTo(KestSlider* slider, int position) {
        // Drops earlier posts, so the answer belongs to this move alone. A move that posts
        // nothing, such as one to the position already held, gives nullopt; if there are several
        // posts the last one counts.
        posts.clear();
        slider->setValue(position);
        if (posts.empty()) return std::nullopt;
        return posts.back();
    }

    // Declared before the controller, which holds a pointer to it, and therefore destroyed after
    // it.
    platform::NotificationCenter center;
    std::unique_ptr<BrightnessSliderViewController> controller;
    std::optional<BrightnessRangeInfo> range;
    std::vector<Post> posts;

private:
    // Parent widget for the controller's view. It is never shown, which is why visibility is
    // checked relative to the view.
    std::unique_ptr<QWidget> m_host;
};

// A model of each row of the model table (rows 1 to 10), and one in none.
constexpr const char* kRowModel[] = {nullptr,   "27LVX01", "21LVM08", "32LVM11", "24LVM03", "27LVM10",
                                     "27LVM12", "27LVM07", "32LVP03", "27LVP01", "24LVQ14"};
// A model name outside the table, so that the choice of slider falls to the EDID name.
constexpr const char* kUnlisted = "No Such Model";

TEST(Screens, SliderHoldsEveryVariantInOneStack) {
    SliderBench bench;
    QWidget* view = bench.controller->view();
    ASSERT_NE(qobject_cast<QStackedWidget*>(view), nullptr);
    EXPECT_EQ(qobject_cast<QStackedWidget*>(view)->count(), 16);
    // A set, so two shapes sharing a container name would leave fewer than 16 entries and fail the
    // last check.
    std::set<QString> names;
    for (const auto& shape : app::setup::brightnessSliderShapes()) {
        QWidget* container = view->findChild<QWidget*>(QString::fromLatin1(shape.containerName));
        ASSERT_NE(container, nullptr) << shape.containerName;
        EXPECT_NE(container->findChild<KestSlider*>(QString::fromLatin1(shape.sliderName)), nullptr) << shape.sliderName;
        names.insert(QString::fromLatin1(shape.containerName));
    }
    EXPECT_EQ(names.size(), 16U);
}

// Each variant through a model that uses it: range, tick marks, first value,
// the range handed to the hub, and what the ends of its range report.
TEST(Screens, SliderVariantTable) {
    struct Case {
        const char* model;
        bool isDICOM;
        const char* edidName;
        const char* container;
        int minimum, maximum, ticks, value;
        Post atMinimum, atMaximum;
    };
    // The 17 cases reach all 16 containers, since Range140To420 serves both modes. Ticks are
    // evenly spaced and include both ends: 80 to 210 in steps of 10 gives 130 / 10 + 1 = 14. In
    // normal mode the top reports 1000 and "Max", in DICOM mode its own number. The bottom may
    // report something other than its position: 130 reports 80 in Range130To280, and 150 reports
    // 180 in Range150To1000.
    const Case cases[] = {
        {kRowModel[4], false, "", "m_defaultBrightnessSlider", 80, 210, 14, 180, {80, "80"}, {1000, "Max"}},
        {kUnlisted, false, "27LVM04", "Range100To210", 100, 210, 12, 180, {100, "100"}, {1000, "Max"}},
        {kRowModel[1], false, "", "Range40To220", 40, 220, 10, 100, {40, "40"}, {1000, "Max"}},
        {kRowModel[2], false, "", "Range130To280", 130, 280, 16, 180, {80, "80"}, {1000, "Max"}},
        {kRowModel[3], false, "", "Range120To620", 120, 620, 26, 500, {120, "120"}, {1000, "Max"}},
        {kRowModel[5], false, "", "Range130To310", 130, 310, 19, 180, {80, "80"}, {1000, "Max"}},
        {kRowModel[6], false, "", "Range150To1000", 150, 1000, 18, 600, {180, "180"}, {1000, "Max"}},
        {kRowModel[7], false, "", "Range280To620", 280, 620, 18, 500, {250, "250"}, {1000, "Max"}},
        {kRowModel[8], false, "", "Range140To420", 140, 420, 15, 180, {140, "140"}, {1000, "Max"}},
        {kRowModel[10], false, "", "Range280To520", 280, 520, 13, 400, {250, "250"}, {1000, "Max"}},
        {kRowModel[4], true, "", "m_DICOMDefaultSlider", 150, 200, 6, 180, {150, "150"}, {200, "200"}},
        {kRowModel[2], true, "", "DICOMRange120To270", 120, 270, 16, 180, {120, "120"}, {270, "270"}},
        {kRowModel[3], true, "", "DICOMRange100To500", 100, 500, 9, 500, {120, "120"}, {500, "500"}},
        {kRowModel[5], true, "", "DICOMRange120To300", 120, 300, 19, 180, {120, "120"}, {300, "300"}},
        {kRowModel[6], true, "", "DICOMRange200To850", 200, 850, 14, 600, {200, "200"}, {850, "850"}},
        {kRowModel[7], true, "", "DICOMRange250To500", 250, 500, 6, 500, {250, "250"}, {500, "500"}},
        {kRowModel[8], true, "", "Range140To420", 140, 420, 15, 180, {140, "140"}, {420, "420"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.container) + (c.isDICOM ? " DICOM" : " normal"));
        // A new bench for each case, so that the range and the posts can only come from this
        // configuration.
        SliderBench bench("tab", c.edidName);
        QWidget* container = bench.controller->getBrightnessSliderForMonitorName(c.model, c.isDICOM);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->objectName().toStdString(), c.container);
        // isVisibleTo asks whether the container would show if the view did; isVisible would be
        // false here, as the host is never shown.
        EXPECT_TRUE(container->isVisibleTo(bench.controller->view()));
        KestSlider* slider = container->findChild<KestSlider*>();
        // The read takes no DICOM flag, so it has to follow the variant chosen by the call above:
        // row 4 gives a different slider in each mode.
        ASSERT_EQ(slider, bench.controller->readSliderForMonitorName(c.model));
        EXPECT_EQ(slider->minimum(), c.minimum);
        EXPECT_EQ(slider->maximum(), c.maximum);
        EXPECT_EQ(slider->numberOfTickMarks(), c.ticks);
        EXPECT_EQ(slider->value(), c.value);
        EXPECT_TRUE(bench.posts.empty()) << "configuring posts nothing";
        // The range handed over is in slider positions, not reported brightness: Range130To280
        // hands over 130 and 280 although its ends report 80 and 1000.
        ASSERT_TRUE(bench.range);
        EXPECT_EQ(bench.range->unBrightnessMinValue, c.minimum);
        EXPECT_EQ(bench.range->unBrightnessMaxValue, c.maximum);
        EXPECT_FALSE(bench.range->bIsBrghtValOutOfRange);
        // The minimum goes first because some variants, such as DICOMRange100To500, start at their
        // maximum; moving straight there would change nothing and post nothing.
        const auto low = bench.moveTo(slider, c.minimum);
        const auto high = bench.moveTo(slider, c.maximum);
        ASSERT_TRUE(low && high);
        EXPECT_EQ(low->value, c.atMinimum.value);
        EXPECT_EQ(low->text, c.atMinimum.text);
        EXPECT_EQ(high->value, c.atMaximum.value);
        EXPECT_EQ(high->text, c.atMaximum.text);
    }
}

// Positions against the brightness they report, around each threshold and low end.
TEST(Screens, SliderPositionsReportTheirBrightness) {
    struct Case {
        const char* model;
        bool isDICOM;
        int position;
        Post expected;
    };
    // For rows 2 and 5 the stretch from 130 to 180 is spread over 80 to 180, two units of
    // brightness a step: 150 gives 80 + 2 * 20 = 120, and 179 gives 178. Rows 7 and 10 instead
    // report a flat 250 below 300, and row 6 a flat 180 below 180. "Max" begins one position past
    // a threshold, so 270 still reports 270 and 271 reports 1000. Row 8 at 401 shows that DICOM
    // mode has no such jump.
    const Case cases[] = {
        {kRowModel[2], false, 130, {80, "80"}},       {kRowModel[2], false, 150, {120, "120"}},
        {kRowModel[2], false, 179, {178, "178"}},     {kRowModel[2], false, 180, {180, "180"}},
        {kRowModel[2], false, 270, {270, "270"}},     {kRowModel[2], false, 271, {1000, "Max"}},
        {kRowModel[7], false, 290, {250, "250"}},     {kRowModel[7], false, 300, {300, "300"}},
        {kRowModel[10], false, 299, {250, "250"}},    {kRowModel[6], false, 179, {180, "180"}},
        {kRowModel[6], false, 950, {950, "950"}},     {kRowModel[6], false, 951, {1000, "Max"}},
        {kRowModel[4], false, 200, {200, "200"}},     {kRowModel[4], false, 201, {1000, "Max"}},
        {kRowModel[8], false, 401, {1000, "Max"}},    {kRowModel[8], true, 401, {401, "401"}},
        {kRowModel[3], true, 100, {120, "120"}},      {kRowModel[3], true, 150, {150, "150"}},
        {kRowModel[5], false, 179, {178, "178"}},     {kRowModel[5], false, 301, {1000, "Max"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " at " + std::to_string(c.position));
        SliderBench bench;
        bench.controller->getBrightnessSliderForMonitorName(c.model, c.isDICOM);
        KestSlider* slider = bench.controller->readSliderForMonitorName(c.model);
        // Start elsewhere so that the move is a change.
        slider->setValue(c.position == slider->maximum() ? slider->minimum() : slider->maximum());
        // moveTo discards whatever the preparatory move posted, so only the move to the tested
        // position is compared.
        const auto post = bench.moveTo(slider, c.position);
        ASSERT_TRUE(post);
        EXPECT_EQ(post->value, c.expected.value);
        EXPECT_EQ(post->text, c.expected.text);
    }
}

// Every name of the data file's rows is a catalogued model and gets its row's
// slider; names in no row fall back by their EDID name.
TEST(Screens, SliderRowsComeFromTheDataFile) {
    std::set<std::string> catalogued;
    for (const auto& model : app::models::catalogueModelSummaries()) catalogued.insert(model.modelKey);
    std::set<std::int32_t> rows;
    for (const auto& entry : app::models::brightnessSliderRows()) {
        SCOPED_TRACE(std::string(entry.modelName));
        EXPECT_TRUE(catalogued.count(std::string(entry.modelName)));
        // These bounds guard the index into kRowModel below, whose entry 0 is null; a failed
        // ASSERT leaves the test before the lookup.
        ASSERT_GE(entry.row, 1);
        ASSERT_LE(entry.row, 10);
        rows.insert(entry.row);
        // The row's sample model stands for the whole row. The last argument differs between the
        // two calls, so equality also requires that it has no effect on a listed model.
        const auto expected = app::setup::chooseBrightnessSlider(kRowModel[entry.row], false, false);
        EXPECT_EQ(app::setup::chooseBrightnessSlider(entry.modelName, false, true), expected);
    }
    // With each row held between 1 and 10, ten distinct values mean that no row was left out.
    EXPECT_EQ(rows.size(), 10U) << "every row has a model";
    for (const auto& edidName : app::models::gBrightnessFrom100EdidNames) EXPECT_FALSE(edidName.empty());

    struct Fallback {
        bool isDICOM;
        const char* edidName;
        const char* container;
        int value;
    };
    // The same EDID name selects Range100To210 in normal mode but leaves DICOM mode on its default
    // slider.
    const Fallback fallbacks[] = {
        {false, "", "m_defaultBrightnessSlider", 180},
        {false, "27LVM05", "Range100To210", 180},
        {true, "27LVM05", "m_DICOMDefaultSlider", 180},
    };
    for (const Fallback& f : fallbacks) {
        SCOPED_TRACE(f.container);
        SliderBench bench("tab", f.edidName);
        EXPECT_EQ(bench.controller->is100ToMAXBrightnessSupportedMonitor(), std::string(f.edidName) != "");
        QWidget* container = bench.controller->getBrightnessSliderForMonitorName(kUnlisted, f.isDICOM);
        EXPECT_EQ(container->objectName().toStdString(), f.container);
        EXPECT_EQ(bench.controller->readSliderForMonitorName(kUnlisted)->value(), f.value);
    }
}

// Row 9 asks the DICOM default slider for 100, under its minimum: it shows 150.
TEST(Screens, SliderFirstValueUnderTheRangeIsClamped) {
    SliderBench bench;
    bench.controller->getBrightnessSliderForMonitorName(kRowModel[9], true);
    EXPECT_EQ(bench.controller->readSliderForMonitorName(kRowModel[9])->value(), 150);
}

// The value set from outside is the one the slider holds, clamped; nothing is posted.
TEST(Screens, SliderUpdateAnswersTheValueItHolds) {
    SliderBench bench;
    bench.controller->getBrightnessSliderForMonitorName(kRowModel[4], false);
    // The slider in use runs from 80 to 210, so 160 is kept, 1000 ends at 210 and 20 at 80. A
    // caller must use the returned value, not the one it passed.
    EXPECT_EQ(bench.controller->updateSliderValue(kRowModel[4], 160), 160);
    EXPECT_EQ(bench.controller->updateSliderValue(kRowModel[4], 1000), 210);
    EXPECT_EQ(bench.controller->updateSliderValue(kRowModel[4], 20), 80);
    EXPECT_EQ(bench.controller->readSliderForMonitorName(kRowModel[4])->value(), 80);
    // All three updates changed the slider's value, so the silence is not merely the lack of a
    // change.
    EXPECT_TRUE(bench.posts.empty());
}

// Two tabs on one centre: a move of one tab's slider reaches only that tab.
TEST(Screens, SliderPostFromOneTabNeverReachesAnother) {
    platform::NotificationCenter center;
    QWidget host;
    std::vector<std::string> heard;
    std::vector<std::unique_ptr<BrightnessSliderViewController>> sliders;
    for (const char* tab : {"CalibrationViewController", "DICOMViewController"}) {
        BrightnessSliderPorts ports;
        ports.center = &center;
        ports.tab = tab;
        sliders.push_back(std::make_unique<BrightnessSliderViewController>(std::move(ports), &host));
        // tab is copied into the lambda because the loop variable ends with each pass, while the
        // observer is called after the loop.
        app::setup::observeBrightnessValueUpdated(center, tab, [&heard, tab](std::int32_t value, const std::string&) {
            heard.push_back(std::string(tab) + " " + std::to_string(value));
        });
    }
    sliders[0]->getBrightnessSliderForMonitorName(kRowModel[4], false);
    sliders[1]->getBrightnessSliderForMonitorName(kRowModel[4], true);
    // Both targets differ from the first value of 180, so each move is a real change. The second
    // tab moves first, and the expected list keeps that order.
    sliders[1]->readSliderForMonitorName(kRowModel[4])->setValue(160);
    sliders[0]->readSliderForMonitorName(kRowModel[4])->setValue(190);
    EXPECT_EQ(heard, (std::vector<std::string>{"DICOMViewController 160", "CalibrationViewController 190"}));
}

// Counts the presses forwarded by the controller.
class ClickCounter final : public app::setup::BrightnessSliderViewControllerDelegate {
public:
    void sliderClickedBrightnessController() override { ++clicks; }
    int clicks = 0;
};

TEST(Screens, SliderPressReachesTheDelegate) {
    SliderBench bench;
    ClickCounter delegate;
    bench.controller->getBrightnessSliderForMonitorName(kRowModel[4], false);
    KestSlider* slider = bench.controller->readSliderForMonitorName(kRowModel[4]);
    // Pressed once before a delegate is set: this must do no harm and is not counted, which is why
    // the total below is 1 and not 2.
    Q_EMIT slider->sliderClicked();
    bench.controller->setDelegate(&delegate);
    Q_EMIT slider->sliderClicked();
    EXPECT_EQ(delegate.clicks, 1);
}

// Renders of the slider: the normal and DICOM variants and the "Max" end. The
// knob is drawn where the slider's value puts it: at the right end at "Max".
TEST(Screens, SliderScreenshots) {
    struct State {
        const char* name;
        bool isDICOM;
        int position;
    };
    // The normal variant runs from 80 to 210 and the DICOM one from 150 to 200, so 210 is the far
    // right end.
    const State states[] = {{"normal", false, 160}, {"dicom", true, 180}, {"max", false, 210}};
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        SliderBench bench;
        bench.controller->getBrightnessSliderForMonitorName(kRowModel[4], state.isDICOM);
        KestSlider* slider = bench.controller->readSliderForMonitorName(kRowModel[4]);
        slider->setValue(state.position);
        QWidget& view = *bench.controller->view();
        const QImage render = screen_test::renderScreen(view, view.size());
        ASSERT_TRUE(screen_test::saveScreenshot(render, "brightness-slider", state.name));
        // knobRect is in the slider's coordinates while the render covers the whole view, so the
        // rectangle is shifted by the slider's place in the view.
        const QRect knob = slider->knobRect().toRect().translated(slider->mapTo(&view, QPoint(0, 0)));
        EXPECT_GT(screen_test::countColour(render, knob, slider->knobColor(), 24), 10);
        // The part of the range to the left of the knob: (160 - 80) / 130 is about 0.62 for
        // "normal", 30 / 50 = 0.6 for "dicom" and 1 for "max". The cast keeps the division from
        // truncating to 0.
        const double share = double(state.position - slider->minimum()) / (slider->maximum() - slider->minimum());
        const double expectedX = slider->mapTo(&view, QPoint(0, 0)).x() + share * slider->width();
        // The expected place spreads the range over the slider's full width, so at "max" it is the
        // right edge itself; the knob's centre may lie up to 12 pixels from it.
        EXPECT_NEAR(knob.center().x(), expectedX, 12.0);
    }
}

}  // namespace
