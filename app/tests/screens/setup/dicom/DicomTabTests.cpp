/*
 * Drives the DICOM set-up tab through its load, return, layout, picture-mode pick, reset, save,
 * start and hiding, and reads the results from the target, the widgets, the hub and the recorded
 * window calls. Each test picks a catalogue model by its capabilities, may switch on white-point
 * editing, and only then asks the bench for the tab, since the load reads the model. Several tests
 * first plant values the tab would not choose, so that a write, or the lack of one, can be seen.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "DicomTabBench.h"
#include "ScreenShots.h"
#include "usb/CalibratorLinkList.h"
#include "engine/values/PictureModeTable.h"
#include "shell/hub/HubTypes.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"

namespace {

using app::setup::BrightnessSliderVariant;
using app::widgets::KestPopUpButton;
using app::widgets::KestTextField;

// Looks for a text field first and falls back to a label, so one helper reads both kinds. The tab
// must already be built and the name must belong to one of the two, because the fallback is
// dereferenced unchecked.
QString text(const DicomTabBench& bench, const char* name) {
    if (const auto* field = bench.dicomChild<KestTextField>(name)) return field->text();
    return bench.dicomChild<QLabel>(name)->text();
}

// A picture-mode model of the catalogue with its DICOM list.
std::string pictureModeModel() {
    // Both conditions are needed: a record can carry the flag with an empty DICOM list, and the
    // tab then shows no picture-mode row.
    return DicomTabBench::catalogueModel([](const auto& record) {
        return record.bIsSelectPictureModeSupported && !record.stDICOMPictureModeInfo.listDICOMSupportedPictureModes.empty();
    });
}
// The catalogue has no model that edits the white point on this tab: an invented one does.
void allowWhitePointEdit(DicomTabBench& bench) {
    // Only this flag changes, so the picture modes and brightness settings stay those of the
    // bench's model. Call it before the tab is built.
    bench.useChangedModel([](auto& record) { record.bIsEnableWhitepointTextBoxDICOMTab = true; });
}
std::string withoutWhitePointEdit() {
    return DicomTabBench::catalogueModel([](const auto& record) {
        return !record.bIsEnableWhitepointTextBoxDICOMTab && record.bIsSelectPictureModeSupported &&
               !record.stDICOMPictureModeInfo.listDICOMSupportedPictureModes.empty();
    });
}

// A fresh tab: the fixed DICOM targets, the switch off, the fields at the 6500 K white point.
TEST(Screens, SetupDicomInitialize) {
    DicomTabBench bench(pictureModeModel());
    allowWhitePointEdit(bench);
    auto& tab = bench.dicom();
    const MainViewData& target = *tab.target();
    EXPECT_EQ(target.colorTemp, 6500);
    EXPECT_FLOAT_EQ(target.gamma, 3.0F);
    EXPECT_EQ(target.colorGamut, 1);
    EXPECT_EQ(target.calibrationMode, 1);
    EXPECT_FALSE(target.bManualWhitePoint);
    // The pair comes from the bench's whitePointFromCCT port, which gives the same point for any
    // temperature.
    EXPECT_DOUBLE_EQ(target.whitePoint.x, 0.3135);
    EXPECT_FALSE(bench.dicomChild<QPushButton>("m_objManualWhitePointRadioButton")->isChecked());
    EXPECT_EQ(text(bench, "m_objTextFieldWhitePointX"), QStringLiteral("0.3135"));
    EXPECT_EQ(text(bench, "m_objTextFieldWhitePointY"), QStringLiteral("0.3237"));
    EXPECT_EQ(tab.whitePointContainerHeight(), 24);
    const auto* gamut = bench.dicomChild<KestPopUpButton>("m_ColorGamutComboBox");
    EXPECT_FALSE(gamut->isEnabled());
    EXPECT_EQ(gamut->title(), app::widgets::localizedString(QStringLiteral("T_GAMUT_TEXT_NATIVE")));
    // The target the hub holds is the tab's own.
    EXPECT_EQ(bench.hub->readCurrentCalibrationData(), tab.target());
    // A brightness shown is the brightness held.
    EXPECT_EQ(text(bench, "m_BrightnessValue"), QString::number(target.brightness));
    EXPECT_EQ(text(bench, "m_summaryBrightnessLabel"), QString::number(target.brightness) + QStringLiteral(" cd/m²"));
}

// Coming back (no reset) keeps a manual white point on, with its temperature.
TEST(Screens, SetupDicomReturnKeepsManualWhitePoint) {
    DicomTabBench bench(pictureModeModel());
    allowWhitePointEdit(bench);
    auto& tab = bench.dicom();
    tab.onManualWhitePointSelected(true);
    MainViewData& target = *tab.target();
    // The pair is put straight into the target, as if left from an earlier visit. The return must
    // copy it to whitePoint and ask for its temperature again; 7123.8 is cut to 7123, not rounded
    // to 7124.
    target.dManualWhitepointX = 0.30;
    target.dManualWhitepointY = 0.31;
    bench.whitePointTemperature = 7123.8;
    tab.initializeView(false);
    EXPECT_TRUE(target.bManualWhitePoint);
    EXPECT_DOUBLE_EQ(target.whitePoint.x, 0.30);
    EXPECT_DOUBLE_EQ(target.whitePoint.y, 0.31);
    EXPECT_EQ(target.colorTemp, 7123);
    // With true the same call resets: the manual point goes off and 6500 comes back, although the
    // port would still answer 7123.8.
    tab.initializeView(true);
    EXPECT_FALSE(target.bManualWhitePoint);
    EXPECT_EQ(target.colorTemp, 6500);
}

// Picture-mode row and white-point container by the model's capabilities.
TEST(Screens, SetupDicomLayoutByModel) {
    struct Case {
        std::string model;
        bool pictureModes;
        bool whitePointEdit;
        int whitePointHeight;
    };
    const std::string none = DicomTabBench::catalogueModel([](const auto& record) {
        return !record.bIsSelectPictureModeSupported && !record.bIsEnableWhitepointTextBoxDICOMTab;
    });
    // The first and third cases use the same model and differ only in the added flag, so the
    // height of 24 comes from the flag alone. The second has picture modes but no editing, which
    // shows that the two settings are independent.
    const Case cases[] = {{none, false, false, 0}, {withoutWhitePointEdit(), true, false, 0}, {none, false, true, 24}};
    for (const Case& c : cases) {
        ASSERT_FALSE(c.model.empty());
        DicomTabBench bench(c.model);
        if (c.whitePointEdit) allowWhitePointEdit(bench);
        auto& tab = bench.dicom();
        const auto record = bench.hub->getCurrentMonitorProfileInfo();
        EXPECT_EQ(tab.whitePointContainerHeight(), c.whitePointHeight) << c.model;
        // The expectation is worked out from the connected record, so the widths below follow the
        // model actually in use.
        const bool listed = record.bIsSelectPictureModeSupported &&
                            !record.stDICOMPictureModeInfo.listDICOMSupportedPictureModes.empty();
        if (c.pictureModes) {
            EXPECT_TRUE(listed) << c.model;
        }
        EXPECT_EQ(tab.pictureModeLabelWidth(), listed ? 130 : 0) << c.model;
        EXPECT_EQ(tab.colorGamutLeading(), listed ? 16 : 0) << c.model;
        // The view is not shown in this test, so isVisible would be false for every child.
        // isVisibleTo tells whether the box would appear once the view does.
        EXPECT_EQ(bench.dicomChild<KestPopUpButton>("m_PictureModeComboBox")->isVisibleTo(tab.view()), listed) << c.model;
        if (listed) {
            EXPECT_EQ(tab.target()->PictureMode, record.stDICOMPictureModeInfo.eDICOMDefaultPictureMode) << c.model;
        }
    }
}

// A picture-mode pick turns the manual white point off and keeps the brightness; the
// reset button on a model without picture modes keeps the picture mode and renders 6500 K, gamma 3.
TEST(Screens, SetupDicomPictureModeAndReset) {
    {
        DicomTabBench bench(pictureModeModel());
        allowWhitePointEdit(bench);
        auto& tab = bench.dicom();
        auto* modes = bench.dicomChild<KestPopUpButton>("m_PictureModeComboBox");
        // Items 1 and 2 must both exist, because the pick below takes whichever of them is not
        // selected.
        ASSERT_GT(modes->numberOfItems(), 2);
        tab.onManualWhitePointSelected(true);
        const int brightness = tab.target()->brightness;
        const int other = modes->indexOfSelectedItem() == 1 ? 2 : 1;
        modes->selectItemAtIndex(other);
        // The handler is run directly after the selection, and it reads the new choice from the
        // box.
        tab.onPictureModeSelection();
        EXPECT_FALSE(tab.target()->bManualWhitePoint);
        EXPECT_FALSE(bench.dicomChild<QPushButton>("m_objManualWhitePointRadioButton")->isChecked());
        EXPECT_EQ(tab.target()->brightness, brightness);
        EXPECT_EQ(app::values::findStringForPictureMode(tab.target()->PictureMode), modes->itemTitleAtIndex(other));
    }
    {
        const std::string plain = DicomTabBench::catalogueModel([](const auto& record) { return !record.bIsSelectPictureModeSupported; });
        ASSERT_FALSE(plain.empty());
        DicomTabBench bench(plain);
        auto& tab = bench.dicom();
        // Planted so that a reset writing a picture mode would show.
        tab.target()->PictureMode = 9;
        // The load has already rendered previews; clearing them makes the last entry below the
        // reset's own.
        bench.previews.clear();
        tab.onResetButtonClicked();
        EXPECT_EQ(tab.target()->PictureMode, 9);
        ASSERT_FALSE(bench.previews.empty());
        EXPECT_EQ(bench.previews.back().first, "preview_Image_02.png");
        EXPECT_FLOAT_EQ(bench.previews.back().second.fCCT, 6500.0F);
        EXPECT_FLOAT_EQ(bench.previews.back().second.fGamma, 3.0F);
    }
}

// The stored target as plistutil reads it: mode 1 and no tone-curve code; an unchanged second save writes nothing.
TEST(Screens, SetupDicomSave) {
    DicomTabBench bench(pictureModeModel());
    allowWhitePointEdit(bench);
    auto& tab = bench.dicom();
    tab.saveCalibrationDataToPreference();
    const std::filesystem::path file = bench.folder / "GlobalPreferences.plist";
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string command = "plistutil -f xml -i '" + file.string() + "' -o -";
    // The deleter closes the pipe even when an assertion leaves the test early. If popen fails,
    // the pointer is null, the loop is skipped, and the empty text fails the first assertion. The
    // test needs plistutil on the path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string xml;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) xml += buffer;
    ASSERT_NE(xml.find("<key>CalibrationData</key>"), std::string::npos) << xml;
    const auto mode = xml.find("<key>calibrationMode</key>");
    ASSERT_NE(mode, std::string::npos) << xml;
    // The key element is 26 characters long, so the search starts just behind it and stops at the
    // opening of the value element, past any white space.
    const auto value = xml.find('<', mode + 26);
    // Eighteen characters hold the opening tag (9), the digit (1) and the first 8 of the closing
    // tag. Including the start of the closing tag rules out values such as 10.
    EXPECT_EQ(xml.substr(value, 18), "<integer>1</intege") << xml;
    EXPECT_EQ(xml.find("fSystemGamma"), std::string::npos);
    EXPECT_EQ(xml.find("SYSTEM_GAMMA"), std::string::npos);

    // With the file gone, its presence after the second save tells whether anything was written.
    std::filesystem::remove(file);
    tab.saveCalibrationDataToPreference();
    EXPECT_FALSE(std::filesystem::exists(file)) << "an unchanged target was written again";
}

// Start: refused with two instruments of one kind before anything is written; otherwise mode 1 lent.
TEST(Screens, SetupDicomStart) {
    DicomTabBench bench(pictureModeModel());
    allowWhitePointEdit(bench);
    auto& tab = bench.dicom();
    MainViewData& target = *tab.target();
    // None of these values is what an accepted start leaves: that gives mode 1 and calibrator 7. A
    // refused start that wrote to the target or the hub too early would therefore be caught.
    target.calibrationMode = 5;
    target.calibratorInfo = 42;
    target.dWhiteContrastRatio = 77.0;
    bench.hub->updateCurrentCalibrationMode(2);
    bench.engine->sameKindAttached = true;
    bench.window->clearCalls();
    tab.onCalibrationBtnClicked();
    // Exactly one call means the error dialog came up and the calibration process was not launched
    // as well.
    ASSERT_EQ(bench.window->calls().size(), 1U);
    EXPECT_EQ(bench.window->calls()[0],
              "showErrorDialog " + app::widgets::localizedString(QStringLiteral("T_SYSTEM_LIMITATION_FOR_PELL")).toStdString());
    EXPECT_EQ(target.calibrationMode, 5);
    EXPECT_EQ(target.calibratorInfo, 42);
    EXPECT_EQ(target.dWhiteContrastRatio, 77.0);
    EXPECT_EQ(bench.hub->readCurrentCalibrationMode(), 2);

    // The same tab and target are used again, so this also shows that a refusal does not block a
    // later start.
    bench.engine->sameKindAttached = false;
    bench.window->clearCalls();
    tab.onCalibrationBtnClicked();
    EXPECT_EQ(target.calibrationMode, 1);
    EXPECT_EQ(target.calibratorInfo, 7);  // the bench's "LabMeter"
    EXPECT_EQ(bench.hub->readCurrentCalibrationMode(), 1);
    EXPECT_FALSE(bench.hub->getShouldBlockAutoCalibration());
    EXPECT_EQ(bench.hub->readCurrentCalibrationData(), tab.target());
    ASSERT_FALSE(bench.window->calls().empty());
    EXPECT_EQ(bench.window->calls().back(), "launchCalibrationProcessViewController");
    // The manual white point off: the stored pair is cleared.
    EXPECT_EQ(target.dManualWhitepointX, 0.0);
}

// The instrument rows behind the refusal: the ColorMunki / colorcheckerStudio pair counts as one kind.
TEST(Screens, SetupDicomStartInstrumentKinds) {
    struct Case {
        std::vector<const char*> attached;
        const char* selected;
        bool refused;
    };
    // The first pair has different names but one kind, the second has two kinds, and the third is
    // the same name attached twice.
    const Case cases[] = {{{"ColorMunki", "colorcheckerStudio"}, "colorcheckerStudio", true},
                          {{"ColorMunki", "LabMeter"}, "ColorMunki", false},
                          {{"LabMeter", "LabMeter"}, "LabMeter", true}};
    for (const Case& c : cases) {
        DicomTabBench bench(pictureModeModel());
        app::usb::CalibratorLinkList rows;
        bench.instruments = {"Header"};
        for (const char* name : c.attached) {
            rows.add(app::usb::makeDescription(name, name, "", 0, 0));
            bench.instruments.emplace_back(name);
        }
        bench.selected = c.selected;
        // The fake engine does not decide this itself: the answer is worked out by the real
        // instrument list from the attached rows. Each case thus covers the pairing rule and the
        // tab's reaction to it.
        bench.engine->sameKindAttached = rows.isSameKindAttached(c.selected);
        auto& tab = bench.dicom();
        bench.hub->updateCurrentCalibrationMode(2);
        // Hub mode 2 and target mode 5 both differ from the 1 that an accepted start sets, so the
        // checks below can tell the two outcomes apart.
        tab.target()->calibrationMode = 5;
        bench.window->clearCalls();
        tab.onCalibrationBtnClicked();
        ASSERT_FALSE(bench.window->calls().empty()) << c.selected;
        const std::string& call = bench.window->calls().back();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The dialog's message after the prefix is left unchecked here.
        EXPECT_EQ(call.rfind("showErrorDialog", 0) == 0, c.refused) << c.selected;
        EXPECT_EQ(bench.hub->readCurrentCalibrationMode(), c.refused ? 2 : 1) << c.selected;
        EXPECT_EQ(tab.target()->calibrationMode, c.refused ? 5 : 1) << c.selected;
    }
}

// The initial value of a slider row under the variant's minimum: the clamped value shown is stored.
TEST(Screens, SetupDicomInitialValueUnderMinimum) {
    // Row 9 models start their DICOM default slider (150 to 200) at 100.
    std::string row9;
    {
        StandardTabBench probe(std::nullopt);
        for (const std::string& key : probe.hub->readProfileManager().modelKeys()) {
            // The arguments are the ones dicomModel uses, so the choice is the DICOM tab's. The
            // loop is written out because dicomModel tests the record, while the initial value
            // belongs to the choice.
            const auto choice = app::setup::chooseBrightnessSlider(key, true, false);
            if (choice.variant == BrightnessSliderVariant::DICOMDefault && choice.initialValue == 100) {
                row9 = key;
                break;
            }
        }
    }
    ASSERT_FALSE(row9.empty());
    DicomTabBench bench(row9);
    auto& tab = bench.dicom();
    // The starting 100 lies under the minimum of 150. The target must hold 150 as well, or a start
    // would calibrate to a brightness the tab does not show.
    EXPECT_EQ(tab.target()->brightness, 150);
    EXPECT_EQ(text(bench, "m_BrightnessValue"), QStringLiteral("150"));
}

// The model of the lab's DICOM monitor (scaler 19, model id 8).
constexpr const char* kLabDicomModel = "21LVD01";

// Renders at 1024 x 738: the lab's DICOM model, and a model with the manual white point on.
TEST(Screens, SetupDicomScreenshots) {
    const QSize size(1024, 738);
    {
        DicomTabBench bench(kLabDicomModel);
        auto& tab = bench.dicom();
        // This model does not edit the white point, so the container takes no height in the
        // picture.
        EXPECT_EQ(tab.whitePointContainerHeight(), 0);
        EXPECT_FALSE(bench.dicomChild<KestPopUpButton>("m_ColorGamutComboBox")->isEnabled());
        ASSERT_TRUE(screen_test::saveScreenshot(screen_test::renderScreen(*tab.view(), size), "setup-dicom", "default"));
    }
    {
        DicomTabBench bench(pictureModeModel());
        allowWhitePointEdit(bench);
        auto& tab = bench.dicom();
        tab.onManualWhitePointSelected(true);
        EXPECT_EQ(tab.whitePointContainerHeight(), 24);
        EXPECT_TRUE(bench.dicomChild<KestTextField>("m_objTextFieldWhitePointX")->isEnabled());
        ASSERT_TRUE(
            screen_test::saveScreenshot(screen_test::renderScreen(*tab.view(), size), "setup-dicom", "manual-white-point"));
    }
}

}  // namespace

namespace {

// Another screen taking the DICOM tab's place clears the start and reset
// buttons' hover and press.
TEST(Screens, SetupDicomDisappearingClearsTheButtonLooks) {
    // The looks are set on the trackers directly, so no real pointer is needed. The trackers
    // belong to the buttons, and the collected pointers stay good because hiding the view does not
    // destroy them.
    DicomTabBench bench(pictureModeModel());
    QWidget& view = *bench.dicom().view();
    // A widget gets a hide event only if it was visible, so the view has to be shown first;
    // processing events lets the showing finish before the looks are set.
    view.show();
    QApplication::processEvents();
    std::vector<app::widgets::HoverTracker*> hovers;
    for (const char* name : {"m_ObjCalibrationButton", "m_ObjResetButton"}) {
        auto* button = bench.dicomChild<app::widgets::KestCustomButton>(name);
        ASSERT_NE(button, nullptr) << name;
        button->hover().setPointerInView(true);
        button->hover().setPressed(true);
        hovers.push_back(&button->hover());
    }
    view.hide();
    for (const app::widgets::HoverTracker* hover : hovers) {
        EXPECT_FALSE(hover->isPointerInView());
        EXPECT_FALSE(hover->isPressed());
    }
}

}  // namespace
