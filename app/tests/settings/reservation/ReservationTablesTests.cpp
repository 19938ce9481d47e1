// The three tables of the pop-up as fixture preference files fill them.
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ReservationTestSupport.h"
#include "settings/reservation/ReservationCellTexts.h"
#include "widgets/KestView.h"

namespace {

using namespace reservation_testing;
using app::reservation::readReservationResult;
using app::reservation::readReservationTarget;

// One preference file and what the pop-up must show for it. Cells are pointers to outlet members,
// so the table can be built before a pop-up exists; a cell left out of the list is not checked.
struct FixtureCase {
    const char* fixture;
    std::vector<std::pair<Cell, QString>> cells;
    bool previousReservationShown;
    friend void PrintTo(const FixtureCase& test, std::ostream* out) { *out << test.fixture; }
};

const std::vector<FixtureCase>& fixtureCases() {
    // The four files cover no earlier reservation, an ordinary earlier run, an HDR run and entries
    // of the wrong kind. In the last, an unreadable value gives -- in its own cell while its
    // neighbours are still filled: red fails, yet green shows its coordinates.
    static const std::vector<FixtureCase> cases = {
        {"no-previous-reservation.plist",
         {{&O::m_goalPictureMode, "REC709"},
          {&O::m_goalColorGamut, "AdobeRGB"},
          {&O::m_goalBrightness, "120 cd/m²"},
          {&O::m_goalColorTemp, "6500 °K"},
          {&O::m_goalGammaLbl, "Gamma"},
          {&O::m_goalGamma, "2.20"},
          {&O::m_goalRed, "Native"},
          {&O::m_goalBlue, "Native"},
          {&O::m_goalCalibrationMode, "(1DLUT)"},
          {&O::m_nextScheduledTime, "2030-01-05 21:00"},
          {&O::m_previouslySavedBrightness, ""},
          {&O::m_previouslySavedGamma, ""},
          {&O::m_previousSavedCalibrationMode, ""},
          {&O::m_lastCalibrationErrorMsg, "No previous reservation"},
          {&O::m_resultTargetBrightness, ""},
          {&O::m_resultDeviationGamma, ""},
          {&O::m_lastReservationTime, ""},
          {&O::m_resultCalibrationMode, ""}},
         false},
        {"lut3d-with-previous.plist",
         {{&O::m_goalPictureMode, "P3-D65"},
          {&O::m_goalColorGamut, "DCI-P3"},
          {&O::m_goalBrightness, "Max cd/m²"},
          {&O::m_goalGamma, "BT.1886"},
          {&O::m_goalRed, "(0.6400, 0.3300)"},
          {&O::m_goalGreen, "(0.3000, 0.6000)"},
          {&O::m_goalBlue, "(0.1500, 0.0600)"},
          {&O::m_goalCalibrationMode, "(3DLUT)"},
          {&O::m_previouslySavedPictureMode, "sRGB"},
          {&O::m_previouslySavedBrightness, "150 cd/m²"},
          {&O::m_previouslySavedColorTemp, "5000 °K"},
          {&O::m_previouslySavedGamma, "sRGB"},
          {&O::m_previousSavedCalibrationMode, "(3DLUT)"},
          {&O::m_lastReservationTime, "2030-01-01 12:30"},
          {&O::m_resultTargetBrightness, "150 cd/m²"},
          {&O::m_resultCurrentBrightness, "149 cd/m²"},
          {&O::m_resultDeviationBrightness, "-0.07 %"},
          {&O::m_resultTargetColorTemp, "5000 °K"},
          {&O::m_resultCurrentColorTemp, "5012 °K"},
          {&O::m_resultDeviationColorTemp, "0.24 %"},
          {&O::m_objLblGamma, "Gamma"},
          {&O::m_resultTargetGamma, "2.40"},
          {&O::m_resultCurrentGamma, "2.38"},
          {&O::m_resultDeviationGamma, "-0.83 %"},
          {&O::m_resultCalibrationMode, "(3DLUT)"},
          {&O::m_lastCalibrationErrorMsg, ""}},
         true},
        {"hdr-result.plist",
         {{&O::m_goalBrightness, "Max cd/m²"},
          {&O::m_goalGammaLbl, "EOTF"},
          {&O::m_goalGamma, "HLG"},
          {&O::m_goalCalibrationMode, "(HDR)"},
          {&O::m_previouslySavedGamma, "PQ"},
          {&O::m_previouslySavedGammaLbl, "EOTF"},
          {&O::m_objLblGamma, "EOTF"},
          {&O::m_resultTargetGamma, "HLG"},
          {&O::m_resultCurrentGamma, "HLG"},
          {&O::m_resultDeviationGamma, "--"},  // not touched for an HDR run
          {&O::m_gammaDEITPAvg, "Average ΔITP: 1.23"},
          {&O::m_resultCurrentBrightness, "398 cd/m²"},
          {&O::m_resultCalibrationMode, "(HDR)"}},
         true},
        {"values-of-wrong-kind.plist",
         {{&O::m_goalBrightness, "--"},
          {&O::m_goalGamma, "--"},
          {&O::m_goalRed, "--"},
          {&O::m_goalGreen, "(0.3000, 0.6000)"},
          {&O::m_goalColorTemp, "6500 °K"},
          {&O::m_previouslySavedColorTemp, "--"},
          {&O::m_previouslySavedBrightness, "150 cd/m²"},
          {&O::m_resultCurrentBrightness, "--"},
          {&O::m_resultDeviationBrightness, "-0.10 %"},
          {&O::m_lastReservationTime, "--"},
          {&O::m_resultTargetGamma, "2.20"}},
         true},
    };
    return cases;
}

class ReservationTables : public ReservationTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(ReservationTables, FixtureFillsTheCells) {
    useFixture(GetParam().fixture);
    const ConfigureReservationViewController& popUp = openPopUp();
    for (const auto& [cell, expected] : GetParam().cells) {
        EXPECT_EQ(text(cell), expected) << "cell " << (popUp.outlets().*cell)->text().toStdString();
    }
    // isHidden reads the widget's own flag, which works here although openPopUp never shows the
    // view; isVisible would be false for both. The two checks together demand that exactly one of
    // the two views is hidden.
    EXPECT_EQ(popUp.outlets().m_previousReservationDataTable->isHidden(), !GetParam().previousReservationShown);
    EXPECT_EQ(popUp.outlets().m_noReservationCustomView->isHidden(), GetParam().previousReservationShown);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReservationTables, ::testing::ValuesIn(fixtureCases()),
                         [](const auto& test) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must be unique: lut3d-with-previous.plist becomes
                             // lut3d_with_previous. Two fixtures that differ only in punctuation
                             // would collide.
                             std::string name = test.param.fixture;
                             std::string clean;
                             // The cast is needed because isalnum is undefined for most negative
                             // values, which a plain char can hold.
                             for (const char c : name.substr(0, name.find('.'))) clean += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return clean;
                         });

