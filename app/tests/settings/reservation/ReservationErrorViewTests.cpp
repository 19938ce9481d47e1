// The error view of the last-result table for the stored error codes.
#include <optional>
#include <vector>

#include "ReservationTestSupport.h"

namespace {

using namespace reservation_testing;

// One stored code and the sentence expected for it.
struct ErrorCase {
    std::int32_t code;
    std::optional<QString> message;  // none: the result table as the run left it
    // GoogleTest finds this through the argument type and prints the code in failure messages
    // instead of the raw bytes of the case.
    friend void PrintTo(const ErrorCase& test, std::ostream* out) { *out << "code " << test.code; }
};

// Adds only the parameter interface, because ReservationTest already brings the test base class;
// TestWithParam would bring it in a second time.
class ReservationErrorView : public ReservationTest, public ::testing::WithParamInterface<ErrorCase> {};

// The previous reservation gives the target column: gamma 3.3, 5000 K, 150 cd/m².
TEST_P(ReservationErrorView, CodeChoosesTheMessageAndTheNgCells) {
    // The code has to be set and saved before the pop-up opens, since the test is about what the
    // pop-up shows for a stored code.
    useFixture("lut3d-with-previous.plist").updateCalibrationErrorCode(GetParam().code);
    store().saveUserPreference();
    openPopUp();
    if (!GetParam().message) {
        // Code 0 fills the table from the result; an unknown code leaves the layout's texts.
        const bool filled = GetParam().code == 0;
        // The same two cells tell the cases apart: numbers for code 0, dashes for code 7. The
        // error line stays empty for both.
        EXPECT_EQ(text(&O::m_resultCurrentGamma), filled ? "2.38" : "--");
        EXPECT_EQ(text(&O::m_resultDeviationBrightness), filled ? "-0.07 %" : "--");
        EXPECT_EQ(text(&O::m_lastCalibrationErrorMsg), "");
        return;
    }
    EXPECT_EQ(text(&O::m_lastCalibrationErrorMsg), *GetParam().message);
    // With an error the targets are still known, so they keep their values, while each measured
    // value and deviation reads NG. The average is blanked rather than marked.
    const std::vector<std::pair<Cell, QString>> cells = {
        {&O::m_resultTargetGamma, "3.30"},          {&O::m_resultCurrentGamma, "NG"},
        {&O::m_resultDeviationGamma, "NG"},         {&O::m_resultTargetColorTemp, "5000 °K"},
        {&O::m_resultCurrentColorTemp, "NG"},       {&O::m_resultDeviationColorTemp, "NG"},
        {&O::m_resultTargetBrightness, "150 cd/m²"}, {&O::m_resultCurrentBrightness, "NG"},
        {&O::m_resultDeviationBrightness, "NG"},     {&O::m_gammaDEITPAvg, ""}};
    for (const auto& [cell, expected] : cells) EXPECT_EQ(text(cell), expected);
}

// Codes 1 to 6 each have a sentence; 0 and 7 lie just outside on either side and have none.
INSTANTIATE_TEST_SUITE_P(
    Codes, ReservationErrorView,
    ::testing::Values(
        ErrorCase{0, std::nullopt},
        ErrorCase{1, QString("Calibration failed: the monitor did not respond.")},
        ErrorCase{2, QString("Calibration failed: the measuring instrument did not respond.")},
        ErrorCase{3, QString("Calibration failed: no supported measuring instrument was connected.")},
        ErrorCase{4, QString("Calibration failed: no supported monitor was connected.")},
        ErrorCase{5, QString("Calibration failed at previous reserved time. Please check power settings of your PC "
                             "and monitor.")},
        ErrorCase{6, QString("Calibration failed. Calibration/Validation was running at the reserved time")},
        ErrorCase{7, std::nullopt}),
    [](const auto& test) { return "Code" + std::to_string(test.param.code); });

TEST_F(ReservationTest, ErrorWithoutPreviousReservationShowsDashesForItsTargets) {
    // This fixture brings its own error code, so nothing is updated or saved before the pop-up
    // opens.
    useFixture("error-without-previous-reservation.plist");
    openPopUp();
    EXPECT_EQ(text(&O::m_lastCalibrationErrorMsg), "Calibration failed: the measuring instrument did not respond.");
    // Without a previous reservation there is no source for the targets. The measured cells read
    // NG all the same, and the calibration mode is still filled in.
    EXPECT_EQ(text(&O::m_resultTargetGamma), "--");
    EXPECT_EQ(text(&O::m_resultTargetColorTemp), "--");
    EXPECT_EQ(text(&O::m_resultTargetBrightness), "--");
    EXPECT_EQ(text(&O::m_resultCurrentBrightness), "NG");
    EXPECT_EQ(text(&O::m_resultCalibrationMode), "(1DLUT)");
}

TEST_F(ReservationTest, ErrorOfAnHdrRunTakesItsGammaFromTheResult) {
    // Code 1 is put on a result that was an HDR run, so the error view has to combine the two.
    useFixture("hdr-result.plist").updateCalibrationErrorCode(1);
    store().saveUserPreference();
    openPopUp();
    // The target gamma is the name of a curve here, not a number such as the 3.30 of the other
    // fixture.
    EXPECT_EQ(text(&O::m_resultTargetGamma), "HLG");
    EXPECT_EQ(text(&O::m_resultTargetBrightness), "400 cd/m²");
    EXPECT_EQ(text(&O::m_gammaDEITPAvg), "");
}

}  // namespace
