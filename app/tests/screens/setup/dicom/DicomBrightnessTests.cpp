#include <string>

#include <QTest>

#include <gtest/gtest.h>

#include "DicomTabBench.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

namespace {

using app::setup::BrightnessSliderVariant;
using app::widgets::KestSlider;
using app::widgets::KestTextField;

// The tab on the model whose DICOM slider spans 100 to 500 (the 100-to-120 model).
class DicomBrightness {
public:
    DicomBrightness() {
        model = DicomTabBench::dicomModel(BrightnessSliderVariant::DICOMRange100To500,
                                          [](const auto& record) { return record.bIsEnableBrightnessTextBoxDICOMTab; });
        if (model.empty()) model = DicomTabBench::dicomModel(BrightnessSliderVariant::DICOMRange100To500);
        EXPECT_FALSE(model.empty());
        bench = std::make_unique<DicomTabBench>(model);
        bench->dicom();
    }
    app::setup::DICOMViewController& tab() { return bench->dicom(); }
    KestSlider* slider() { return tab().brightnessSlider()->readSliderForMonitorName(model); }
    KestTextField* field(const char* name) { return bench->dicomChild<KestTextField>(name); }
    // Types `keys` into an emptied field and, when `finish`, ends the editing.
    QString type(const char* name, const QString& keys, bool finish = false) {
        KestTextField* target = field(name);
        target->setEnabled(true);
        target->setReadOnly(false);
        target->clear();
        for (const QChar key : keys) QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(key), Qt::NoModifier);
        if (finish) QTest::keyClick(target, Qt::Key_Return);
        return target->text();
    }
    std::string model;
    std::unique_ptr<DicomTabBench> bench;
};

// The slider's bottom on this model stands for 120; the top is shown as its number.
TEST(Screens, SetupDicomSliderMoves) {
    DicomBrightness t;
    struct Case { int position; int stored; const char* shown; };
    for (const Case& c : {Case{100, 120, "120"}, Case{150, 150, "150"}, Case{500, 500, "500"}}) {
        t.slider()->setValue(c.position);
        EXPECT_EQ(t.tab().target()->brightness, c.stored) << c.position;
        EXPECT_EQ(t.field("m_BrightnessValue")->text(), QString::fromLatin1(c.shown)) << c.position;
    }
}

// A brightness from outside the tab (a profile's luminance) moves the slider
// and the texts; the target's brightness stays.
TEST(Screens, SetupDicomOutsideBrightnessIsShownNotTaken) {
    DicomBrightness t;
    const int held = t.tab().target()->brightness;
    ASSERT_NE(held, 250);
    t.tab().updateBrightnessSliderValue(250);
    EXPECT_EQ(t.slider()->value(), 250);
    EXPECT_EQ(t.field("m_BrightnessValue")->text(), QStringLiteral("250"));
    EXPECT_EQ(t.tab().target()->brightness, held);
    t.tab().updateBrightnessSliderValue(900);  // above the slider: shown as given, the slider at its top
    EXPECT_EQ(t.slider()->value(), 500);
    EXPECT_EQ(t.field("m_BrightnessValue")->text(), QStringLiteral("900"));
    EXPECT_EQ(t.tab().target()->brightness, held);
}

// Typing 1, 12, 120 on the 100-500 slider; ending at 12 clamps to 100.
TEST(Screens, SetupDicomTypedBrightness) {
    DicomBrightness t;
    struct Step { const char* keys; bool finish; const char* shown; int slider; int brightness; };
    const int start = t.slider()->value();
    const int held = t.tab().target()->brightness;
    for (const Step& s : {Step{"1", false, "1", start, held}, Step{"12", false, "12", start, held},
                          Step{"120", false, "120", 120, 120}, Step{"12", true, "100", 100, 100}}) {
        EXPECT_EQ(t.type("m_BrightnessValue", QString::fromLatin1(s.keys), s.finish), QString::fromLatin1(s.shown)) << s.keys;
        EXPECT_EQ(t.slider()->value(), s.slider) << s.keys;
        EXPECT_EQ(t.tab().target()->brightness, s.brightness) << s.keys;
    }
    // A fourth character is taken back at once.
    EXPECT_EQ(t.type("m_BrightnessValue", QStringLiteral("1234")), QStringLiteral("123"));
}

