/*
 * Types and pastes text into the HDR tab's entry fields and checks what the entry filters make of
 * it. The fixture's retype sends single keys, paste inserts the whole text at once, and finish
 * presses Return, which commits or refuses the entry. Committed brightness values collect in
 * applied. Tests that need titles install a lookup returning the key itself and clear it at the
 * end, because it lives outside the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>

#include "engine/values/LocalizedText.h"
#include "screens/hdr_target/HdrBrightnessLimit.h"
#include "screens/hdr_target/HdrEntryFields.h"
#include "screens/hdr_target/HdrFieldEntry.h"
#include "HdrTargetFixture.h"

namespace {


TEST_F(Screens, HdrEntryKneeTextTable) {
    struct Case {
        const char* typed;
        bool pasted;
        const char* shown;
    };
    // Typed text is filtered key by key: 7 becomes "7." and the next 5 gives 7.5, so 755 loses its
    // last digit. Pasted text arrives whole, so 250 is held to "100." and 50.123 keeps two
    // decimals. An entry with a minus sign ends at the accepted 50.0, while letters alone leave
    // "0.".
    const Case cases[] = {
        {"7", false, "7."},       {"75", false, "7.5"},       {"755", false, "7.5"},   {"1.2.3", false, "1.2"},
        {"abc", false, "0."},     {"250", true, "100."},      {" 50.5 ", true, "50.5"}, {"50.123", true, "50.12"},
        {"50.1234", true, "50.12"}, {"7.05", true, "7.0"},
        {"-5", false, "50.0"},    {"-5.", true, "50.0"},      {"٥", true, "0."},
    };
    // Knee fields start read-only and would ignore the typed keys.
    editor.setFieldsEditable(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        editor.entryFields().setAcceptedText(&knee(2), "50.0");
        if (c.pasted) {
            paste(knee(2), QString::fromUtf8(c.typed));
        } else {
            retype(knee(2), QString::fromUtf8(c.typed));
        }
        EXPECT_EQ(knee(2).text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(Screens, HdrEntryBrightnessTextTable) {
    struct Case {
        const char* typed;
        const char* shown;
        std::vector<int> applied;
    };
    app::values::setLocalizedTextLookup([](const char* key) { return QString::fromUtf8(key); });
    // The fixture's limit is 600: 600 is kept, while 601 turns into Max and applies 1000, not 600.
    // The 6 and 60 typed on the way to 600 are not applied. An emptied field returns to 250 and
    // applies nothing.
    const Case cases[] = {
        {"MaX", "Max", {1000}}, {"600", "600", {600}}, {"601", "Max", {1000}},
        {"12a", "12", {12}},    {"1234", "123", {123}}, {"", "250", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        editor.entryFields().setAcceptedText(&brightness, "250");
        applied.clear();
        retype(brightness, QString::fromUtf8(c.typed));
        finish(brightness);
        EXPECT_EQ(brightness.text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(applied, c.applied);
    }
    app::values::setLocalizedTextLookup({});
}

TEST_F(Screens, HdrEntryWhitePointKeepsItsOwnFraction) {
    paste(whiteX, "0.123456");
    // The text is cut after four decimals; rounding would give 0.1235.
    EXPECT_EQ(whiteX.text(), "0.1234");
    finish(whiteX);
    EXPECT_EQ(whiteX.text(), "0.1234");

    // A fraction accepted in a knee field never completes the white point.
    retype(knee(2), "7.5");
    retype(whiteX, "x");
    EXPECT_EQ(whiteX.text(), "0.");
    finish(whiteX);
    EXPECT_EQ(whiteX.text(), "0.1234");
}

// Paired with its y, a white point off the chromaticity diagram is not
// reported while typed and is refused at Return: both fields show the point again.
TEST_F(Screens, HdrEntryWhitePointOffTheDiagramIsRefused) {
    QLineEdit whiteY;
    whiteY.resize(80, 20);
    whiteY.setText("0.3290");
    auto& fields = editor.entryFields();
    fields.attach(&whiteY, app::hdrtarget::HdrFieldKind::WhitePoint);
    fields.pairAsWhitePoint(&whiteX, &whiteY);
    std::vector<std::string> reported;
    QObject::connect(&fields, &app::hdrtarget::HdrEntryFields::whitePointEdited,
                     [&](QLineEdit*) { reported.push_back(whiteX.text().toStdString()); });
    // The entry is shown as 0.9999. With y at 0.3290 the sum is 1.3289, and the x and y of a
    // chromaticity cannot add up to more than 1.
    retype(whiteX, "99999");
    EXPECT_EQ(whiteX.text(), "0.9999");
    finish(whiteX);
    EXPECT_EQ(whiteX.text(), "0.3127");
    EXPECT_EQ(whiteY.text(), "0.3290");
    EXPECT_TRUE(reported.empty()) << reported.size() << " points off the diagram reported";
    retype(whiteX, "0.3");
    finish(whiteX);
    EXPECT_EQ(whiteX.text(), "0.3");
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), "0.3");
}

TEST_F(Screens, HdrEntryContrastWhiteTakesFiveDigitsWhileTyping) {
    retype(contrast, "123456");
    EXPECT_EQ(contrast.text(), "12345");
    retype(contrast, "12a");
    EXPECT_EQ(contrast.text(), "12");
}

TEST_F(Screens, HdrEntryNothingChangesWhileTheTabIsNotCurrent) {
    editor.setFieldsEditable(true);
    // The editable fields still receive the keys, but the filters stand aside: no dot is added,
    // nothing is clamped or applied, and the slider stays at 50.
    tab.current = false;
    retype(knee(2), "250");
    retype(brightness, "9999");
    finish(brightness);
    EXPECT_EQ(knee(2).text(), "250");
    EXPECT_EQ(brightness.text(), "9999");
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(percent(2), 50.0);
}

TEST_F(Screens, HdrEntryPeakLevelTitlesAndLimits) {
    using namespace app::models;
    app::values::setLocalizedTextLookup([](const char* key) { return QString::fromUtf8(key); });
    EXPECT_EQ(app::hdrtarget::peakBrightnessOptionOfTitle("T_HIGH", false), PEAK_BRIGHTNESS_HIGH);
    // The flag selects the set of titles, so T_VERY_HIGH matches no level without it.
    EXPECT_EQ(app::hdrtarget::peakBrightnessOptionOfTitle("T_VERY_HIGH", false), PEAK_BRIGHTNESS_NONE);
    EXPECT_EQ(app::hdrtarget::peakBrightnessOptionOfTitle("T_VERY_HIGH", true), PEAK_BRIGHTNESS_EXTENDED_VERY_HIGH);
    EXPECT_EQ(app::hdrtarget::peakBrightnessOptionOfTitle("T_NORMAL", true), PEAK_BRIGHTNESS_EXTENDED_NORMAL);
    app::values::setLocalizedTextLookup({});

    T_S_MONITOR_MODEL_INFORMATION model;
    model.nMaxPeakBrigntness = 1000;
    model.stPeakBrightnessInfo.dTargetPeakBrightness = {{PEAK_BRIGHTNESS_NORMAL, 600}};
    app::values::BrightnessModelLists lists;
    lists.peakBrightnessRaisedBy150 = {"RAISED"};
    EXPECT_EQ(app::hdrtarget::brightnessLimit(PEAK_BRIGHTNESS_NORMAL, model, "PLAIN", lists), 600);
    // The level's own 600 is the base, not the model's 1000; a model on the list gets 150 more,
    // which makes 750.
    EXPECT_EQ(app::hdrtarget::brightnessLimit(PEAK_BRIGHTNESS_NORMAL, model, "RAISED", lists), 750);
    // No level matched: the limit is 0, whatever the model's highest peak.
    EXPECT_EQ(app::hdrtarget::brightnessLimit(PEAK_BRIGHTNESS_NONE, model, "PLAIN", lists), 0);
    // 1 is above the limit 0 and becomes 1000; 0 is not above it and stays 0.
    EXPECT_EQ(app::hdrtarget::applyBrightnessLimit(1, 0).brightness, 1000);
    EXPECT_EQ(app::hdrtarget::applyBrightnessLimit(0, 0).brightness, 0);
}

}  // namespace
