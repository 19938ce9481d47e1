/*
 * Checks how a stored calibration record becomes the validation target, how that target is worded
 * in the target table and which records are refused. The fixture is JSON text that goes through
 * the record reader, so the expected values cover the reader and the conversion together. Later
 * checks change copies of the parsed records, or of the targets made from them, to reach one rule
 * at a time.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ValidationRunTestKit.h"
#include "records/MCCJSONHelper.h"
#include "screens/validation/LastCalibrationTarget.h"

namespace {

using app::records::MCCJSONHelper;
using app::records::profileData;
using app::records::ProfileDataList;
using namespace app::validation;

// Two records of a ".mcc" file: an HLG calibration of picture mode 2 and a
// DICOM calibration with eleven knee points of picture mode 5.
constexpr const char* kRecords = R"([
 {"jsonID":1,"pictureMode":2,"targetBrightness":1000,"targetColorTemp":6504,
  "colorTriangleRedX1":0.708,"colorTriangleRedY1":0.292,"colorTriangleGreenX2":0.17,"colorTriangleGreenY2":0.797,
  "colorTriangleBlueX3":0.131,"colorTriangleBlueY3":0.046,"calibrationResultTragetGamma":2.4,
  "calibrationResultWhitePointX":0.3127,"calibrationResultWhitePointY":0.329,"targetColorGamut":13,
  "calibrationMode":12,"calibratedHDROption":4,"calibratedSystemGamma":1.1,"peakBrightnessOption":3,
  "gammaOption":2,"3DLUToption":0,"isManualWhitePoint":1,"whitePointX":0.314,"whitePointY":0.351,
  "numberOfKneePoints":3,"kneePoints":[100,200,300],"calibrationResultTargetBlackBrightness":0.05,
  "calibrationResultHDRMaxBrightness":1000,"calibrationResultHDRMinBrightness":0.005},
 {"jsonID":2,"pictureMode":5,"targetBrightness":350,"targetColorTemp":7500,"calibrationResultTragetGamma":3.0,
  "targetColorGamut":11,"colorTriangleRedX1":0.6,"colorTriangleRedY1":0.3,"calibrationMode":11,
  "numberOfKneePoints":11,"kneePoints":[1,2,3,4,5,6,7,8,9,10,11],
  "calibrationResultDICOMMinBrightness":0.5,"calibrationResultDICOMMaxBrightness":350}
])";

// Parses both records afresh, so a caller can change its copy without touching another test.
// EXPECT is used because ASSERT returns without a value and cannot stand in a function that
// returns one; a failed parse therefore does not end the test here, and the first test checks the
// size before it indexes.
std::vector<profileData> readFixture() {
    ProfileDataList records;
    EXPECT_EQ(MCCJSONHelper::parseJSON(std::string(kRecords), &records), 0);
    return records;
}

TEST_F(Screens, ValidationRunLastCalibrationFromStoredRecords) {
    const std::vector<profileData> fixture = readFixture();
    ASSERT_EQ(fixture.size(), 2U);

    const MainViewData hlg = lastCalibrationTarget(fixture[0]);
    EXPECT_EQ(hlg.brightness, 1000);
    EXPECT_EQ(hlg.colorTemp, 6504);
    EXPECT_FLOAT_EQ(hlg.gamma, 2.4F);
    // 0.3127F widened to double is not equal to the double literal 0.3127, so this exact
    // comparison needs the cast.
    EXPECT_DOUBLE_EQ(hlg.whitePoint.x, static_cast<double>(0.3127F)) << "the float widened";
    EXPECT_NEAR(hlg.targetCoords.GreenY2, 0.797, 1e-6);
    EXPECT_EQ(hlg.colorGamut, 13);
    EXPECT_EQ(hlg.PictureMode, 2);
    EXPECT_EQ(hlg.calibrationMode, 4) << "stored mode 12 is HDR";
    EXPECT_EQ(hlg.iInputHDROption, 4);
    EXPECT_FLOAT_EQ(hlg.fSystemGamma, 1.1F);
    EXPECT_EQ(hlg.iPeakBrightnessOption, 3);
    EXPECT_EQ(hlg.iGammaOption, 2);
    EXPECT_TRUE(hlg.bManualWhitePoint);
    EXPECT_NEAR(hlg.dManualWhitepointX, 0.314, 1e-6);
    EXPECT_EQ(hlg.iNoOfKneePoints, 3);
    EXPECT_FLOAT_EQ(hlg.fKneePoints[2], 300.0F);
    // The record lists three knee points, 100, 200 and 300, so index 3 is the first entry past the
    // count and stays zero.
    EXPECT_FLOAT_EQ(hlg.fKneePoints[3], 0.0F);
    EXPECT_NEAR(hlg.dTargetBlackBrightness, 0.05, 1e-6);
    const auto limits = calibrationRecordLimits(fixture[0]);
    EXPECT_DOUBLE_EQ(limits.hdrMaxBrightness, 1000.0);
    EXPECT_NEAR(limits.hdrMinBrightness, 0.005, 1e-6);

    // This record lists the knee points 1 to 11 with a count of 11. The reader lowers the count to
    // 10, so index 9 holds 10 and the eleventh point is dropped.
    const MainViewData dicomTarget = lastCalibrationTarget(fixture[1]);
    EXPECT_EQ(dicomTarget.calibrationMode, 1) << "stored mode 11 is DICOM";
    EXPECT_EQ(dicomTarget.iNoOfKneePoints, 10) << "the record reader clamps the count";
    EXPECT_FLOAT_EQ(dicomTarget.fKneePoints[9], 10.0F);
    // A record that still holds a count of 11 copies no knee point.
    profileData eleven = fixture[1];
    // The count is set by hand because the reader has already lowered it to 10. This reaches the
    // conversion's own clamp, where the reported count is still 10 but the points are skipped,
    // unlike the parsed record, whose count of 10 copies them.
    eleven.numberOfKneePoints = 11;
    const MainViewData elevenTarget = lastCalibrationTarget(eleven);
    EXPECT_EQ(elevenTarget.iNoOfKneePoints, 10) << "a count above ten is clamped";
    for (float knee : elevenTarget.fKneePoints) EXPECT_FLOAT_EQ(knee, 0.0F) << "a count of 11 copies no knee point";
    // The second record has no manual white point keys, so the flag reads false and the coordinate
    // zero.
    EXPECT_FALSE(dicomTarget.bManualWhitePoint);
    EXPECT_DOUBLE_EQ(dicomTarget.dManualWhitepointX, 0.0);
    EXPECT_DOUBLE_EQ(calibrationRecordLimits(fixture[1]).dicomMaxBrightness, 350.0);
}

TEST_F(Screens, ValidationRunCalibrationModeMapping) {
    // 10, 11 and 12 each have a mode of their own. 9 and 13 sit just outside that range and, like
    // 0 and 42, fall back to mode 2.
    const std::pair<int, int> cases[] = {{11, 1}, {10, 3}, {12, 4}, {9, 2}, {13, 2}, {0, 2}, {42, 2}};
    for (const auto& [recordMode, mode] : cases) EXPECT_EQ(targetCalibrationMode(recordMode), mode) << "stored " << recordMode;
}

TEST_F(Screens, ValidationRunTargetTableTexts) {
    const std::vector<profileData> fixture = readFixture();
    const QString max = QStringLiteral("%1 cd/m²").arg(text("Max"));

    MainViewData hlg = lastCalibrationTarget(fixture[0]);
    TargetTableTexts texts = targetTableTexts(hlg, true, {});
    EXPECT_EQ(texts.brightness, max) << "1000 is the maximum";
    EXPECT_EQ(texts.gamma, QStringLiteral("2.40")) << "HDR option 4 shows its gamma";
    EXPECT_EQ(texts.gammaCaption, text("T_GAMMA_EOTF"));
    EXPECT_EQ(texts.colorTemperature, QStringLiteral("6504 °K"));
    EXPECT_EQ(texts.red, QStringLiteral("(0.7080, 0.2920)")) << "BT.2020's standard primaries";
    // 600 lies below the maximum, so only the second argument decides the text: false gives the
    // Max wording and true gives the number. With 1000 both would read the same.
    hlg.brightness = 600;
    EXPECT_EQ(targetTableTexts(hlg, false, {}).brightness, max) << "HDR brightness hidden by the preference";
    EXPECT_EQ(targetTableTexts(hlg, true, {}).brightness, QStringLiteral("600 cd/m²"));

    const MainViewData dicomTarget = lastCalibrationTarget(fixture[1]);
    texts = targetTableTexts(dicomTarget, true, {});
    EXPECT_EQ(texts.brightness, QStringLiteral("350 cd/m²"));
    EXPECT_EQ(texts.gamma, text("T_DICOM"));
    EXPECT_EQ(texts.gammaCaption, text("T_GAMMA"));
    EXPECT_EQ(texts.red, QStringLiteral("(0.6000, 0.3000)")) << "a custom gamut shows its own primaries";

    struct GammaCase {
        float gamma;
        std::int32_t hdrOption;
        QString shown;
    };
    // A gamma of 3.0 is shown as DICOM even with HDR option 2, so that value wins over the option.
    // At 2.4 the option decides: 1 and 3 give PQ, 2 gives HLG, and 0 and 4 give the number with
    // two decimals.
    const GammaCase gammas[] = {
        {3.0F, 2, text("T_DICOM")},         {3.42F, 0, QStringLiteral("BT.1886")}, {3.3F, 0, QStringLiteral("sRGB")},
        {2.4F, 1, text("T_PQ")},            {2.4F, 3, text("T_PQ")},               {2.4F, 2, text("T_HLG")},
        {2.4F, 4, QStringLiteral("2.40")},  {2.4F, 0, QStringLiteral("2.40")},
    };
    for (const GammaCase& c : gammas) {
        MainViewData target;
        target.gamma = c.gamma;
        target.iInputHDROption = c.hdrOption;
        EXPECT_EQ(targetTableTexts(target, true, {}).gamma, c.shown) << c.gamma << " option " << c.hdrOption;
    }

    // Starts from the DICOM record, whose own red is (0.6, 0.3), and changes the gamut to 3. Red
    // then reads (0.6400, 0.3300), which shows that the gamut replaces the record's primaries.
    // Brightness 1000 reads as Max in mode 2 as it does in HDR mode 4.
    MainViewData srgb = lastCalibrationTarget(fixture[1]);
    srgb.colorGamut = 3;
    srgb.calibrationMode = 2;
    srgb.brightness = 1000;
    texts = targetTableTexts(srgb, true, {});
    EXPECT_EQ(texts.red, QStringLiteral("(0.6400, 0.3300)")) << "sRGB shows its standard primaries";
    EXPECT_EQ(texts.brightness, max);
}

// Only a number that is not finite keeps a record from the run: one without a
// calibration (all zero), of an unknown mode or gamut is validated against.
TEST_F(Screens, ValidationRunRefusesOnlyRecordsWithNumbersThatAreNotFinite) {
    // The untouched stored record must be accepted first; otherwise the refusals below could come
    // from the base record and not from the spoiled field.
    EXPECT_FALSE(unusableRecordReason(validation_test::storedRecord(0)).has_value());
    const std::vector<profileData> fixture = readFixture();
    EXPECT_FALSE(unusableRecordReason(fixture[0]).has_value());
    EXPECT_FALSE(unusableRecordReason(fixture[1]).has_value());

    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the tables can capture nothing. That is why
        // they make their own NaN, while the check that uses the local one stands outside the
        // table.
        void (*spoil)(profileData&);
    };
    const Case usable[] = {
        {"no record (zero-filled)", [](profileData& r) { r = profileData{}; }},
        {"unknown mode", [](profileData& r) { r.calibrationMode = 14; }},
        {"unknown gamut", [](profileData& r) { r.targetColorGamut = 15; }},
        {"negative gamut", [](profileData& r) { r.targetColorGamut = -1; }},
    };
    for (const Case& c : usable) {
        profileData record = validation_test::storedRecord(0);
        c.spoil(record);
        EXPECT_FALSE(unusableRecordReason(record).has_value()) << c.what;
    }

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"non-finite gamma", [](profileData& r) { r.stCalibrationResult.fTargetGamma = std::nanf(""); }},
        {"infinite primary", [](profileData& r) { r.stCalibrationResult.stPrimaries.BlueX3 = HUGE_VAL; }},
        {"non-finite knee", [](profileData& r) {
             // The count of 2 brings index 1 into the used part of the list, so the NaN sits in a
             // knee point that counts.
             r.numberOfKneePoints = 2;
             r.kneePoints[1] = std::nanf("");
         }},
    };
    for (const Case& c : cases) {
        // Each case spoils a new copy, so one bad number at a time has to be enough for a refusal.
        profileData record = validation_test::storedRecord(0);
        c.spoil(record);
        EXPECT_TRUE(unusableRecordReason(record).has_value()) << c.what;
    }
    profileData record = validation_test::storedRecord(0);
    record.stCalibrationResult.d_HDR_Max_Brightness = nan;
    EXPECT_TRUE(unusableRecordReason(record).has_value());
}

}  // namespace
