/*
 * Checks how a requested brightness becomes the one to aim for, using small model lists built in
 * the test. A model's correction rule gives the basic answer. The picture-mode lookup sits on top
 * of it, where a label may pick a preset, keep the request or leave it to the rule, and peak
 * brightness is raised through a list of its own. The picture-mode test replaces the shared text
 * lookup and has to put it back before it ends.
 */
#include "engine/values/BrightnessTargets.h"

#include <gtest/gtest.h>

#include "engine/values/LocalizedText.h"

namespace {

using namespace app::values;
using namespace app::models;

// One invented model per list, so each rule is reached by name.
BrightnessModelLists testLists() {
    BrightnessModelLists lists;
    // The position of a set decides its rule: the first is rule A, the eighth rule H. So setP
    // follows rule B and setQ rule F, which the expected values below rely on.
    lists.correctionRules = {{{"ruleA"}, {"setP", "setP peak"}, {"ruleC"}, {"ruleD"}, {"ruleE"},
                              {"ruleF", "setQ"}, {"ruleG"}, {"ruleH"}}};
    // ruleH also has a correction rule, so labels outside its preset set can still be corrected.
    lists.pictureModePresets = {{{"setP", "setP peak"}, {"setQ"}, {"setR"}, {"ruleH"}}};
    lists.peakBrightnessRaisedBy150 = {"setP peak"};
    return lists;
}

TEST(BrightnessTargets, CorrectsTheRequestedBrightnessByTheModelRule) {
    struct Case {
        const char* model;
        bool isDICOM;
        std::int32_t requested;
        std::int32_t targeted;
    };
    // Many rows sit on both sides of a limit, such as 600 and 601 for rule A. Below 180, rules C
    // and D fit twice the request minus 180: 2 * 150 - 180 = 120 and 2 * 179 - 180 = 178.
    // Upper-case RULEA matches no list, so 100 stays 100 instead of becoming 120.
    const Case cases[] = {
        {"unlisted", false, 150, 150}, {"unlisted", false, 200, 200}, {"unlisted", false, 201, 1000},
        {"setP", false, 201, 1000},
        {"ruleA", false, 100, 120},    {"ruleA", false, 600, 600},    {"ruleA", false, 601, 1000},
        {"ruleA", false, 99, 99},
        {"ruleC", false, 150, 120},    {"ruleC", false, 100, 20},     {"ruleC", false, 180, 180},
        {"ruleC", false, 270, 270},    {"ruleC", false, 271, 1000},
        {"ruleD", false, 300, 300},    {"ruleD", false, 301, 1000},   {"ruleD", false, 179, 178},
        {"ruleE", false, 100, 180},    {"ruleE", false, 950, 950},    {"ruleE", false, 951, 1000},
        {"ruleF", false, 299, 250},    {"ruleF", false, 300, 300},    {"ruleF", false, 601, 1000},
        {"ruleG", false, 400, 400},    {"ruleG", false, 401, 1000},   {"ruleG", false, 50, 50},
        {"ruleH", true, 800, 800},     {"ruleH", true, 100, 100},     {"ruleH", false, 800, 1000},
        {"ruleH", false, 100, 250},    {"ruleH", false, 400, 400},
        {"RULEA", false, 100, 100},
    };
    const BrightnessModelLists lists = testLists();
    for (const Case& c : cases) {
        EXPECT_EQ(getActualBrightnessValue(c.requested, c.model, c.isDICOM, lists), c.targeted)
            << c.model << (c.isDICOM ? " DICOM " : " ") << c.requested;
    }
}

TEST(BrightnessTargets, TakesPresetsOfPictureModesByModelSet) {
    // The angle brackets make a translated label differ from its key, so the last row can show
    // that the bare key is not accepted.
    setLocalizedTextLookup([](const char* key) { return QStringLiteral("<%1>").arg(QString::fromUtf8(key)); });
    const QString calibration = QStringLiteral("<T_CALIBRATION_FOR_PICTUREMODE>");
    const QString slot1 = QStringLiteral("<T_PICTUREMODE_CALIBRATION_1>");
    const QString slot2 = QStringLiteral("<T_PICTUREMODE_CALIBRATION_2>");
    const std::map<T_E_PICTUREMODE, std::int32_t> presets = {
        {PICTUREMODE_CALIBRATION, 110}, {PICTUREMODE_SRGB, 90},   {PICTUREMODE_BT709, 95},
        {PICTUREMODE_P3_D65, 85},       {PICTUREMODE_ADOBE_RGB, 160}, {PICTUREMODE_BT2020, 175},
        {PICTUREMODE_CALIBRATION_SLOT_1, 140}, {PICTUREMODE_CALIBRATION_SLOT_2, 150},
    };
    struct Case {
        const char* model;
        QString label;
        std::int32_t requested;
        bool isDICOM;
        std::int32_t targeted;
    };
    // The same label can act differently by set: BT.709 gives setP its preset of 95, while setQ
    // does not use that preset and keeps 299.
    const Case cases[] = {
        {"setP", calibration, 250, false, 1000},  // corrected by rule B
        {"setP", "sRGB", 250, false, 90},
        {"setP", "BT.709", 250, false, 95},
        {"setP", "P3-D65", 250, false, 85},
        {"setP", "AdobeRGB", 250, false, 160},
        {"setP", "BT.2020", 250, false, 175},
        {"setP", "REC2020", 250, false, 250},     // other labels keep the request
        {"setQ", calibration, 299, false, 250},   // corrected by rule F
        {"setQ", "sRGB", 299, false, 90},
        {"setQ", "P3-D65", 299, false, 85},
        {"setQ", "BT.709", 299, false, 299},
        {"setR", "sRGB", 500, false, 90},
        {"setR", "sRGB", 120, false, 90},
        {"setR", calibration, 500, false, 110},
        {"setR", "P3-D65", 500, false, 85},
        {"setR", "AdobeRGB", 500, false, 500},
        {"ruleH", slot1, 800, false, 140},
        {"ruleH", slot2, 800, false, 150},
        {"ruleH", "sRGB", 800, false, 1000},      // other labels are corrected by rule H
        {"ruleH", "sRGB", 800, true, 800},
        {"unlisted", "sRGB", 300, false, 1000},
        {"unlisted", calibration, 150, false, 150},
        {"setP", "T_CALIBRATION_FOR_PICTUREMODE", 250, false, 250},  // the key is no label in this language
    };
    const BrightnessModelLists lists = testLists();
    for (const Case& c : cases) {
        EXPECT_EQ(findBrightnessValueForPictureMode(c.requested, c.model, c.isDICOM, c.label, presets, lists),
                  c.targeted)
            << c.model << " " << c.label.toStdString() << " " << c.requested;
    }
    // A failed EXPECT does not leave the test, so this reset is reached and later tests do not
    // inherit the bracketed texts.
    setLocalizedTextLookup({});
}

// A label that would take a preset but finds no entry in the map goes to the model rule, unlike a
// label the set does not use: 299 becomes 250 by rule F.
TEST(BrightnessTargets, FallsBackToTheCorrectedBrightnessWithoutAPreset) {
    const BrightnessModelLists lists = testLists();
    EXPECT_EQ(findBrightnessValueForPictureMode(299, "setQ", false, "sRGB", {}, lists), 250);
    EXPECT_EQ(findBrightnessValueForPictureMode(250, "setP", false, "BT.709", {{PICTUREMODE_SRGB, 90}}, lists), 1000);
}

TEST(BrightnessTargets, RaisesThePeakBrightnessOfListedModels) {
    const BrightnessModelLists lists = testLists();
    EXPECT_EQ(getCorrectedPeakBrightness(400, "setP peak", lists), 550);
    EXPECT_EQ(getCorrectedPeakBrightness(400, "setP", lists), 400);
    EXPECT_EQ(getCorrectedPeakBrightness(400, "unlisted", lists), 400);
}

// Doubling INT32_MIN or adding 150 to INT32_MAX would leave the 32-bit range, so both results are
// expected to stop at the limit.
TEST(BrightnessTargets, NeverWrapsExtremeRequests) {
    const BrightnessModelLists lists = testLists();
    EXPECT_EQ(getActualBrightnessValue(INT32_MIN, "ruleC", false, lists), INT32_MIN);
    EXPECT_EQ(getCorrectedPeakBrightness(INT32_MAX, "setP peak", lists), INT32_MAX);
}

}  // namespace
