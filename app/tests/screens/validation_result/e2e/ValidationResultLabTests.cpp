/*
 * Runs a calibration and a validation on the lab monitor, builds the result screen from the
 * validation's record, and compares what it shows with fresh instrument readings. The fixture's
 * helper fills the record and the calibration data, so each test calls it before making the screen
 * controller. One test checks the standard table, the white point and the saved report; the other
 * checks the DICOM curve. The two runs differ in gamma and calibration mode and open on different
 * pages.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "LabFixture.h"
#include "LabMeasurements.h"
#include "report/ReportSaving.h"
#include "screens/validation_result/ValidationResultView.h"
#include "screens/validation_result/ValidationResultViewController.h"

namespace {

using namespace app::validationresult;

// The numbers of a cell's text, in order ("(0.6400, 0.3300)" gives two).
std::vector<double> numbersIn(const QString& text) {
    std::vector<double> numbers;
    // The digit class matches ASCII digits only here, so the ² in cd/m² isn't read as a number and
    // "158.6 cd/m²" gives one value.
    static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?"));
    for (auto match = number.globalMatch(text); match.hasNext();) numbers.push_back(match.next().captured().toDouble());
    return numbers;
}

// The instrument's noise and the validation's own rounding.
double luminanceTolerance(double value) { return 2.0 + 0.01 * value; }
constexpr double kChromaticityTolerance = 0.004;

// A 1D LUT calibration and a basic validation on the default lab; the result
// screen made from the validation's record.
class E2E : public LabFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openLab()); }

    void calibrateThenValidate(const AlgorithmInput& input, std::int32_t calibrationMode) {
        // A fatal assertion leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE too; otherwise they would go on with a null result.
        ASSERT_NO_FATAL_FAILURE(runCalibration(input));
        ASSERT_NO_FATAL_FAILURE(runValidation(input, eValidationMethodBasic));
        const std::vector<ValidationResultInfo> results = application->validationResults();
        ASSERT_FALSE(results.empty());
        // The last entry is taken as this validation's record. It is copied because the list is
        // local and ends with this function.
        result = std::make_shared<ValidationResultInfo>(results.back());
        last = std::make_shared<MainViewData>();
        last->brightness = input.iTargetBrightness;
        last->colorTemp = input.iTargetColorTemp;
        last->gamma = input.fTargetGamma;
        last->calibrationMode = calibrationMode;
        last->colorGamut = 1;
        last->whitePoint = {input.fWhitePointX, input.fWhitePointY};
    }

    std::shared_ptr<ValidationResultInfo> result;
    std::shared_ptr<MainViewData> last;
};

TEST_F(E2E, ValidationResultTableAgreesWithTheMonitorMeasuredAfterwards) {
    ASSERT_NO_FATAL_FAILURE(calibrateThenValidate(labCalibrationTarget(), 2));
    // The folder, the writer and the error list are captured by reference below, so they are
    // declared before the screen and outlive it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    app::report::KestPDFKITCreater writer;
    app::report::ReportSources sources;
    std::shared_ptr<const MainViewData> target = last;
    sources.lastCalibrationData = [target] { return target; };
    writer.setSources(std::move(sources));
    QStringList errors;
    ValidationResultPorts ports;
    ports.defaultReportName = [] { return QStringLiteral("LabMonitor_report"); };
    ports.saveReport = [&](const ValidationResultInfo& record, const QString& name, std::optional<std::int32_t> type) {
        return app::report::saveValidationReport(writer, record, name, type, folder.path());
    };
    ports.showError = [&errors](const QString& message) { errors << message; };
    ValidationResultViewController screen({result, last, eValidationMethodBasic}, std::move(ports));
    auto& view = *static_cast<ValidationResultView*>(screen.view());
    ASSERT_TRUE(screen.isSetUp());
    ASSERT_EQ(view.tabs->currentIndex(), static_cast<int>(ResultPage::Standard));

    const auto after = screen_test::measureAfterRun(screen_test::labMeasuringPorts(*application));
    ASSERT_TRUE(after);
    // Column 1 holds the measured value. Near 160 cd/m² the tolerance is 2.0 + 1.6 = 3.6.
    const auto brightness = numbersIn(view.standardCells.rows[0][1]->text());
    ASSERT_FALSE(brightness.empty());
    EXPECT_NEAR(brightness[0], after->white.Y, luminanceTolerance(after->white.Y));
    const QPointF white = view.chart->resultWhitePoint();
    EXPECT_NEAR(white.x(), after->white.x(), kChromaticityTolerance);
    EXPECT_NEAR(white.y(), after->white.y(), kChromaticityTolerance);
    const screen_test::Reading* primaries[] = {&after->red, &after->green, &after->blue};
    for (int row = 0; row < 3; ++row) {
        // Red, green and blue take rows 3 to 5, in the order of the array above.
        const auto xy = numbersIn(view.standardCells.rows[3 + row][1]->text());
        ASSERT_EQ(xy.size(), 2U) << row;
        EXPECT_NEAR(xy[0], primaries[row]->x(), kChromaticityTolerance) << row;
        EXPECT_NEAR(xy[1], primaries[row]->y(), kChromaticityTolerance) << row;
    }

    // The file is opened right after, so the save must have finished when this returns. The port's
    // name has no extension; the saved file is expected with .pdf added.
    screen.saveReportAction();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    QFile report(folder.filePath("LabMonitor_report.pdf"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.read(5).startsWith("%PDF"));
}

// After a DICOM calibration the DICOM page's log curve holds, at the 21 grey
// levels the validation drives, the luminances the instrument reads there afterwards.
TEST_F(E2E, ValidationResultDicomCurveAgreesWithAGreyRampMeasuredAfterwards) {
    AlgorithmInput input = labCalibrationTarget();
    input.fTargetGamma = 3.0F;
    input.dDICOMMinBrightness = 0.5;
    input.dDICOMMaxBrightness = 120.0;
    ASSERT_NO_FATAL_FAILURE(calibrateThenValidate(input, 1));
    // No ports are given, as this test doesn't save a report.
    ValidationResultViewController screen({result, last, eValidationMethodBasic}, {});
    auto& view = *static_cast<ValidationResultView*>(screen.view());
    ASSERT_EQ(view.tabs->currentIndex(), static_cast<int>(ResultPage::Dicom));
    const std::vector<double>& curve = view.graphs.dicomLogCurve->monitorValues();
    ASSERT_EQ(curve.size(), 256U);
    EXPECT_GT(curve[255], 60.0) << "a white that was really measured";
    const screen_test::MeasuringPorts lab = screen_test::labMeasuringPorts(*application);
    for (int step = 0; step <= 20; ++step) {
        // Whole-number division spreads 21 steps over 0 to 255: step 1 gives 12, step 10 gives 127
        // and step 20 gives 255.
        const int level = step * 255 / 20;
        lab.showPatch(level, level, level);
        const auto reading = lab.measure();
        ASSERT_TRUE(reading) << level;
        // A quarter of the table's tolerance: at 120 cd/m² it is 3.2 / 4 = 0.8.
        EXPECT_NEAR(curve[static_cast<std::size_t>(level)], reading->Y, luminanceTolerance(reading->Y) / 4.0)
            << "grey " << level;
    }
}

}  // namespace
