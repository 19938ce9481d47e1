/*
 * Loads a validation run from a JSON fixture, has the report writer turn it into a PDF in a
 * temporary folder, and reads that PDF back with the poppler command-line tools. A test passes the
 * loaded fixture to write(), which installs the data sources and then creates the report, and
 * checks the outcome as text, as rendered pixels or through the paths the recording opener
 * collected. The fixture folder macro must be a string literal, since it is joined to another
 * literal at compile time.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "report/KestPDFKITCreater.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::report::testing {

// A validation result with the targets of the calibration it checked, as a fixture file holds them.
struct RunFixture {
    std::unique_ptr<ValidationResultInfo> result = std::make_unique<ValidationResultInfo>();
    std::shared_ptr<MainViewData> target = std::make_shared<MainViewData>();
    std::int32_t validationType = 1;
};

// Copies at most N numbers. Surplus JSON entries are ignored, and a short or missing array leaves
// the remaining elements as they were: with N = 3 and [1, 2], values[2] keeps its old value.
template <std::size_t N>
inline void readFloats(const QJsonObject& object, const char* key, float (&values)[N]) {
    const QJsonArray array = object.value(QLatin1String(key)).toArray();
    for (std::size_t i = 0; i < N && i < std::size_t(array.size()); ++i) values[i] = float(array[int(i)].toDouble());
}

// A file that can't be opened is reported with EXPECT_TRUE, because the ASSERT_ macros can't be
// used in a function that returns a value. Loading then goes on with an empty object, so numbers
// become 0, flags false and validationType 1.
inline RunFixture loadFixture(const char* name) {
    QFile file(QStringLiteral(LUMIVANE_WRITER_FIXTURES "/%1").arg(QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    RunFixture run;
    const QJsonObject target = root.value(u"target").toObject();
    run.target->calibrationMode = target.value(u"calibrationMode").toInt();
    run.target->iInputHDROption = target.value(u"iInputHDROption").toInt();
    run.target->bManualWhitePoint = target.value(u"bManualWhitePoint").toBool();
    run.target->brightness = target.value(u"brightness").toInt();
    run.validationType = root.value(u"validationType").toInt(1);

    const QJsonObject r = root.value(u"result").toObject();
    ValidationResultInfo& info = *run.result;
    const auto f = [&r](const char* key) { return float(r.value(QLatin1String(key)).toDouble()); };
    // toInt() gives 0 for a number with a fraction, so this target and the color temperature must
    // be whole numbers in the fixture.
    info.fTargetBrightness = r.value(u"fTargetBrightness").toInt();
    info.fResultBrightness = f("fResultBrightness");
    info.fBrightnessDeviation = f("fBrightnessDeviation");
    info.fTargetColorTemp = r.value(u"fTargetColorTemp").toInt();
    info.fResultColorTemp = f("fResultColorTemp");
    info.fColorTempDeviation = f("fColorTempDeviation");
    info.fTargetGamma = f("fTargetGamma");
    info.fResultGamma = f("fResultGamma");
    info.fGammaDeviation = f("fGammaDeviation");
    info.bGammaReAdjustmentNeeded = r.value(u"bGammaReAdjustmentNeeded").toBool();
    info.fWhitePointX = f("fWhitePointX");
    info.fWhitePointY = f("fWhitePointY");
    const QJsonArray p = r.value(u"stPrimaries").toArray();
    info.stPrimaries = {p[0].toDouble(), p[1].toDouble(), p[2].toDouble(),
                        p[3].toDouble(), p[4].toDouble(), p[5].toDouble()};
    readFloats(r, "fGray_Y", info.fGray_Y);
    readFloats(r, "fGray_CCT", info.fGray_CCT);
    info.dAverageDeltaEITP = r.value(u"dAverageDeltaEITP").toDouble();
    return run;
}

// Remembers the reports it was asked to show.
class RecordingOpener final : public ReportOpener {
public:
    bool open(const QString& path) override {
        opened.append(path);
        return true;
    }
    QStringList opened;
};

inline bool havePoppler() {
    for (const char* tool : {LUMIVANE_PDFINFO, LUMIVANE_PDFFONTS, LUMIVANE_PDFTOTEXT, LUMIVANE_PDFTOPPM}) {
        if (QString::fromLatin1(tool).isEmpty()) return false;
    }
    return true;
}

// Returns standard output. A timeout or a program that can't start records a failure and returns
// an empty string, while a nonzero exit code records one and still returns the output.
inline QString runTool(const char* program, const QStringList& arguments) {
    constexpr int kTimeoutMilliseconds = 30000;
    QProcess process;
    process.start(QString::fromLatin1(program), arguments);
    if (!process.waitForFinished(kTimeoutMilliseconds)) {
        process.kill();
        // Waits again so that the killed process has ended before QProcess is destroyed.
        process.waitForFinished(kTimeoutMilliseconds);
        ADD_FAILURE() << program << " did not finish";
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A writer whose sources are the fixture's, with a recording opener, writing into a temporary folder.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!havePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
        ASSERT_TRUE(m_folder.isValid());
    }

    ReportSources sourcesFor(const RunFixture& run, std::int32_t preferredValidationType) {
        ReportSources sources;
        std::shared_ptr<const MainViewData> target = run.target;
        // The lambda holds its own shared pointer, so the target outlives the RunFixture if the
        // writer keeps the sources.
        sources.lastCalibrationData = [target] { return target; };
        sources.lastCalibratedDate = [] { return std::optional<QString>(QStringLiteral("2026.12.17 PM 03:04")); };
        sources.instrumentName = [] { return QStringLiteral("LabProbe i1"); };
        sources.monitorName = [] { return QStringLiteral("LabMonitor 27Q"); };
        sources.validationTypePreference = [preferredValidationType] { return preferredValidationType; };
        sources.opener = m_opener;
        return sources;
    }

    // Writes the fixture's report; the patch set is the run's unless told otherwise.
    ReportWriteResult write(const RunFixture& run, const QString& path,
                            std::optional<std::int32_t> recorded = std::nullopt, std::int32_t preferred = 1) {
        m_writer.setSources(sourcesFor(run, preferred));
        // An omitted recorded type is replaced by the fixture's, so the writer is handed a value
        // either way; preferred reaches it only through the sources.
        return m_writer.createPDFReportWithValues(*run.result, path, recorded ? recorded : run.validationType);
    }

    QString pathOf(const char* name) const { return m_folder.filePath(QLatin1String(name)); }

    static QString text(const QString& pdf, QStringList range = {}) {
        return runTool(LUMIVANE_PDFTOTEXT, QStringList{"-layout"} + range + QStringList{pdf, "-"});
    }

    // One page as pdftoppm renders it at 72 dots per inch: one pixel per point.
    QImage renderedPage(const QString& pdf, int page) {
        const QString prefix = m_folder.filePath(QStringLiteral("page%1").arg(page));
        const QString number = QString::number(page);
        runTool(LUMIVANE_PDFTOPPM, {"-r", "72", "-png", "-singlefile", "-f", number, "-l", number, pdf, prefix});
        // With -singlefile, pdftoppm writes the prefix plus .png and adds no page number. The
        // image is null if that file can't be read.
        return QImage(prefix + QStringLiteral(".png"));
    }

    // PDF coordinates grow upward from the bottom edge and image rows downward: in a page 842
    // pixels high, y = 0 reads row 841.
    static QColor atYUp(const QImage& image, int x, int y) { return image.pixelColor(x, image.height() - 1 - y); }

    QTemporaryDir m_folder;
    std::shared_ptr<RecordingOpener> m_opener = std::make_shared<RecordingOpener>();
    KestPDFKITCreater m_writer;
};

}  // namespace app::report::testing
