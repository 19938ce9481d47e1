/*
 * Covers how writing and saving a report ends: which patch pages it gets, where it is saved and
 * opened, and what is left behind when it fails. The tests vary the sources given to the writer,
 * then look at the result, the folder's files, the list of opened files and the page count from
 * pdfinfo. The sources must be set before each write, and a later setSources replaces the earlier
 * one.
 */
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "report/ReportSaving.h"
#include "WriterTestKit.h"

namespace app::report::testing {
namespace {

class ReportWriterOutcome : public WriterTest {
protected:
    // A plain file standing where a folder is expected: nothing can be made under it, even as root.
    QString blockedFolder() {
        // A second call in the same test reopens the same file, so the folder still holds a single
        // "blocker".
        const QString blocker = pathOf("blocker");
        QFile file(blocker);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return blocker + QStringLiteral("/Report");
    }

    // Hidden files are listed too, so a temporary file left behind under a dotted name would show
    // up.
    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(ReportWriterOutcome, PatchPagesAreThoseOfTheRunNotOfTheChangedPreference) {
    RunFixture run = loadFixture("lut1d-basic.json");
    const QString basicRun = pathOf("basic.pdf");
    // The run recorded patch set 1 while the preference says 2. Three pages mean the record won;
    // the ISO set would have given five, as in the next step with the two values swapped.
    ASSERT_TRUE(write(run, basicRun, 1, /*preferred=*/2).ok);
    EXPECT_TRUE(runTool(LUMIVANE_PDFINFO, {basicRun}).contains(QRegularExpression("Pages:\\s+3\\n")));

    const QString isoRun = pathOf("iso.pdf");
    ASSERT_TRUE(write(run, isoRun, 2, /*preferred=*/1).ok);
    EXPECT_TRUE(runTool(LUMIVANE_PDFINFO, {isoRun}).contains(QRegularExpression("Pages:\\s+5\\n")));

    // Only a run that recorded no patch set falls back to the preference.
    m_writer.setSources(sourcesFor(run, 2));
    // No patch set is passed here, so the preference of 2 in the sources decides and gives the
    // five ISO pages.
    const QString unrecorded = pathOf("unrecorded.pdf");
    ASSERT_TRUE(m_writer.createPDFReportWithValues(*run.result, unrecorded).ok);
    EXPECT_TRUE(runTool(LUMIVANE_PDFINFO, {unrecorded}).contains(QRegularExpression("Pages:\\s+5\\n")));
}

TEST_F(ReportWriterOutcome, SavedReportIsOpenedFromTheReportFolder) {
    RunFixture run = loadFixture("lut1d-basic.json");
    m_writer.setSources(sourcesFor(run, 1));
    // The test makes none of these nested folders, so the save has to create them.
    const QString folder = pathOf("Documents/Lumivane/Report");
    const ReportWriteResult result = saveValidationReport(m_writer, *run.result, "LabMonitor_2026-12-17", 1, folder);
    ASSERT_TRUE(result.ok) << qPrintable(result.error);
    // The name is passed without an ending, and the save adds ".pdf".
    EXPECT_EQ(filesIn(folder), QStringList{"LabMonitor_2026-12-17.pdf"});
    EXPECT_EQ(m_opener->opened, QStringList{QDir(folder).filePath("LabMonitor_2026-12-17.pdf")});
    EXPECT_TRUE(reportFolder().endsWith(QStringLiteral("/Lumivane/Report")));
}

TEST_F(ReportWriterOutcome, FailuresAreReportedLeaveNoFileAndOpenNothing) {
    RunFixture run = loadFixture("lut1d-basic.json");
    m_writer.setSources(sourcesFor(run, 1));

    const ReportWriteResult noFolder =
        saveValidationReport(m_writer, *run.result, "report", 1, blockedFolder());
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.error.isEmpty());

    const QString unwritable = blockedFolder() + QStringLiteral("/report.pdf");
    const ReportWriteResult noFile = m_writer.createPDFReportWithValues(*run.result, unwritable, 1);
    EXPECT_FALSE(noFile.ok);
    // The message must name the path, so that the user can tell which file could not be written.
    EXPECT_TRUE(noFile.error.contains(unwritable)) << qPrintable(noFile.error);

    // An empty name, a name with a path separator and the parent folder's name are all refused, so
    // a report cannot land outside the folder it is saved to.
    for (const char* name : {"", "../escape", ".."}) {
        EXPECT_FALSE(saveValidationReport(m_writer, *run.result, name, 1, pathOf("names")).ok) << name;
    }

    ReportSources missing = sourcesFor(run, 1);
    // The source is callable here but returns a null pointer; the rewrite test below covers a
    // source that is not set at all.
    missing.lastCalibrationData = [] { return std::shared_ptr<const MainViewData>(); };
    m_writer.setSources(missing);
    const QString withoutData = pathOf("no-data.pdf");
    const ReportWriteResult noData = m_writer.createPDFReportWithValues(*run.result, withoutData, 1);
    EXPECT_FALSE(noData.ok);
    EXPECT_FALSE(QFileInfo::exists(withoutData));

    // After all the failures above, the only file left is the one that blockedFolder made.
    EXPECT_EQ(filesIn(m_folder.path()), QStringList{"blocker"});
    EXPECT_TRUE(m_opener->opened.isEmpty());
}

TEST_F(ReportWriterOutcome, AFailedRewriteKeepsTheEarlierReport) {
    RunFixture run = loadFixture("lut1d-basic.json");
    const QString pdf = pathOf("kept.pdf");
    ASSERT_TRUE(write(run, pdf).ok);
    // The lambda's QFile is destroyed on return, so the report is no longer held open when the
    // rewrite is tried.
    const QByteArray before = [&] { QFile f(pdf); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    ReportSources missing = sourcesFor(run, 1);
    missing.lastCalibrationData = {};
    m_writer.setSources(missing);
    EXPECT_FALSE(m_writer.createPDFReportWithValues(*run.result, pdf, 1).ok);
    QFile after(pdf);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(ReportWriterOutcome, MultiEdidRunReportsTheCalibrationKeptAtValidation) {
    RunFixture run = loadFixture("lut1d-basic.json");
    // A copy, so that only the kept calibration becomes a DICOM one and the run's own target stays
    // as loaded.
    auto kept = std::make_shared<MainViewData>(*run.target);
    kept->calibrationMode = 1;
    run.result->fTargetGamma = 3.0F;
    ReportSources sources = sourcesFor(run, 1);
    sources.pictureModeChangeOnValidationSuccess = [] { return 1; };
    sources.validationLastCalibrationForMultiEdid = [kept] { return std::shared_ptr<const MainViewData>(kept); };
    m_writer.setSources(sources);
    const QString pdf = pathOf("multi.pdf");
    ASSERT_TRUE(m_writer.createPDFReportWithValues(*run.result, pdf, 1).ok);
    // Five pages prove that the kept data was used: patch set 1 gives three pages for the
    // fixture's own calibration, and DICOM adds two.
    EXPECT_TRUE(runTool(LUMIVANE_PDFINFO, {pdf}).contains(QRegularExpression("Pages:\\s+5\\n")));
}

}  // namespace
}  // namespace app::report::testing