// Both halves share one test folder: the second useFixture destroys the first controller and
// overwrites the file, so the closed line comes from a new pop-up and not from a reset of the old
// one.
TEST_F(ReservationTest, HdrResultOpensItsLineAndAnyOtherKeepsItClosed) {
    useFixture("hdr-result.plist");
    EXPECT_EQ(openPopUp().hdrContentViewHeight(), 28);
    EXPECT_EQ(m_controller->verticalSeparatorBottom(), -28);
    useFixture("lut3d-with-previous.plist");
    EXPECT_EQ(openPopUp().hdrContentViewHeight(), 0);
    EXPECT_EQ(m_controller->verticalSeparatorBottom(), 0);
}

// The target rows' rules, one stored target each.
struct TargetRule {
    platform::UserInfo target;
    QString brightness;
    QString gamma;
};

TEST(ReservationTargetRules, BrightnessAndGammaByModeAndCode) {
    using platform::Value;
    // Mode 1 gives DICOM with or without a gamma, and the mode 4 rows give Max even for 200 or no
    // brightness at all. Elsewhere a brightness of 1000 shows as Max, gamma 3.3 and 3.4 are codes
    // for sRGB and BT.1886, and 2.2 or 2.4 print with two decimals. Fractions of brightness are
    // cut, so 80.7 gives 80; a mode stored as text makes both cells unreadable, while an empty
    // dictionary reads as zeros.
    const std::vector<TargetRule> rules = {
        {{{"calibrationMode", 1}, {"gamma", 2.2}, {"brightness", 100}}, "100 cd/m²", "DICOM"},
        {{{"calibrationMode", 1}, {"brightness", 1000}}, "Max cd/m²", "DICOM"},
        {{{"calibrationMode", 2}, {"gamma", 2.2}, {"brightness", 1000}}, "Max cd/m²", "2.20"},
        {{{"calibrationMode", 2}, {"gamma", 3.3}, {"brightness", 80}}, "80 cd/m²", "sRGB"},
        {{{"calibrationMode", 3}, {"gamma", 3.4}, {"brightness", 80}}, "80 cd/m²", "BT.1886"},
        {{{"calibrationMode", 3}, {"gamma", 2.4}, {"brightness", 80}}, "80 cd/m²", "2.40"},
        {{{"calibrationMode", 4}, {"INPUT_HDR_OPTION_KEY", 3}, {"brightness", 200}}, "Max cd/m²", "PQ"},
        {{{"calibrationMode", 4}, {"INPUT_HDR_OPTION_KEY", 4}, {"gamma", 3.2}}, "Max cd/m²", "HLG"},
        // An HDR option no tab sets reads as unreadable, as one of another kind does.
        {{{"calibrationMode", 4}, {"INPUT_HDR_OPTION_KEY", 7}, {"gamma", 2.2}}, "Max cd/m²", "--"},
        {{{"calibrationMode", 2}, {"gamma", 1e300}, {"brightness", 2147483647}}, "--", "--"},
        {{{"calibrationMode", 4}, {"INPUT_HDR_OPTION_KEY", "PQ"}, {"gamma", 2.2}}, "Max cd/m²", "--"},
        {{{"calibrationMode", "3"}, {"gamma", 2.2}, {"brightness", 80}}, "--", "--"},
        {{{"calibrationMode", 2}, {"gamma", true}, {"brightness", 80.7}}, "80 cd/m²", "--"},
        {{}, "0 cd/m²", "0.00"},
    };
    for (const TargetRule& rule : rules) {
        // These functions turn a dictionary into a record and the record into texts, so the rules
        // are tested without a pop-up, a store or a file.
        const auto texts = app::reservation::targetTableTexts(readReservationTarget(rule.target));
        EXPECT_EQ(texts.brightness, rule.brightness) << texts.gamma.toStdString();
        EXPECT_EQ(texts.gamma, rule.gamma) << texts.brightness.toStdString();
    }
}

