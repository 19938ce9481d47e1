#pragma once

#include <cstdint>
#include <ostream>

#include <QRegularExpression>
#include <QStringList>

#include "WriterTestKit.h"
#include "widgets/Localiser.h"

// Test messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace app::report::testing {

inline QString tr(const char* key) {
    return widgets::localizedString(QString::fromLatin1(key));
}

// Run kinds by the calibration they checked.
struct RunKind {
    std::int32_t calibrationMode = 2;
    std::int32_t hdrOption = 0;
    float targetGamma = 2.2F;
    std::int32_t validationType = 1;
};

inline constexpr RunKind kLut1dBasic{2, 0, 2.2F, 1};
inline constexpr RunKind kLut3dIso{3, 0, 2.2F, 2};
inline constexpr RunKind kDicomIso{1, 0, 3.0F, 2};
inline constexpr RunKind kHdrClippingIso{4, 1, 2.2F, 2};
inline constexpr RunKind kHdrHlgBasic{4, 2, 2.2F, 1};

// HDR series of the fixture, by the number its values carry: clipping levels
// 0 to 4, signal levels 5 to 9, the HLG series 10.
inline constexpr int kHlgSeriesNumber = 10;

// The basic fixture run turned into the given kind, with every value the
// result pages print set by a simple rule:
// - patch i: L* 50.125 + i, a* -0.5 - 0.25 i, b* 0.5 i, dE94 0.5 + 0.125 i, dE2000 0.5 + 0.25 i;
// - averages dE94 1.2341 and dE2000 0.9876, white point 0.4321 and 0.3337;
// - DICOM patch i: JND target 57.25 + 55 i, luminance 0.5 (i + 1)², JND measured 1023 - 50 (17 - i);
//   step j: K-delta target 0.01 (j + 1), measured 0.002 more, verdict OK for even j (entry 17 holds 99.999);
// - HDR series n, patch i: 8-bit code min(8 i, 255), target 1000 n + 0.25 + i, measured 0.125 more,
//   ΔE ITP 0.5 + 0.001 i but 0.12345 for patch 0 and 99.9996 for patch 32.
inline RunFixture pagesFixture(const RunKind& kind) {
    RunFixture run = loadFixture("lut1d-basic.json");
    run.target->calibrationMode = kind.calibrationMode;
    run.target->iInputHDROption = kind.hdrOption;
    run.target->fSystemGamma = 1.2F;
    run.result->fTargetGamma = kind.targetGamma;
    run.validationType = kind.validationType;
    ValidationResultInfo& r = *run.result;
    for (int i = 0; i < kValidationPatchCapacity; ++i) {
        RGBValue& patch = r.stValidationColorPatchesInfo[i];
        patch.flValue = 50.125F + float(i);
        patch.faValue = -0.5F - 0.25F * float(i);
        patch.fbValue = 0.5F * float(i);
        patch.fdEValue = 0.5F + 0.125F * float(i);
        patch.fdE2000 = 0.5F + 0.25F * float(i);
    }
    r.fAvgDeltaE = 1.2341F;
    r.fAvgDeltaE2000 = 0.9876F;
    r.fWPDeltaE = 0.4321F;
    r.fWPDeltaE2000 = 0.3337F;
    for (int i = 0; i < kDicomValidationLevels; ++i) {
        r.d_DICOM_HTML_JND_Target[i] = 57.25 + 55.0 * i;
        r.d_DICOM_HTML_Lumi_Measured[i] = 0.5 * (i + 1) * (i + 1);
        r.d_DICOM_HTML_JND_Measured[i] = 1023.0 - 50.0 * (17 - i);
        r.d_DICOM_HTML_K_Delta_Target[i] = 0.01 * (i + 1);
        r.d_DICOM_HTML_K_Delta_Measured[i] = 0.01 * (i + 1) + 0.002;
        r.b_DICOM_HTML_K_Delta_Result[i] = i % 2 == 0;
    }
    r.d_DICOM_HTML_K_Delta_Target[17] = 99.999;
    r.d_DICOM_HTML_K_Delta_Measured[17] = 99.999;
    r.d_DICOM_Min_Brightness = 0.5;
    r.d_DICOM_Max_Brightness = 162.0;
    const auto fillSeries = [](sHDRValidation& series, int number) {
        for (int i = 0; i < 33; ++i) {
            series.nInputCodeValue[i] = std::min(8 * i, 255);
            series.dTargetBrightness[i] = 1000.0 * number + 0.25 + i;
            series.dMeasuredBrightness[i] = series.dTargetBrightness[i] + 0.125;
            series.dDeltaITP[i] = 0.5 + 0.001 * i;
        }
        series.dDeltaITP[0] = 0.12345;
        series.dDeltaITP[32] = 99.9996;
    };
    for (int level = 0; level < kHdrMaxCllChoices; ++level) {
        fillSeries(r.HDR_PQ_Clipping_Result[level], level);
        fillSeries(r.HDR_PQ_Signal_Result[level], 5 + level);
    }
    fillSeries(r.HDR_HLG_Result, kHlgSeriesNumber);
    return run;
}

// The simplified lines of a page's text with `wordCount` words of which the
// first three are codes of three to five digits: the rows of a result table.
inline QStringList tableRows(const QString& pageText, int wordCount) {
    static const QRegularExpression code(QStringLiteral("^\\d{3,5}$"));
    QStringList rows;
    for (const QString& line : pageText.split(u'\n')) {
        const QStringList words = line.simplified().split(u' ');
        if (words.size() == wordCount && code.match(words[0]).hasMatch() && code.match(words[1]).hasMatch() &&
            code.match(words[2]).hasMatch()) {
            rows.append(line.simplified());
        }
    }
    return rows;
}

class PagesTest : public WriterTest {
protected:
    // Writes the run's report and answers its path (empty when it failed).
    QString writeReport(const RunFixture& run, const char* name = "report.pdf") {
        const QString pdf = pathOf(name);
        const ReportWriteResult result = write(run, pdf);
        EXPECT_TRUE(result.ok) << qPrintable(result.error);
        return result.ok ? pdf : QString();
    }

    static QString pageText(const QString& pdf, int page) {
        return text(pdf, {"-f", QString::number(page), "-l", QString::number(page)});
    }
};

}  // namespace app::report::testing