// Letters are refused in the brightness field: digits only on this tab.
TEST(Screens, SetupDicomBrightnessDigitsOnly) {
    DicomBrightness t;
    EXPECT_EQ(t.type("m_BrightnessValue", QStringLiteral("2m")), QStringLiteral("2"));
    EXPECT_EQ(t.type("m_BrightnessValue", QStringLiteral("max"), true), QStringLiteral("100"));
    EXPECT_NE(t.tab().target()->brightness, 1000);
}

// A typed value is the one a start lends, also when the editing has not ended.
TEST(Screens, SetupDicomTypedThenStart) {
    DicomBrightness t;
    t.type("m_BrightnessValue", QStringLiteral("300"));
    t.tab().onCalibrationBtnClicked();
    ASSERT_TRUE(t.bench->hub->readCurrentCalibrationData());
    EXPECT_EQ(t.bench->hub->readCurrentCalibrationData()->brightness, 300);
    t.type("m_BrightnessValue", QStringLiteral("12"));
    t.tab().onCalibrationBtnClicked();
    EXPECT_EQ(t.bench->hub->readCurrentCalibrationData()->brightness, 100);
    EXPECT_EQ(t.field("m_BrightnessValue")->text(), QStringLiteral("100"));
}

// White point fields: "0." and four digits; a refused fraction shows "0." alone while typing.
TEST(Screens, SetupDicomWhitePointEntry) {
    DicomTabBench bench(DicomTabBench::dicomModel(BrightnessSliderVariant::DICOMDefault));
    bench.useChangedModel([](auto& record) { record.bIsEnableWhitepointTextBoxDICOMTab = true; });
    auto& tab = bench.dicom();
    tab.onManualWhitePointSelected(true);
    auto* x = bench.dicomChild<KestTextField>("m_objTextFieldWhitePointX");
    const auto type = [x](const QString& keys, bool finish = false) {
        x->clear();
        for (const QChar key : keys) QTest::sendKeyEvent(QTest::Click, x, Qt::Key_unknown, QString(key), Qt::NoModifier);
        if (finish) QTest::keyClick(x, Qt::Key_Return);
        return x->text();
    };
    struct Case { const char* keys; bool finish; const char* shown; };
    for (const Case& c : {Case{"1.5", false, "0.5"}, Case{"0.12345", false, "0.1234"}, Case{"0.31a", false, "0."},
                          Case{"0.31a", true, "0.31"}}) {
        EXPECT_EQ(type(QString::fromLatin1(c.keys), c.finish), QString::fromLatin1(c.shown)) << c.keys;
    }
    // An accepted point reaches the target's white point; its temperature reaches the preview unclamped.
    bench.whitePointTemperature = 4000.9;
    type(QStringLiteral("0.3"), true);
    EXPECT_DOUBLE_EQ(tab.target()->whitePoint.x, 0.3);
    EXPECT_EQ(tab.target()->colorTemp, 4000);
    ASSERT_FALSE(bench.previews.empty());
    EXPECT_EQ(bench.previews.back().first, "preview_Image_02.png");
    EXPECT_FLOAT_EQ(bench.previews.back().second.fCCT, 4000.0F);
    // A point off the chromaticity diagram is refused: the accepted one comes back.
    EXPECT_EQ(type(QStringLiteral("99999"), true), QStringLiteral("0.3000"));
    EXPECT_DOUBLE_EQ(tab.target()->whitePoint.x, 0.3);
}

// The standard tab's slider at "Max" never lands in the DICOM target.
TEST(Screens, SetupDicomNoCrossTalk) {
    const std::string model = DicomTabBench::dicomModel(BrightnessSliderVariant::DICOMDefault);
    ASSERT_FALSE(model.empty());
    DicomTabBench bench(model);
    auto& standard = bench.tab();
    auto& dicom = bench.dicom();
    const int before = dicom.target()->brightness;
    KestSlider* standardSlider = standard.brightnessSlider()->readSliderForMonitorName(model);
    ASSERT_NE(standardSlider, nullptr);
    standardSlider->setValue(standardSlider->minimum());
    standardSlider->setValue(standardSlider->maximum());
    EXPECT_EQ(standard.target()->brightness, 1000);
    EXPECT_EQ(dicom.target()->brightness, before);
    EXPECT_EQ(bench.dicomChild<KestTextField>("m_BrightnessValue")->text(), QString::number(before));
}

}  // namespace