// The gamma row of the last result: named codes with their verdict, numbers with their deviation.
struct ResultGammaRule {
    platform::UserInfo result;
    QString target;
    QString current;
    // No value means that the deviation cell is to be left alone, which is not the same as an
    // empty text: in the HDR fixture the cell keeps its --.
    std::optional<QString> deviation;
};

TEST(ReservationResultRules, GammaRowByCodeAndMode) {
    const platform::UserInfo base = {{"fResultGamma", 2.38}, {"fGammaDeviation", -0.83}};
    // Copies base and lets extra add or replace keys, so each rule starts from the same measured
    // 2.38 and deviation of -0.83.
    auto with = [&](platform::UserInfo extra) {
        platform::UserInfo result = base;
        for (auto& [key, value] : extra) result[key] = value;
        return result;
    };
    // A coded target gamma shows its name in both columns, and bGammaReAdjustmentNeeded picks NG
    // or OK in place of the stored percentage. A plain 2.4 shows the measured value and the
    // percentage. In mode 4 the option counts: option 1 gives PQ although the gamma is 2.4, option
    // 5 falls back to the numbers, and none of these rows sets a deviation.
    const std::vector<ResultGammaRule> rules = {
        {with({{"fTargetGamma", 3.0}, {"bGammaReAdjustmentNeeded", true}}), "DICOM", "DICOM", QString("NG")},
        {with({{"fTargetGamma", 3.3}, {"bGammaReAdjustmentNeeded", false}}), "sRGB", "sRGB", QString("OK")},
        {with({{"fTargetGamma", 3.4}, {"bGammaReAdjustmentNeeded", true}}), "BT.1886", "BT.1886", QString("NG")},
        {with({{"fTargetGamma", 2.4}}), "2.40", "2.38", QString("-0.83 %")},
        {with({{"fTargetGamma", 3.2}, {"calibrationMode", 4}, {"INPUT_HDR_OPTION_KEY", 2}}), "HLG", "HLG", std::nullopt},
        {with({{"fTargetGamma", 2.4}, {"calibrationMode", 4}, {"INPUT_HDR_OPTION_KEY", 1}}), "PQ", "PQ", std::nullopt},
        {with({{"fTargetGamma", 2.4}, {"calibrationMode", 4}, {"INPUT_HDR_OPTION_KEY", 5}}), "2.40", "2.38", std::nullopt},
    };
    // Kept the same for all rules. Mode 4 in a rule belongs to the result, so the HDR rows show
    // that the result's own mode governs the gamma row, even beside a mode 2 target.
    const auto target = readReservationTarget({{"calibrationMode", 2}});
    for (const ResultGammaRule& rule : rules) {
        const auto texts = app::reservation::resultTableTexts(readReservationResult(rule.result), target);
        EXPECT_EQ(texts.targetGamma, rule.target);
        EXPECT_EQ(texts.resultGamma, rule.current);
        EXPECT_EQ(texts.gammaDeviation, rule.deviation) << rule.target.toStdString();
    }
}

