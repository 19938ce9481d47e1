/*
 * Checks the two painted sliders, KestSlider and HDRSlider, through their shared base
 * PaintedSlider. The geometry functions are tested on bare rectangles; the other tests put a
 * slider in the fixture's window, drive the pointer through the scene and look at cell state,
 * signals, value or rendered pixels. Pointer tests show the scene first and then move the pointer
 * out, so that the next move in counts as an entry.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "PointerScene.h"
#include "widgets/HDRSlider.h"
#include "widgets/KestSlider.h"
#include "widgets/SliderGeometry.h"

namespace app::widgets {
namespace {

using CellState = PaintedSlider::CellState;

// The tip lies at half the width, x = 20, on the side of the ticks. The shape fills only part of
// the 24-high rectangle: 0 to 14 with ticks above, 5 to 20 with ticks below.
TEST(WidgetsSliderGeometry, KnobCornersPointAtTheTicks) {
    const QRectF knob(10, 0, 20, 24);
    EXPECT_EQ(sliderKnobPolygon(knob, TickSide::Above),
              QPolygonF({QPointF(10, 6), QPointF(20, 0), QPointF(30, 6), QPointF(30, 14), QPointF(10, 14)}));
    EXPECT_EQ(sliderKnobPolygon(knob, TickSide::Below),
              QPolygonF({QPointF(10, 5), QPointF(10, 14), QPointF(20, 20), QPointF(30, 14), QPointF(30, 5)}));
}

// 16 / 2 - 4 gives the height 4. Above, the fill starts 3 before the tick, 10 - 3 = 7; below, it
// ends 3 after it, 26 + 3 - 4 = 25. The last argument shifts only end ticks, so the middle one
// keeps x = 50.
TEST(WidgetsSliderGeometry, TickFillsAreHalfHeightLessFourOffTheBar) {
    const QRectF tick(50, 10, 2, 16);
    EXPECT_EQ(sliderTickFill(tick, 1, 3, TickSide::Above, 3), QRectF(50, 7, 2, 4));
    EXPECT_EQ(sliderTickFill(tick, 1, 3, TickSide::Below, 2), QRectF(50, 25, 2, 4));
    // A lone tick is both first and last; it is treated as the first and moves right, 50 + 3 = 53.
    EXPECT_EQ(sliderTickFill(tick, 0, 1, TickSide::Above, 3).x(), 53);
}

class WidgetsSlider : public ::testing::Test {
protected:
    // The slider belongs to the scene's window. With 214 pixels of width, values run from x = 7 to
    // x = 207, so 0 to 100 takes two pixels a step; the click and drag positions below rely on
    // that.
    template <class Slider>
    Slider* addSlider(int ticks, QSlider::TickPosition side) {
        auto* slider = new Slider(m_scene.window());
        slider->setGeometry(40, 40, 214, kSliderHeight);
        slider->setRange(0, 100);
        slider->setTickPosition(side);
        slider->setNumberOfTickMarks(ticks);
        slider->show();
        return slider;
    }
    testing::PointerScene m_scene;
};

// Where the first, middle and last tick marks above the bar start, measured in the picture.
std::vector<int> tickStartsAbove(PaintedSlider* slider) {
    const QImage image = testing::render(slider);
    // The fill starts 3 above the tick rectangle, and one row further down is surely inside it.
    const int row = static_cast<int>(sliderTickRect(slider->width(), 0, 3, TickSide::Above).y()) - 3 + 1;
    std::vector<int> starts;
    for (int x = 0; x < image.width(); ++x) {
        // Only the change from another colour to the bar's colour counts, so a tick several pixels
        // wide gives one start. The x > 0 test keeps the lookup inside the image.
        const bool isTick = image.pixelColor(x, row) == slider->barColor();
        const bool wasTick = x > 0 && image.pixelColor(x - 1, row) == slider->barColor();
        if (isTick && !wasTick) starts.push_back(x);
    }
    return starts;
}

TEST_F(WidgetsSlider, FirstAndLastTicksArePulledInwards) {
    auto* kest = addSlider<KestSlider>(3, QSlider::TicksAbove);
    auto* hdr = addSlider<HDRSlider>(3, QSlider::TicksAbove);
    // At value 0 the knob stands at the left end, where it could cover the first tick.
    kest->setKnobHidden(true);
    hdr->toggleKnob(true);
    std::vector<int> standard;
    for (int index = 0; index < 3; ++index)
        standard.push_back(static_cast<int>(sliderTickRect(214, index, 3, TickSide::Above).x()));
    EXPECT_EQ(tickStartsAbove(kest), (std::vector<int>{standard[0] + 3, standard[1], standard[2] - 3}));
    EXPECT_EQ(tickStartsAbove(hdr), (std::vector<int>{standard[0] + 2, standard[1], standard[2] - 2}));
}

// One row of expected results, in the order the test produces them: pointer in, press, release.
struct SliderEventCase {
    const char* what;
    bool enabled;
    bool tracking;
    CellState afterEnter;
    bool pointerFlag;
    CellState afterPress;
    int clicks;
    CellState afterRelease;
};

TEST_F(WidgetsSlider, StateTableWithDelegateSignals) {
    const SliderEventCase cases[] = {
        {"enabled, tracking", true, true, CellState::Focused, true, CellState::Selected, 1, CellState::Focused},
        {"enabled, not tracking", true, false, CellState::Normal, false, CellState::Normal, 0, CellState::Normal},
        {"disabled", false, true, CellState::Normal, false, CellState::Normal, 0, CellState::Normal},
    };
    for (const bool isHdr : {false, true}) {
        for (const SliderEventCase& c : cases) {
            SCOPED_TRACE(std::string(isHdr ? "HDRSlider " : "KestSlider ") + c.what);
            // The two slider classes have no common type for the conditional operator, so one side
            // is cast to the base and the other converts to it.
            PaintedSlider* slider = isHdr ? static_cast<PaintedSlider*>(addSlider<HDRSlider>(0, QSlider::TicksBelow))
                                          : addSlider<KestSlider>(0, QSlider::TicksBelow);
            QSignalSpy entered(slider, &PaintedSlider::mouseEnteredSlider);
            QSignalSpy exited(slider, &PaintedSlider::mouseExitedSlider);
            QSignalSpy clicked(slider, &PaintedSlider::sliderClicked);
            ASSERT_TRUE(m_scene.show());
            slider->setEnabled(c.enabled);
            slider->setHoverTracking(c.tracking);
            m_scene.pointerOut();
            const QPoint inside = m_scene.centreOf(slider);
            m_scene.pointerTo(inside);
            EXPECT_EQ(slider->cellState(), c.afterEnter);
            EXPECT_EQ(slider->isMouseInSlider(), c.pointerFlag);
            m_scene.press(inside);
            // Pressing a disabled slider is checked only by its click count, so afterPress goes
            // unread in that row.
            if (c.enabled) {
                EXPECT_EQ(slider->cellState(), c.afterPress);
            }
            EXPECT_EQ(clicked.count(), c.clicks);
            m_scene.release(inside);
            EXPECT_EQ(slider->cellState(), c.afterRelease);
            m_scene.pointerOut();
            EXPECT_EQ(slider->cellState(), CellState::Normal);
            // The spies are not cleared, so these counts cover the whole trip in and out.
            // KestSlider reports the pointer even without tracking, HDRSlider does not; being
            // disabled silences neither.
            const int reports = isHdr && !c.tracking ? 0 : 1;
            EXPECT_EQ(entered.count(), reports);
            EXPECT_EQ(exited.count(), reports);
            // The next slider is placed on the same spot in the same window, so this one has to go
            // first.
            delete slider;
        }
    }
}

TEST_F(WidgetsSlider, ClickSignalsBeforeTheValueJumpsToThePointer) {
    auto* slider = addSlider<KestSlider>(0, QSlider::TicksBelow);
    std::vector<int> valuesAtClick;
    // The value is read inside the signal, so the list shows the value before the jump and also
    // that there was exactly one signal.
    QObject::connect(slider, &PaintedSlider::sliderClicked, [&] { valuesAtClick.push_back(slider->value()); });
    ASSERT_TRUE(m_scene.show());
    m_scene.pointerOut();
    const QPoint nearEnd = slider->mapTo(m_scene.window(), QPoint(slider->width() - 7, 10));
    m_scene.pointerTo(nearEnd);
    m_scene.click(nearEnd);
    EXPECT_EQ(valuesAtClick, std::vector<int>{0});
    EXPECT_EQ(slider->value(), 100);
}

TEST_F(WidgetsSlider, HiddenKnobIsNotDrawnButStillFollowsADrag) {
    auto* slider = addSlider<HDRSlider>(0, QSlider::TicksBelow);
    slider->toggleKnob(true);
    EXPECT_TRUE(slider->readIsKnobHidden());
    ASSERT_TRUE(m_scene.show());
    const QImage image = testing::render(slider);
    const QPointF knobCentre = slider->knobRect().center();
    EXPECT_NE(image.pixelColor(knobCentre.toPoint()), slider->knobColor());
    m_scene.pointerOut();
    const QPoint start = slider->mapTo(m_scene.window(), QPoint(7, 10));
    // 100 pixels right of the start at two pixels a step is value 50.
    const QPoint middle = slider->mapTo(m_scene.window(), QPoint(7 + 100, 10));
    m_scene.pointerTo(start);
    m_scene.press(start);
    QTest::mouseMove(m_scene.handle(), middle);
    m_scene.release(middle);
    EXPECT_EQ(slider->value(), 50);
}

TEST_F(WidgetsSlider, HdrBarTurnsRedWhileFocusedOrSelected) {
    auto* slider = addSlider<HDRSlider>(0, QSlider::TicksBelow);
    ASSERT_TRUE(m_scene.show());
    m_scene.pointerOut();
    // Pressing at the centre brings the knob to about x = 107, so x = 150 still shows bare bar.
    const QPoint barPoint(150, static_cast<int>(sliderBarRect(slider->width(), TickSide::Below).y()) + 1);
    const auto barColour = [&] { return testing::render(slider).pixelColor(barPoint); };
    EXPECT_EQ(barColour(), QColor(129, 129, 131));
    const QPoint inside = m_scene.centreOf(slider);
    m_scene.pointerTo(inside);
    EXPECT_EQ(barColour(), QColor(239, 5, 77));
    m_scene.press(inside);
    EXPECT_EQ(slider->cellState(), CellState::Selected);
    EXPECT_EQ(barColour(), QColor(239, 5, 77));
    m_scene.release(inside);
    m_scene.pointerOut();
    EXPECT_EQ(barColour(), QColor(129, 129, 131));
}

TEST_F(WidgetsSlider, KnobColourFollowsTheState) {
    auto* slider = addSlider<KestSlider>(0, QSlider::TicksBelow);
    ASSERT_TRUE(m_scene.show());
    m_scene.pointerOut();
    // knobRect() is asked again on each call because the press can move the knob.
    const auto knobColour = [&] {
        return testing::render(slider).pixelColor(slider->knobRect().center().toPoint());
    };
    EXPECT_EQ(knobColour(), QColor(168, 169, 170));
    const QPoint inside = m_scene.centreOf(slider);
    m_scene.pointerTo(inside);
    EXPECT_EQ(knobColour(), QColor(239, 5, 77));
    m_scene.press(inside);
    EXPECT_EQ(knobColour(), QColor(188, 8, 63));
    // The pointer stays inside, so the bar is checked while focused, the state in which the HDR
    // bar is red.
    m_scene.release(inside);
    // The Kest bar stays grey whatever the state.
    EXPECT_EQ(slider->barColor(), QColor(129, 129, 131));
}

}  // namespace
}  // namespace app::widgets
