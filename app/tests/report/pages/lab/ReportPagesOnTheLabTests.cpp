#include <algorithm>
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "LabFixture.h"
#include "PdfWords.h"
#include "WriterTestKit.h"
#include "lab/instruments/VirtualInstrument.h"
#include "screens/data/MainViewData.h"

namespace {

using app::report::KestPDFKITCreater;
using app::report::ReportSources;
using app::report::testing::havePoppler;
using app::report::testing::keyWords;
using app::report::testing::overlappingWords;
using app::report::testing::pdfWords;
using app::report::testing::runTool;

constexpr std::int32_t kDicomMode = 1;
constexpr std::int32_t kHdrMode = 4;
constexpr std::int32_t kPqWithClippingOption = 1;
constexpr std::int32_t kLutMode = 2;
constexpr std::int32_t kBasicValidation = 1;
constexpr std::int32_t kIsoValidation = 2;

// A DICOM calibration and an ISO 12646 validation on the default lab, and the
// report written from the validation's own record.
class ReportPagesOnTheLab : public LabFixture {
protected:
    void SetUp() override {
        if (!havePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
        ASSERT_TRUE(m_folder.isValid());
    }

    static AlgorithmInput dicomTarget() {
        AlgorithmInput input = labCalibrationTarget();
        input.fTargetGamma = 3.0F;
        input.dDICOMMinBrightness = 0.5;
        input.dDICOMMaxBrightness = 120.0;
        return input;
    }

    QString writeReport(const ValidationResultInfo& result, std::int32_t calibrationMode = kDicomMode,
                        std::int32_t hdrOption = 0, std::int32_t validationType = kIsoValidation) {
        auto target = std::make_shared<MainViewData>();
        target->calibrationMode = calibrationMode;
        target->iInputHDROption = hdrOption;
        target->brightness = result.fTargetBrightness;
        ReportSources sources;
        sources.lastCalibrationData = [target] { return std::shared_ptr<const MainViewData>(target); };
        // Header values as long as the program's, so that the header's lines meet the title if they can.
        sources.lastCalibratedDate = [] { return std::optional<QString>(QStringLiteral("2026.12.19 PM 07:23:19")); };
        sources.instrumentName = [] { return QStringLiteral("i1Display Pro"); };
        sources.monitorName = [] { return QStringLiteral("LabMonitor 32UQ890"); };
        KestPDFKITCreater writer;
        writer.setSources(std::move(sources));
        const QString pdf = m_folder.filePath(QStringLiteral("report.pdf"));
        const auto written = writer.createPDFReportWithValues(result, pdf, validationType);
        EXPECT_TRUE(written.ok) << qPrintable(written.error);
        return pdf;
    }

    QTemporaryDir m_folder;
};

// Every page reads as text: no localisation key in place of a text, no two
// words over each other. The report and its pages as pictures are kept under
// the build folder as `name`, to be looked at.
void expectReadable(const QString& pdf, const QString& name) {
    const QString kept = QStringLiteral(LUMIVANE_REPORT_SAMPLES "/%1").arg(name);
    QDir().mkpath(kept);
    QFile::remove(kept + QStringLiteral("/report.pdf"));
    QFile::copy(pdf, kept + QStringLiteral("/report.pdf"));
    runTool(LUMIVANE_PDFTOPPM, {"-r", "100", "-png", pdf, kept + QStringLiteral("/page")});

    const auto words = pdfWords(runTool(LUMIVANE_PDFTOTEXT, {"-bbox", pdf, "-"}));
    ASSERT_FALSE(words.empty());
    const QStringList keys = keyWords(words);
    EXPECT_TRUE(keys.isEmpty()) << qPrintable(keys.join(u'\n'));
    const QStringList overlaps = overlappingWords(words);
    EXPECT_TRUE(overlaps.isEmpty()) << qPrintable(overlaps.join(u'\n'));
}

QString pageText(const QString& pdf, int page) {
    const QString number = QString::number(page);
    return runTool(LUMIVANE_PDFTOTEXT, {"-layout", "-f", number, "-l", number, pdf, "-"});
}

int pageCount(const QString& pdf) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(runTool(LUMIVANE_PDFINFO, {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The rows of a grey table: lines of `wordCount` words that begin with three equal codes.
QStringList greyRows(const QString& text, int wordCount) {
    QStringList rows;
    for (const QString& line : text.split(u'\n')) {
        const QStringList words = line.simplified().split(u' ');
        if (words.size() == wordCount && words[0].size() >= 3 && words[0] == words[1] && words[1] == words[2]) {
            rows.append(line.simplified());
        }
    }
    return rows;
}

// The luminance printed in the last row (the white patch) of the GSDF page.
std::optional<double> printedWhiteLuminance(const QString& gsdfPage) {
    const QStringList rows = greyRows(gsdfPage, 6);
    if (rows.size() != 18 || !rows.back().startsWith(u"255 ")) return std::nullopt;
    bool isNumber = false;
    const double luminance = rows.back().split(u' ')[4].toDouble(&isNumber);
    return isNumber ? std::optional<double>(luminance) : std::nullopt;
}

TEST_F(ReportPagesOnTheLab, DicomReportPrintsTheWhiteStepTheInstrumentReadsAfterwards) {
    openLab();
    ASSERT_NO_FATAL_FAILURE(runCalibration(dicomTarget()));
    ASSERT_NO_FATAL_FAILURE(runValidation(dicomTarget(), eValidationMethodISO12646));
    const std::vector<ValidationResultInfo> results = application->validationResults();
    ASSERT_FALSE(results.empty());

    const QString pdf = writeReport(results.back());
    EXPECT_EQ(pageCount(pdf), 7);
    const std::optional<double> printed = printedWhiteLuminance(pageText(pdf, 3));
    ASSERT_TRUE(printed.has_value()) << qPrintable(pageText(pdf, 3));

    expectReadable(pdf, QStringLiteral("dicom-iso"));

    ASSERT_EQ(application->showHostPatch(255, 255, 255), 0);
    const std::optional<lab::Xyz> reading = application->instrument().measure();
    ASSERT_TRUE(reading.has_value());
    // The lab's noise is 0.05 % plus 0.002 cd/m² (one sigma); the print has three decimals.
    EXPECT_NEAR(*printed, reading->Y, 0.003 * reading->Y + 0.012) << "printed " << *printed;
    EXPECT_GT(reading->Y, 50.0) << "a white that was really measured";
}

// A 1D LUT calibration and a basic validation: the three pages a user saves most.
TEST_F(ReportPagesOnTheLab, LutReportReadsAsText) {
    openLab();
    ASSERT_NO_FATAL_FAILURE(runCalibration(labCalibrationTarget()));
    ASSERT_NO_FATAL_FAILURE(runValidation(labCalibrationTarget(), eValidationMethodBasic));
    const std::vector<ValidationResultInfo> results = application->validationResults();
    ASSERT_FALSE(results.empty());

    const QString pdf = writeReport(results.back(), kLutMode, 0, kBasicValidation);
    EXPECT_EQ(pageCount(pdf), 3);
    expectReadable(pdf, QStringLiteral("lut-basic"));
}

// A PQ calibration with clipping checks on the lab's HDR monitor, then an ISO
// validation: the report holds the ten PQ pages, every one with its 33 rows,
// and the codes the engine recorded print as 8-bit codes up to 255.
TEST_F(ReportPagesOnTheLab, HdrPqReportHoldsAllItsCurvePages) {
    openLab("hdr-pq-1000.json");
    const lab::RunTarget& target = application->description().target;
    AlgorithmInput input = labCalibrationTarget();
    input.iTargetBrightness = target.peakLuminance;
    input.bIsInternalPatternMonitor = true;
    input.eHDROption = kPqWithClippingOption;
    input.eHDRCurveOption = target.curveOption;
    input.fSystemGamma = 1.2F;
    std::copy(target.kneePercentages.begin(), target.kneePercentages.end(), input.fPeakLuminances);
    input.iPeakLuminanceCount = static_cast<std::int32_t>(target.kneePercentages.size());
    ASSERT_NO_FATAL_FAILURE(runCalibration(input));
    ASSERT_EQ(application->calibrationResults().size(), 1U);
    const CalibrationResultInfo calibrated = application->calibrationResults().front();
    input.dHDRMinBrightness = calibrated.d_HDR_Min_Brightness;
    input.dHDRMaxBrightness = calibrated.d_HDR_Max_Brightness;
    ASSERT_NO_FATAL_FAILURE(runValidation(input, eValidationMethodISO12646));
    const std::vector<ValidationResultInfo> results = application->validationResults();
    ASSERT_FALSE(results.empty());

    const QString pdf = writeReport(results.back(), kHdrMode, kPqWithClippingOption);
    EXPECT_EQ(pageCount(pdf), 15);
    expectReadable(pdf, QStringLiteral("hdr-pq-clipping-iso"));
    for (int page = 3; page <= 12; ++page) {
        SCOPED_TRACE(page);
        const QStringList rows = greyRows(pageText(pdf, page), 6);
        ASSERT_EQ(rows.size(), 33);
        EXPECT_TRUE(rows.front().startsWith(u"000 000 000 ")) << qPrintable(rows.front());
        EXPECT_TRUE(rows.back().startsWith(u"255 255 255 ")) << qPrintable(rows.back());
    }
}

}  // namespace