TEST(ReservationResultRules, TargetBrightnessFollowsTheModeOfTheTargetToReserve) {
    // The result carries no mode of its own here. Its 1000 is printed as a number when the target
    // to reserve has mode 1 and as Max when it has mode 3; the measured 119.9 is cut to 119, not
    // rounded.
    const auto result = readReservationResult({{"iTargetBrightness", 1000}, {"fResultBrightness", 119.9}});
    EXPECT_EQ(app::reservation::resultTableTexts(result, readReservationTarget({{"calibrationMode", 1}})).targetBrightness,
              "1000 cd/m²");
    const auto texts = app::reservation::resultTableTexts(result, readReservationTarget({{"calibrationMode", 3}}));
    EXPECT_EQ(texts.targetBrightness, "Max cd/m²");
    EXPECT_EQ(texts.resultBrightness, "119 cd/m²");
}

// A stored number beyond the float range, or none at all, never reaches the
// record as an infinity or NaN.
TEST(ReservationRecords, ReadEveryNumberFinite) {
    using platform::Value;
    // The first two fit a double but lie beyond the float range on either side, so a reader that
    // narrowed them unchecked could end with an infinity; the last two are not finite to begin
    // with.
    for (const double stored : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(stored);
        platform::UserInfo dictionary = {{"calibrationMode", Value(4)}};
        // One dictionary serves both readers, with the keys of both records in it. A further
        // number field needs its key here and its member in the array below, or it goes unchecked.
        for (const char* key : {"fResultBrightness", "fBrightnessDeviation", "fColorTempDeviation", "fTargetGamma",
                                "fResultGamma", "fGammaDeviation", "DELTA_ITP_KEY", "gamma", "whitePointX",
                                "RedX1", "BlueY3", "SYSTEM_GAMMA_KEY"}) {
            dictionary[key] = Value(stored);
        }
        const auto result = readReservationResult(dictionary);
        const auto target = readReservationTarget(dictionary);
        // Widening to double keeps an infinity or NaN as it is, so a float field that went wrong
        // is still caught.
        const double numbers[] = {result.info.fResultBrightness, result.info.fBrightnessDeviation,
                                  result.info.fColorTempDeviation, result.info.fTargetGamma,
                                  result.info.fResultGamma, result.info.fGammaDeviation,
                                  result.info.dAverageDeltaEITP, target.data.gamma, target.data.whitePoint.x,
                                  target.data.targetCoords.RedX1, target.data.targetCoords.BlueY3,
                                  target.data.fSystemGamma};
        for (const double number : numbers) EXPECT_TRUE(std::isfinite(number)) << number;
    }
}

}  // namespace
