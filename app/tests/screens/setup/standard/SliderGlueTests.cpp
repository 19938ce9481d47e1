#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "StandardTabBench.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace {

using app::widgets::KestSlider;
using app::widgets::KestTextField;

// The tab on a model whose brightness field takes typing, shown on the standard tab.
struct GlueBench {
    GlueBench() {
        model = StandardTabBench::catalogueModel([](const auto& record) {
            return record.bIsEnableBrightnessTextBoxCalibrationTab && record.bIsEnableWhitepointTextBoxCalibrationTab;
        });
        EXPECT_FALSE(model.empty());
        bench = std::make_unique<StandardTabBench>(model);
        bench->hub->setCurrentUIState(1);
        bench->tab();
    }
    KestTextField& brightnessField() const { return *bench->child<KestTextField>("m_BrightnessTextField"); }
    KestSlider& brightnessSlider() const { return *bench->tab().brightnessSlider()->readSliderForMonitorName(model); }
    std::int32_t brightness() const { return bench->tab().target()->brightness; }

    std::string model;
    std::unique_ptr<StandardTabBench> bench;
};

// What the sliders tell the tab.
struct Call {
    const char* name;
    std::function<void(GlueBench&)> send;
};
const Call kCalls[] = {
    {"colour temperature clicked", [](GlueBench& glue) { Q_EMIT glue.bench->child<KestSlider>("m_colorTempSlider")->sliderClicked(); }},
    {"gamma clicked", [](GlueBench& glue) { Q_EMIT glue.bench->child<KestSlider>("m_gammaSlider")->sliderClicked(); }},
    {"brightness clicked", [](GlueBench& glue) { Q_EMIT glue.brightnessSlider().sliderClicked(); }},
    {"pointer over gamma", [](GlueBench& glue) { Q_EMIT glue.bench->child<KestSlider>("m_gammaSlider")->mouseEnteredSlider(); }},
    {"pointer off colour temperature",
     [](GlueBench& glue) { Q_EMIT glue.bench->child<KestSlider>("m_colorTempSlider")->mouseExitedSlider(); }},
};

// Each slider call ends text entry: a brightness still being typed is taken
// (clamped to the slider), an empty field becomes the slider minimum, "Max" stays.
TEST(Screens, SetupEntrySlidersEndTextEntry) {
    for (const Call& call : kCalls) {
        SCOPED_TRACE(call.name);
        GlueBench glue;
        const int minimum = glue.brightnessSlider().minimum();
        ASSERT_GT(minimum, 12);
        ASSERT_EQ(StandardTabBench::typeKeys(glue.brightnessField(), QStringLiteral("12")), QStringLiteral("12"));
        const std::int32_t typing = glue.brightness();
        ASSERT_NE(typing, minimum);  // below the slider: ignored while typing
        call.send(glue);
        EXPECT_EQ(glue.brightness(), minimum);
        EXPECT_EQ(glue.brightnessField().text(), QString::number(minimum));

        glue.bench->tab().updateBrigntessSliderWithVal(minimum + 20, false);
        glue.brightnessField().setText(QString());
        call.send(glue);
        EXPECT_EQ(glue.brightness(), minimum);

        ASSERT_EQ(StandardTabBench::typeKeys(glue.brightnessField(), QStringLiteral("max")), QStringLiteral("Max"));
        call.send(glue);
        EXPECT_EQ(glue.brightness(), 1000);
        EXPECT_EQ(glue.brightnessField().text(), QStringLiteral("Max"));
    }
}

// The pointer over a slider leaves a white point coordinate being typed alone;
// a click ends it all the same.
TEST(Screens, SetupEntrySliderHoverSparesWhitePointEditing) {
    GlueBench glue;
    auto* whiteX = glue.bench->child<KestTextField>("m_objTextFieldWhitePointX");
    auto* gamma = glue.bench->child<KestSlider>("m_gammaSlider");
    whiteX->setEnabled(true);
    whiteX->setFocus();
    ASSERT_EQ(whiteX->window()->focusWidget(), whiteX);
    glue.brightnessField().setText(QString());
    Q_EMIT gamma->mouseEnteredSlider();
    Q_EMIT gamma->mouseExitedSlider();
    EXPECT_EQ(glue.brightnessField().text(), QString());
    EXPECT_EQ(whiteX->window()->focusWidget(), whiteX);

    Q_EMIT gamma->sliderClicked();
    EXPECT_EQ(glue.brightness(), glue.brightnessSlider().minimum());
    EXPECT_NE(whiteX->window()->focusWidget(), whiteX);
}

// Refreshing the value labels clears their hover highlight.
TEST(Screens, SetupEntryValueLabelsDropHover) {
    GlueBench glue;
    const char* labels[] = {"m_gammaTextField", "m_colorTempTextField", "m_BrightnessTextField"};
    for (const char* name : labels) glue.bench->child<KestTextField>(name)->setHoverTracking(true);
    glue.bench->child<KestSlider>("m_colorTempSlider")->setValue(7200);
    for (const char* name : labels) EXPECT_FALSE(glue.bench->child<KestTextField>(name)->hoverTracking()) << name;
}

}  // namespace
