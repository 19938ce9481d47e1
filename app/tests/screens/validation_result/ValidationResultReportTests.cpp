/*
 * Saves real PDF reports from a result screen into a temporary home folder and checks their names,
 * their place and what a failure leaves behind. ReportBench joins the screen kit to the real
 * report writer: the screen's save port calls saveValidationReport with the bench's current
 * folder, and a recording opener takes the place of a viewer. HOME and XDG_CONFIG_HOME are
 * process-wide and are changed for the life of a bench, so two benches must not overlap.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ValidationResultScreenKit.h"
#include "platform/Paths.h"
#include "report/ReportSaving.h"

using namespace validation_result_test;
using app::report::KestPDFKITCreater;
using app::report::ReportOpener;
using app::report::ReportSources;

namespace {

// Answers success without starting a viewer and keeps the paths, so a test can count the reports
// that were opened.
class RecordingOpener final : public ReportOpener {
public:
    bool open(const QString& path) override {
        opened << path;
        return true;
    }
    QStringList opened;
};

// A home folder of its own, so the documents folder is the test's.
struct ReportBench {
    ReportBench() {
        // The old values are read before they are overwritten, and both variables are set before
        // reportFolder() is asked, or the folder would be that of the user running the tests.
        m_savedHome = qgetenv("HOME");
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(".config").toUtf8());
        m_folder = app::report::reportFolder();
        ReportSources sources;
        // A copy of the pointer, so the source keeps the calibration record alive without holding
        // the bench.
        std::shared_ptr<const MainViewData> last = m_bench.last;
        sources.lastCalibrationData = [last] { return last; };
        sources.opener = m_opener;
        m_writer.setSources(std::move(sources));
        // m_folder is read at each save and not when the screen is made, which lets a test
        // redirect a screen that already exists. The lambda holds this, so the bench must stay
        // where it was built.
        m_bench.save = [this](const ValidationResultInfo& result, const QString& name,
                              std::optional<std::int32_t> validationType) {
            return app::report::saveValidationReport(m_writer, result, name, validationType, m_folder);
        };
    }
    ~ReportBench() {
        qputenv("HOME", m_savedHome);
        // qgetenv gives an empty value for an unset variable too, so empty is put back as unset.
        if (m_savedConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", m_savedConfig);
    }

    // Hidden files are listed as well, so a hidden PDF left behind would be counted. Sorting by
    // name gives the checks a fixed order.
    QStringList reports() const { return QDir(m_folder).entryList({"*.pdf"}, QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_home;
    QByteArray m_savedHome;
    QByteArray m_savedConfig;
    ScreenBench m_bench;
    KestPDFKITCreater m_writer;
    std::shared_ptr<RecordingOpener> m_opener = std::make_shared<RecordingOpener>();
    QString m_folder;
};

}  // namespace

TEST(Screens, ValidationResultReportGoesIntoTheDocumentsFolder) {
    ReportBench b;
    ASSERT_TRUE(b.m_home.isValid());
    EXPECT_EQ(b.m_folder, b.m_home.filePath("Documents/Lumivane/Report"));
    // The model name of the EDID is reduced to one name inside the folder.
    b.m_bench.reportName = QString::fromStdString(platform::paths::safeFileName("../../x").value_or("")) +
                         QStringLiteral("_2026_12_18_05_00_00");
    auto screen = b.m_bench.makeSetUp();
    screen->view()->show();
    // The first report is saved by a real click on the button, which needs an exposed window; the
    // second comes from a direct call.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen->view()));
    QWidget* button = viewOf(*screen).saveReportButton;
    QTest::mouseMove(button, button->rect().center());
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    // Two reports in the same second keep two names.
    screen->saveReportAction();
    EXPECT_TRUE(b.m_bench.errors.isEmpty()) << b.m_bench.errors.join('\n').toStdString();
    const QStringList written = b.reports();
    ASSERT_EQ(written.size(), 2) << written.join(' ').toStdString() << " in " << b.m_folder.toStdString() << " opened "
                                 << b.m_opener->opened.join(' ').toStdString();
    EXPECT_EQ(written[0], b.m_bench.reportName + ".pdf");
    EXPECT_EQ(written[1], b.m_bench.reportName + "_1.pdf");
    EXPECT_EQ(b.m_opener->opened.size(), 2);
    // Neither report may land in the home folder itself, where the dots in the model name could
    // have led.
    EXPECT_EQ(QDir(b.m_home.path()).entryList({"*.pdf"}, QDir::Files).size(), 0);
    EXPECT_FALSE(QFile::exists(b.m_home.filePath("x_2026_12_18_05_00_00.pdf")));
}

TEST(Screens, ValidationResultReportFailureShowsThePopUpAndLeavesNoFile) {
    ReportBench b;
    ASSERT_TRUE(b.m_home.isValid());
    QFile blocker(b.m_home.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // "blocker" is a plain file, so no folder can be created below it and the save has to fail.
    b.m_folder = b.m_home.filePath("blocker/Report");
    auto screen = b.m_bench.makeSetUp();
    screen->saveReportAction();
    ASSERT_EQ(b.m_bench.errors.size(), 1);
    EXPECT_TRUE(b.m_opener->opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(b.m_folder));

    // No last calibration: the writer refuses and the pop-up says so.
    b.m_folder = app::report::reportFolder();
    // lastCalibrationData stays unset here. The folder is usable again, so the second error can
    // only come from the missing calibration.
    ReportSources none;
    none.opener = b.m_opener;
    b.m_writer.setSources(none);
    screen->saveReportAction();
    EXPECT_EQ(b.m_bench.errors.size(), 2);
    EXPECT_TRUE(b.reports().isEmpty());
}

TEST(Screens, ValidationResultReportSavedDuringTheLayoutPauseHasItsName) {
    ReportBench b;
    ASSERT_TRUE(b.m_home.isValid());
    auto screen = b.m_bench.make();
    // The pause has not run, so the screen has not yet taken its report name when the save starts.
    ASSERT_FALSE(screen->isSetUp());
    screen->saveReportAction();
    EXPECT_TRUE(b.m_bench.errors.isEmpty()) << b.m_bench.errors.join('\n').toStdString();
    EXPECT_EQ(b.reports(), QStringList{b.m_bench.reportName + ".pdf"});
}
