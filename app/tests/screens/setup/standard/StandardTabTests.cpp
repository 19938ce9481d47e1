/*
 * Checks the standard set-up tab from its text and number helpers up to whole renders. A test sets
 * the bench's answers, acts through widgets, tab methods or posted notifications, and then reads
 * the target record, the widgets, or what the hub and the recording window noted. The target is
 * shared with the hub, so a change made through one is seen through the other. Tests that need
 * gamma options search the catalogue with a probe bench instead of naming a model. Writing to the
 * target does not redraw the tab: initializeView(false) or updateSummaryView() has to follow.
 */
#include <cmath>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "StandardTabBench.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupTexts.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/PreferredLanguage.h"
#include "widgets/Theme.h"
#include "engine/values/PictureModeTable.h"

namespace {

using app::widgets::KestCustomButton;
using app::widgets::KestPopUpButton;
using app::widgets::KestSlider;
using app::widgets::KestTextField;

// The tests expect this name to have no catalogue record, which leaves the tab with its optional
// controls hidden.
constexpr const char* kUnknownModel = "NOT-A-MODEL";
constexpr const char* kSlotSrgbModel = "24LVQ01";
constexpr const char* kModeLutScheduledModel = "27LVR05";

// A catalogued model that offers gamma options on the standard tab.
std::string modelWithGammaOptions(const UIManager& hub) {
    // The first match in modelKeys() order wins, and an empty string means that no record matched.
    for (const std::string& key : hub.readProfileManager().modelKeys()) {
        app::models::T_S_MONITOR_MODEL_INFORMATION record;
        // Exactly three options are asked for because the tests set iGammaOption to 0, 1 and 2.
        if (hub.readProfileManager().GetMonitorProfileInformation(key, record) &&
            record.bIsGammaSelectionSupportedInCalibrationTab && record.vectorGammaOptions.size() == 3) {
            return key;
        }
    }
    return {};
}

QStringList itemsOf(const KestPopUpButton& popUp) {
    QStringList items;
    // Entries start at index 1. Item 0 is there even in a menu without entries, which is why the
    // empty gamma list below still counts one item.
    for (int i = 1; i < popUp.numberOfItems(); ++i) items.append(popUp.itemTitleAtIndex(i));
    return items;
}

// Summary texts: brightness, temperature, gamma codes and primaries.
TEST(Screens, SetupStandardSummaryTexts) {
    using namespace app::setup;
    // 1000 is the value shown as "Max"; 999, one below it, is still printed as a number.
    EXPECT_EQ(brightnessSummaryText(1000), QStringLiteral("Max cd/m²"));
    EXPECT_EQ(brightnessSummaryText(999), QStringLiteral("999 cd/m²"));
    EXPECT_EQ(brightnessFieldText(1000), QStringLiteral("Max"));
    struct GammaCase { float gamma; const char* text; };
    // 3.36F shows that the BT.1886 code is recognised with some room rather than by equality.
    // 2.999F is no code, so it is printed with two decimals and rounds up to 3.00.
    for (const GammaCase& c : {GammaCase{3.4F, "BT.1886"}, GammaCase{3.36F, "BT.1886"}, GammaCase{3.3F, "sRGB"},
                               GammaCase{2.2F, "2.20"}, GammaCase{2.999F, "3.00"}}) {
        EXPECT_EQ(gammaSummaryText(c.gamma), QString::fromLatin1(c.text)) << c.gamma;
    }
    EXPECT_EQ(colorTemperatureSummaryText(6500, false), QStringLiteral("6500 °K"));
    EXPECT_EQ(colorTemperatureSummaryText(6500, true), QStringLiteral("Manual"));
    EXPECT_EQ(primarySummaryText(0.64F, 0.33F), QStringLiteral("(0.6400, 0.3300)"));
    MainViewData target;
    target.colorTemp = 4000;
    // The preview keeps to the temperature slider's range of 5000 to 9300: 4000 is raised to the
    // lower end and 12000 is cut to the upper one.
    EXPECT_EQ(previewParameters(target).fCCT, 5000.0F);
    target.colorTemp = 12000;
    EXPECT_EQ(previewParameters(target).fCCT, 9300.0F);
}

// Typed numbers read as the fields read them: the leading number only.
TEST(Screens, SetupStandardLeadingNumbers) {
    struct Case { const char* text; double value; };
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number. "1e2" has a full exponent and gives 100, while "7e" has an unfinished one and gives
    // 7.
    for (const Case& c : {Case{"750", 750}, Case{" 12.5x", 12.5}, Case{"letters", 0}, Case{"", 0}, Case{"-3", -3},
                          Case{".25", 0.25}, Case{"1e2", 100}, Case{"7e", 7}}) {
        EXPECT_DOUBLE_EQ(app::setup::leadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    }
    // NaN is unequal even to itself, so it cannot sit in the table above and needs isnan.
    EXPECT_TRUE(std::isnan(app::setup::leadingNumber(QStringLiteral("nan"))));
    EXPECT_EQ(app::setup::leadingInteger(QStringLiteral("750.9")), 750);
    // The number is beyond the 32-bit range, and the answer is 0 rather than the largest integer.
    EXPECT_EQ(app::setup::leadingInteger(QStringLiteral("99999999999")), 0);
}

// The reservation button's S/R/B table; B is asked only when S and R hold.
TEST(Screens, SetupStandardReservationTable) {
    struct Case { bool s, r, b; bool shown, enabled, asked; };
    // The columns are S, R, B, then shown, enabled, asked. Shown follows S alone and enabled needs
    // all three, so {true, false, true} gives a visible, disabled button without B being asked.
    for (const Case& c : {Case{true, true, true, true, true, true}, Case{true, true, false, true, false, true},
                          Case{true, false, true, true, false, false}, Case{false, true, true, false, false, false},
                          Case{false, false, false, false, false, false}}) {
        bool asked = false;
        // B is passed as a callback so that the test can see whether it was evaluated at all, not
        // just what came out.
        const auto state = app::setup::reservationButtonState(c.s, c.r, [&] { asked = true; return c.b; });
        EXPECT_EQ(state.shown, c.shown) << c.s << c.r << c.b;
        EXPECT_EQ(state.enabled, c.enabled) << c.s << c.r << c.b;
        EXPECT_EQ(asked, c.asked) << c.s << c.r << c.b;
    }
}

// Instruments appear sorted case-insensitively; a selection still listed is
// kept, otherwise the first becomes the selection in the engine.
TEST(Screens, SetupStandardInstrumentOrder) {
    StandardTabBench bench(kSlotSrgbModel, {"Header", "b", "A", "c"});
    bench.tab();
    auto* popUp = bench.child<KestPopUpButton>("m_CalibratorListPopUp");
    // The list's first entry, "Header", is no instrument and does not appear in the menu.
    EXPECT_EQ(itemsOf(*popUp), (QStringList{"A", "b", "c"}));
    EXPECT_EQ(popUp->title(), QStringLiteral("A"));
    EXPECT_EQ(bench.selected, std::optional<std::string>("A"));

    // Changing the bench's fields does nothing to the tab by itself; the posted notification makes
    // it read the list and the selection again. "c" is still listed, so it stays selected.
    bench.selected = "c";
    bench.instruments = {"Header", "c", "d"};
    bench.center.post("CalibratorListUpdated");
    EXPECT_EQ(itemsOf(*popUp), (QStringList{"c", "d"}));
    EXPECT_EQ(popUp->title(), QStringLiteral("c"));
    EXPECT_TRUE(bench.child<KestCustomButton>("m_ObjCalibrationButton")->mbIsEnabled());

    // With only the first entry left there is no instrument to calibrate with, so the start button
    // is disabled together with the menu.
    bench.instruments = {"Header"};
    bench.center.post("CalibratorListUpdated");
    EXPECT_FALSE(popUp->isEnabled());
    EXPECT_FALSE(bench.child<KestCustomButton>("m_ObjCalibrationButton")->mbIsEnabled());
}

// What the tab offers per catalogue model.
TEST(Screens, SetupStandardConfigurations) {
    struct Case {
        std::string model;
        bool pictureModes, gammaOptions, whitePoint, contrast, brightnessEditable;
    };
    std::string gammaModel;
    {
        // Any hub carries the catalogue, so a bench on the unknown model is enough for the search.
        // The block ends it before the benches under test are made.
        StandardTabBench probe(kUnknownModel);
        gammaModel = modelWithGammaOptions(*probe.hub);
    }
    ASSERT_FALSE(gammaModel.empty());
    for (const std::string& model : {std::string(kUnknownModel), std::string(kSlotSrgbModel),
                                     std::string(kModeLutScheduledModel), gammaModel}) {
        StandardTabBench bench(model);
        // The expectations are taken from the model's own record, so they follow the catalogue
        // when its entries change.
        const auto record = bench.hub->getCurrentMonitorProfileInfo();
        bench.tab();
        SCOPED_TRACE(model);
        auto* pictureModes = bench.child<KestPopUpButton>("m_PictureModeComboBox");
        // The view is never shown here, so isVisible() would be false for every control.
        // isVisibleTo() tells whether the control would appear once the view does.
        EXPECT_EQ(pictureModes->isVisibleTo(bench.tab().view()), record.bIsSelectPictureModeSupported);
        if (record.bIsSelectPictureModeSupported) {
            QStringList expected;
            for (auto mode : record.st1DLUTPictureModeInfo.list1DLUTSupportedPictureModes) {
                expected.append(app::values::findStringForPictureMode(mode));
            }
            EXPECT_EQ(itemsOf(*pictureModes), expected);
            EXPECT_EQ(pictureModes->title(),
                      app::values::findStringForPictureMode(record.st1DLUTPictureModeInfo.e1DLUTDefaultPictureMode));
            // Each entry carries its mode's enum value as item data, so the mode can be told
            // without going through the title.
            EXPECT_EQ(pictureModes->itemAtIndex(1)->data().toInt(),
                      static_cast<int>(record.st1DLUTPictureModeInfo.list1DLUTSupportedPictureModes.front()));
        }
        auto* gammaOptions = bench.child<KestPopUpButton>("m_objPopUpButtonGammaOptions");
        EXPECT_EQ(gammaOptions->isVisibleTo(bench.tab().view()), record.bIsGammaSelectionSupportedInCalibrationTab);
        EXPECT_EQ(bench.child<QWidget>("m_objViewWhitePointXYBase")->isVisibleTo(bench.tab().view()),
                  record.bIsEnableWhitepointTextBoxCalibrationTab);
        EXPECT_EQ(bench.child<QWidget>("m_ContrastRatioCustomView")->isVisibleTo(bench.tab().view()),
                  record.bIsEnablebContrastRatioSelectionCalibrationTab);
        EXPECT_EQ(!bench.child<KestTextField>("m_BrightnessTextField")->isReadOnly(),
                  record.bIsEnableBrightnessTextBoxCalibrationTab);
        auto* temperature = bench.child<KestSlider>("m_colorTempSlider");
        EXPECT_EQ(temperature->minimum(), 5000);
        EXPECT_EQ(temperature->maximum(), 9300);
        // One mark per 100 K with both ends counted: (9300 - 5000) / 100 + 1 = 44.
        EXPECT_EQ(temperature->numberOfTickMarks(), 44);
        EXPECT_EQ(bench.tab().target()->colorTemp, 6500);
        // This compares pointers: hub and tab hold the same record, not equal copies.
        EXPECT_EQ(bench.hub->readCurrentCalibrationData(), bench.tab().target());
        EXPECT_EQ(bench.tab().target()->calibrationMode, 2);
    }
    // The unknown model: everything optional hidden, brightness read-only.
    StandardTabBench unknown(kUnknownModel);
    unknown.tab();
    EXPECT_TRUE(unknown.child<KestTextField>("m_BrightnessTextField")->isReadOnly());
    EXPECT_FALSE(unknown.child<QWidget>("m_PictureModeComboBox")->isVisibleTo(unknown.tab().view()));
}

// A gamma-option model: reset picks the first option (power law); the
// codes put on the slider read back exactly; a drag stops below 3.00.
TEST(Screens, SetupStandardGammaSlider) {
    StandardTabBench probe(kUnknownModel);
    StandardTabBench bench(modelWithGammaOptions(*probe.hub));
    auto& tab = bench.tab();
    auto* slider = bench.child<KestSlider>("m_gammaSlider");
    EXPECT_EQ(tab.target()->iGammaOption, 0);
    // The slider counts in hundredths, so 340 asks for 3.40. Values such as 3.3 and 3.4 are codes
    // for curves, not exponents, so a drag is held at 299, or 2.99.
    slider->setValue(340);  // a drag to the end in power-law mode
    EXPECT_FLOAT_EQ(tab.target()->gamma, 2.99F);
    EXPECT_EQ(slider->value(), 299);

    // Option 2 stores the code 3.4F in the gamma field. It is no exponent to adjust, so the slider
    // moves to 340 but is disabled and its knob hidden.
    tab.target()->iGammaOption = 2;
    tab.initializeView(false);
    EXPECT_FLOAT_EQ(tab.target()->gamma, 3.4F);
    EXPECT_EQ(slider->value(), 340);
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_TRUE(slider->isKnobHidden());
    EXPECT_EQ(bench.child<QLabel>("m_summaryGammaValue")->text(), QStringLiteral("BT.1886"));
    tab.target()->iGammaOption = 0;
    tab.initializeView(false);
    // The 2.99 from the earlier drag returns, not a default, so the exponent must outlive the time
    // the code sits in target()->gamma.
    EXPECT_FLOAT_EQ(tab.target()->gamma, 2.99F);  // the exponent comes back
}

// An empty gamma-option list selects nothing and keeps power law.
TEST(Screens, SetupStandardEmptyGammaOptions) {
    StandardTabBench bench("TEST-EMPTY-GAMMA");
    app::models::T_S_MONITOR_MODEL_INFORMATION record;
    record.bIsGammaSelectionSupportedInCalibrationTab = true;
    // The record has to be in the catalogue before tab(), because loading the tab already runs
    // initializeView.
    bench.hub->readProfileManager().AddMonitorProfileInfo("TEST-EMPTY-GAMMA", record);
    auto& tab = bench.tab();
    auto* options = bench.child<KestPopUpButton>("m_objPopUpButtonGammaOptions");
    // The one item is item 0, not an option, and -1 says that nothing is selected.
    EXPECT_EQ(options->numberOfItems(), 1);
    EXPECT_EQ(options->indexOfSelectedItem(), -1);
    EXPECT_EQ(tab.target()->iGammaOption, 0);
    EXPECT_TRUE(bench.child<KestSlider>("m_gammaSlider")->isEnabled());
}

// Reset versus rebuild, and no rebuild while another menu is current.
TEST(Screens, SetupStandardInitializeResetVersusKeep) {
    StandardTabBench bench(kSlotSrgbModel);
    auto& tab = bench.tab();
    auto* temperature = bench.child<KestSlider>("m_colorTempSlider");
    temperature->setValue(5500);
    EXPECT_EQ(tab.target()->colorTemp, 5500);
    // False rebuilds the controls from the target, so the 5500 just set survives; true would bring
    // back 6500.
    tab.initializeView(false);
    EXPECT_EQ(temperature->value(), 5500);
    EXPECT_EQ(bench.child<KestTextField>("m_colorTempTextField")->text(), QStringLiteral("5500"));

    // With menu type 1 even a reset request is ignored and 5500 stays. The same call under type 0
    // then resets to 6500.
    bench.hub->setCurrentCalibrationMenuType(1);
    tab.initializeView(true);
    EXPECT_EQ(temperature->value(), 5500);
    bench.hub->setCurrentCalibrationMenuType(0);
    tab.initializeView(true);
    EXPECT_EQ(temperature->value(), 6500);
    EXPECT_EQ(tab.target()->colorTemp, 6500);
}

// After a picture-mode change that followed a calibration, the tab shows the
// hub's kept copy; a DICOM copy takes the normal path.
TEST(Screens, SetupStandardMultiEdidRestore) {
    StandardTabBench bench(kModeLutScheduledModel);
    auto& tab = bench.tab();
    // A separate copy, so the values set below cannot reach the tab's own target except through
    // the restore under test.
    auto kept = std::make_shared<MainViewData>(*tab.target());
    kept->brightness = 1000;
    kept->colorTemp = 5800;
    kept->gamma = 2.4F;
    kept->PictureMode = app::models::PICTUREMODE_SRGB;
    kept->calibrationMode = 2;
    bench.hub->updateLastCalibrationData(kept);
    // This answer makes the next initializeView(true) show the kept copy where it would otherwise
    // reset.
    bench.engine->pictureModeChangeAfterCalibration = true;
    auto* modes = bench.child<KestPopUpButton>("m_PictureModeComboBox");
    const QString shownBefore = modes->title();
    const std::int32_t modeBefore = tab.target()->PictureMode;
    // If the tab already stood on sRGB, the checks on the restored mode and on picking the old one
    // again would prove nothing.
    ASSERT_NE(modeBefore, app::models::PICTUREMODE_SRGB);
    tab.initializeView(true);
    EXPECT_EQ(tab.target()->colorTemp, 5800);
    EXPECT_EQ(bench.child<KestTextField>("m_BrightnessTextField")->text(), QStringLiteral("Max"));
    EXPECT_EQ(bench.child<QLabel>("m_summaryBrightnessValue")->text(), QStringLiteral("Max cd/m²"));
    EXPECT_EQ(bench.child<KestPopUpButton>("m_PictureModeComboBox")->title(),
              app::values::findStringForPictureMode(app::models::PICTUREMODE_SRGB));
    EXPECT_EQ(bench.child<KestSlider>("m_colorTempSlider")->value(), 5800);
    // The restored mode is the one shown: the mode shown before it can be picked again.
    modes->selectItemWithTitle(shownBefore);
    // A tab that still held the old mode as current could take this pick for no change, and
    // PictureMode would stay at sRGB.
    Q_EMIT modes->actionTriggered();
    EXPECT_EQ(tab.target()->PictureMode, modeBefore);

    // Calibration mode 1 marks a DICOM copy. It is passed over, so the temperature is the reset
    // value 6500 and not the kept 5800.
    kept->calibrationMode = 1;
    tab.initializeView(true);
    EXPECT_EQ(tab.target()->colorTemp, 6500);
}

// Start: the record lent to the hub, the run opened; a refused launch clears
// the block on automatic calibrations; nothing while the engine initialises.
TEST(Screens, SetupStandardStart) {
    StandardTabBench bench(kUnknownModel);
    auto& tab = bench.tab();
    // A leftover ratio on a model without contrast choice: the start has to bring it back to 0.0
    // so that the run does not receive it.
    tab.target()->dWhiteContrastRatio = 55.0;
    bench.gamutMappingSRGB = false;
    // Loading may already have recorded calls. Clearing them lets the list below be compared as a
    // whole, which also rules out extra calls.
    bench.window->clearCalls();
    tab.onCalibrationBtnClicked();
    const auto lent = bench.hub->readCurrentCalibrationData();
    ASSERT_EQ(lent, tab.target());
    EXPECT_EQ(lent->calibrationMode, 2);
    // 7 is the type the bench gives for "LabMeter", the only instrument in its default list and
    // therefore the selected one.
    EXPECT_EQ(lent->calibratorInfo, 7);
    EXPECT_EQ(lent->colorGamut, 1);
    EXPECT_FALSE(lent->bContrastRatioSelected);
    EXPECT_EQ(lent->dWhiteContrastRatio, 0.0);
    EXPECT_EQ(bench.hub->readCurrentCalibrationMode(), 2);
    EXPECT_TRUE(bench.hub->getShouldBlockAutoCalibration());
    EXPECT_EQ(bench.window->calls(), (std::vector<std::string>{"launchCalibrationProcessViewController"}));

    bench.hub->updateShouldBlockAutoCalibration(false);
    // This makes the engine refuse the launch, which shows as an open error dialog.
    bench.engine->sameKindAttached = true;
    bench.window->clearCalls();
    tab.onCalibrationBtnClicked();
    EXPECT_TRUE(bench.window->isErrorDialogOpen());
    EXPECT_FALSE(bench.hub->getShouldBlockAutoCalibration());

    bench.engine->sameKindAttached = false;
    bench.initialising = true;
    // The dialog is closed and the refusal lifted first, so that the initialising engine is the
    // only thing left to stop the next press.
    bench.window->closeErrorDialogByUser(0, 0);
    bench.window->clearCalls();
    tab.onCalibrationBtnClicked();
    EXPECT_TRUE(bench.window->calls().empty());
}

// Start on a model with gamma options, white-point boxes and contrast choice.
TEST(Screens, SetupStandardStartCompletesTheTarget) {
    StandardTabBench probe(kUnknownModel);
    const std::string model = modelWithGammaOptions(*probe.hub);
    StandardTabBench bench(model);
    const auto record = bench.hub->getCurrentMonitorProfileInfo();
    auto& tab = bench.tab();
    // Option 1 goes to the run as the sRGB code 3.3F, and option 2, further down, as the BT.1886
    // code 3.4F.
    tab.target()->iGammaOption = 1;
    tab.target()->bManualWhitePoint = false;
    // A coordinate left over while the manual white point is off; the start must clear it to 0.0.
    tab.target()->dManualWhitepointX = 0.31;
    bench.child<KestTextField>("m_objContrastRatioWhiteTextField")->setText(QStringLiteral("750"));
    tab.onCalibrationBtnClicked();
    const auto lent = bench.hub->readCurrentCalibrationData();
    EXPECT_FLOAT_EQ(lent->fSystemGamma, 3.3F);
    // The model was picked for its gamma options alone, so whether it has white-point boxes or a
    // contrast choice is known only from its record.
    if (record.bIsEnableWhitepointTextBoxCalibrationTab) {
        EXPECT_EQ(lent->dManualWhitepointX, 0.0);
    }
    if (record.bIsEnablebContrastRatioSelectionCalibrationTab) {
        EXPECT_TRUE(lent->bContrastRatioSelected);
        EXPECT_EQ(lent->dWhiteContrastRatio, 750.0);
    }
    tab.target()->iGammaOption = 2;
    tab.onCalibrationBtnClicked();
    // The pointer from the first start is still good here: the second start fills in the same
    // shared record.
    EXPECT_FLOAT_EQ(lent->fSystemGamma, 3.4F);
}

// Reservation: the button follows the table; a press stores the target,
// opens the reservation screen and restarts the scheduler without waiting.
TEST(Screens, SetupStandardReservation) {
    StandardTabBench bench(kModeLutScheduledModel);
    bench.schedulerSupported = true;
    auto& tab = bench.tab();
    auto* button = bench.child<KestCustomButton>("m_ConfigureReservationBtn");
    // Of the three conditions only scheduler support holds so far, so the button is shown but
    // disabled. The reservation state and the built-in sensor are added next.
    EXPECT_TRUE(button->isVisibleTo(tab.view()));
    EXPECT_FALSE(button->mbIsEnabled());
    bench.preferences->updateSchedulerReservationState(true);
    bench.builtInSensor = true;
    // The tab works out the button again on this notification; until then it keeps the state it
    // had.
    bench.center.post("CONFIGURE_RESERVATION_NOTIFICATION");
    EXPECT_TRUE(button->mbIsEnabled());
    bench.schedulerSupported = false;
    bench.center.post("CONFIGURE_RESERVATION_NOTIFICATION");
    EXPECT_FALSE(button->isVisibleTo(tab.view()));

    bench.window->clearCalls();
    // The handler is called directly, so it makes no difference that the button was just hidden.
    tab.onReserveButtonClicked();
    EXPECT_EQ(bench.schedulerRestarts, 1);
    EXPECT_EQ(bench.window->calls(), (std::vector<std::string>{"loadDesiredView 11"}));
    EXPECT_FALSE(bench.preferences->getUserPreference().calibrationData->empty());
}

// A failed colour-temperature conversion keeps the previous temperature.
TEST(Screens, SetupStandardFailedConversionKeepsTemperature) {
    StandardTabBench probe(kUnknownModel);
    StandardTabBench bench(modelWithGammaOptions(*probe.hub));
    auto& tab = bench.tab();
    const auto record = bench.hub->getCurrentMonitorProfileInfo();
    if (!record.bIsEnableWhitepointTextBoxCalibrationTab) GTEST_SKIP() << "no white-point boxes";
    tab.target()->bManualWhitePoint = true;
    tab.target()->dManualWhitepointX = 0.32;
    tab.target()->dManualWhitepointY = 0.33;
    // Both conversions now answer with nothing. The typed x of 0.32 still reaches whitePoint, but
    // the temperature stays at 6500.
    bench.engineConverts = false;
    tab.initializeView(false);
    EXPECT_EQ(tab.target()->colorTemp, 6500);
    EXPECT_EQ(tab.target()->whitePoint.x, 0.32);
    bench.engineConverts = true;
    tab.initializeView(false);
    // The bench answers 6012.7 and the fraction is dropped, not rounded.
    EXPECT_EQ(tab.target()->colorTemp, 6012);
}

// Renders: default, unknown model, brightness at "Max", Russian title.
TEST(Screens, SetupStandardScreenshots) {
    const QSize size(1024, 738);
    {
        StandardTabBench bench(kSlotSrgbModel);
        QWidget& view = *bench.tab().view();
        const QImage render = screen_test::renderScreen(view, size);
        ASSERT_TRUE(screen_test::saveScreenshot(render, "setup-standard", "default"));
        const QColor text = app::widgets::theme().primaryText;
        EXPECT_TRUE(screen_test::isTextPresent(view, render, "m_summaryColorTempValue", "6500 °K", text));
        EXPECT_TRUE(screen_test::isTextPresent(view, render, "m_summaryGammaValue",
                                               bench.child<QLabel>("m_summaryGammaValue")->text(), text));
        // Both renders are sampled at the same offset on the button, so a difference of more than
        // 10 comes from its enabled state and not from its position.
        const QColor enabledFace = screen_test::colourAt(render, view, "m_ObjCalibrationButton", {-40, 0});

        bench.instruments = {"Header"};
        bench.center.post("CalibratorListUpdated");
        const QImage none = screen_test::renderScreen(view, size);
        const QColor disabledFace = screen_test::colourAt(none, view, "m_ObjCalibrationButton", {-40, 0});
        EXPECT_FALSE(screen_test::isNearColour(enabledFace, disabledFace, 10));
    }
    {
        StandardTabBench bench(kUnknownModel);
        const QImage render = screen_test::renderScreen(*bench.tab().view(), size);
        ASSERT_TRUE(screen_test::saveScreenshot(render, "setup-standard", "unknown-model"));
    }
    {
        StandardTabBench bench(kSlotSrgbModel);
        auto& tab = bench.tab();
        tab.target()->brightness = 1000;
        // Setting the brightness in the target leaves the labels as they were; this call writes
        // "Max" into the summary.
        tab.updateSummaryView();
        QWidget& view = *tab.view();
        const QImage render = screen_test::renderScreen(view, size);
        ASSERT_TRUE(screen_test::saveScreenshot(render, "setup-standard", "brightness-max"));
        EXPECT_TRUE(screen_test::isTextPresent(view, render, "m_summaryBrightnessValue", "Max cd/m²",
                                               app::widgets::theme().primaryText));
    }
    {
        // The override comes before the benches because the tab takes its texts while it is being
        // built.
        app::widgets::setPreferredLanguagesOverride(QStringList{QStringLiteral("ru-RU")});
        StandardTabBench probe(kUnknownModel);
        StandardTabBench bench(modelWithGammaOptions(*probe.hub));
        QWidget& view = *bench.tab().view();
        const QImage render = screen_test::renderScreen(view, size);
        // Lifted before the first ASSERT, since a failing ASSERT leaves the test at once and the
        // tests after it would run in Russian.
        app::widgets::setPreferredLanguagesOverride(std::nullopt);
        ASSERT_TRUE(screen_test::saveScreenshot(render, "setup-standard", "russian-title"));
        auto* title = bench.child<QPushButton>("m_objManualWhitePointRadioButton");
        if (bench.hub->getCurrentMonitorProfileInfo().bIsEnableWhitepointTextBoxCalibrationTab) {
            EXPECT_EQ(title->font().pixelSize(), 10);
            // At least one pixel near this grey inside the button's rectangle shows that the title
            // was painted, whatever its exact wording.
            EXPECT_GT(screen_test::countColour(render, screen_test::rectOf(view, "m_objManualWhitePointRadioButton"),
                                               QColor(153, 153, 155), 30), 0);
        }
    }
}

}  // namespace

namespace {

// Another screen taking the tab's place (a run, the reservation) clears the
// looks the pointer left: the gamut pop-up's hover and open face, the start
// and reset buttons' hover and press.
TEST(Screens, SetupTabDisappearingClearsThePointerLooks) {
    StandardTabBench bench(kSlotSrgbModel);
    QWidget& view = *bench.tab().view();
    // Qt sends a hide event only to a widget that was visible, so without this the hide() below
    // would trigger nothing.
    view.show();
    QApplication::processEvents();
    auto* gamut = bench.child<KestPopUpButton>("m_ColorGamutComboBox");
    auto* start = bench.child<KestCustomButton>("m_ObjCalibrationButton");
    auto* reset = bench.child<KestCustomButton>("m_ObjResetButton");
    // The trackers are reached through these pointers, so a missing widget has to end the test
    // here.
    ASSERT_NE(gamut, nullptr);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(reset, nullptr);
    // The states are set on the trackers themselves, so the test depends on neither a real pointer
    // nor the layout.
    for (app::widgets::HoverTracker* hover : {&gamut->hover(), &start->hover(), &reset->hover()}) {
        hover->setPointerInView(true);
        hover->setPressed(true);
    }
    // Qt delivers the hide event inside this call, so the states can be checked without running
    // the event loop again.
    view.hide();
    for (app::widgets::HoverTracker* hover : {&gamut->hover(), &start->hover(), &reset->hover()}) {
        EXPECT_FALSE(hover->isPointerInView());
        EXPECT_FALSE(hover->isPressed());
    }
}

}  // namespace
