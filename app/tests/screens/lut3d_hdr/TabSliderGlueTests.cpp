// What the 3D LUT tab's sliders tell it: a click ends text entry, the
// pointer over a slider does too unless a white point is being typed.
#include <functional>

#include <gtest/gtest.h>

#include "Lut3dViewBench.h"
#include "TabFixtures.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;
using app::widgets::KestSlider;
using app::widgets::KestTextField;
using lut3d_hdr_tests::Lut3dViewBench;

// The tab on layout kind 2 (colour-temperature and gamma sliders), shown.
struct GlueBench : Lut3dViewBench {
    GlueBench() : Lut3dViewBench(lut3d_hdr_tests::kUIState3DLUTTab, lut3d_hdr_tests::kind2Model()) { tab->view()->show(); }
    KestSlider& slider(const char* name) const { return *tab->view()->findChild<KestSlider*>(QString::fromLatin1(name)); }
    KestSlider& brightnessSlider() const { return *tab->slider().readSliderForMonitorName("27LVP01"); }
    KestTextField& brightnessField() const { return *field("m_BrightnessTextField"); }
    std::int32_t brightness() const { return target().brightness; }
};

struct Call {
    const char* name;
    std::function<void(GlueBench&)> send;
};
const Call kCalls[] = {
    {"colour temperature clicked", [](GlueBench& glue) { Q_EMIT glue.slider("m_colorTempSlider").sliderClicked(); }},
    {"gamma clicked", [](GlueBench& glue) { Q_EMIT glue.slider("m_gammaSlider").sliderClicked(); }},
    {"brightness clicked", [](GlueBench& glue) { Q_EMIT glue.brightnessSlider().sliderClicked(); }},
    {"pointer over gamma", [](GlueBench& glue) { Q_EMIT glue.slider("m_gammaSlider").mouseEnteredSlider(); }},
    {"pointer off colour temperature", [](GlueBench& glue) { Q_EMIT glue.slider("m_colorTempSlider").mouseExitedSlider(); }},
};

// Each call ends text entry: a brightness still being typed is taken (clamped
// to the slider), an emptied field becomes the slider minimum, "Max" stays,
// and the field gives up the focus.
TEST(Screens, Tab3DLUTSlidersEndTextEntry) {
    for (const Call& call : kCalls) {
        SCOPED_TRACE(call.name);
        GlueBench glue;
        const int minimum = glue.brightnessSlider().minimum();
        ASSERT_GT(minimum, 12);
        glue.brightnessField().setFocus();
        ASSERT_EQ(glue.type("m_BrightnessTextField", QStringLiteral("12")), QStringLiteral("12"));
        ASSERT_NE(glue.brightness(), minimum) << "below the slider: ignored while typing";
        call.send(glue);
        EXPECT_EQ(glue.brightness(), minimum);
        EXPECT_EQ(glue.brightnessField().text(), QString::number(minimum));
        EXPECT_NE(glue.brightnessField().window()->focusWidget(), &glue.brightnessField());

        glue.tab->state().updateBrigntessSliderWithVal(minimum + 20, false);
        glue.brightnessField().setText(QString());
        call.send(glue);
        EXPECT_EQ(glue.brightness(), minimum);

        ASSERT_EQ(glue.type("m_BrightnessTextField", QStringLiteral("max")), app::widgets::localizedString(QStringLiteral("Max")));
        call.send(glue);
        EXPECT_EQ(glue.brightness(), 1000);
    }
}

// The pointer over a slider leaves a white point coordinate being typed
// alone; a click ends it all the same.
TEST(Screens, Tab3DLUTSliderHoverSparesWhitePointEditing) {
    for (const char* coordinate : {"m_objTextFieldWhitePointX", "m_objTextFieldWhitePointY"}) {
        SCOPED_TRACE(coordinate);
        GlueBench glue;
        KestTextField& white = *glue.field(coordinate);
        white.setFocus();
        ASSERT_EQ(white.window()->focusWidget(), &white);
        glue.brightnessField().setText(QString());
        const std::int32_t before = glue.brightness();
        Q_EMIT glue.slider("m_gammaSlider").mouseEnteredSlider();
        Q_EMIT glue.slider("m_colorTempSlider").mouseExitedSlider();
        EXPECT_EQ(glue.brightnessField().text(), QString());
        EXPECT_EQ(glue.brightness(), before);
        EXPECT_EQ(white.window()->focusWidget(), &white);

        Q_EMIT glue.slider("m_gammaSlider").sliderClicked();
        EXPECT_EQ(glue.brightness(), glue.brightnessSlider().minimum());
        EXPECT_NE(white.window()->focusWidget(), &white);
    }
}

}  // namespace
