// Before Qt, whose "emit" macro the panel model's emit() would meet.
#include "lab/monitor/VirtualMonitor.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include "AutoTestDriver.h"
#include "LabMeasurements.h"
#include "PdfWords.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "facade/OrbelEngine.h"
#include "lab/harness/LabApplication.h"
#include "manager/DIRIAppManager.h"
#include "platform/Clock.h"
#include "platform/testing/XvfbServer.h"
#include "productdata/ProductData.h"
#include "report/KestPDFKITCreater.h"
#include "screens/validation_result/ValidationResultView.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "tintor/ResultRecords.h"
#include "widgets/BarGraphView.h"
#include "widgets/KestErrorPopUpViewController.h"

namespace {

using namespace std::chrono_literals;
using screen_test::AutoTestDriver;
using screen_test::DriverRun;
using screen_test::ProgramHarness;

const QString kDriver = QStringLiteral(LUMIVANE_AUTOTEST_DRIVER);
constexpr int kRequestBoundSeconds = 120;

// The report's author and creator as an edited product-data file names them.
const QString kEditedAuthor = QStringLiteral("Edited Maker");
const QString kEditedCreator = QStringLiteral("Edited Studio");

// The instrument the automated request names.
const QString kInstrumentName = QStringLiteral("i1Display Pro");
// The instrument's noise on a chromaticity, plus the report's four decimals.
constexpr double kChromaticityTolerance = 0.002 + 0.00005;

// Remembers the reports it was asked to show; `viewer` says whether one took them.
class RecordingOpener final : public app::report::ReportOpener {
public:
    bool open(const QString& path) override {
        opened << path;
        return viewer;
    }
    QStringList opened;
    bool viewer = true;
};

// The monitor name descriptor (tag 0xFC) of an EDID base block: up to 13
// characters, ended by a line feed.
QString edidMonitorName(const std::array<std::uint8_t, 128>& edid) {
    for (std::size_t offset = 54; offset + 18 <= 126; offset += 18) {
        if (edid[offset] != 0 || edid[offset + 1] != 0 || edid[offset + 3] != 0xFC) continue;
        QString name;
        for (std::size_t i = offset + 5; i < offset + 18 && edid[i] != 0x0A; ++i) name += QChar(edid[i]);
        return name.trimmed();
    }
    return {};
}

QString runTool(const char* program, const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromLatin1(program), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program << " did not finish";
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0) << program << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A 1D LUT calibration and a basic validation requested by the automated-test
// driver on the default lab, then the validation result screen's Save report button.
class E2E : public screen_test::ProgramE2ETest {
protected:
    void SetUp() override {
        if (QString::fromLatin1(LUMIVANE_PDFINFO).isEmpty() || QString::fromLatin1(LUMIVANE_PDFTOTEXT).isEmpty()) {
            GTEST_SKIP() << "poppler-utils is not installed";
        }
        ProgramE2ETest::SetUp();
    }
    void TearDown() override {
        pace.reset();
        ProgramE2ETest::TearDown();
        server.reset();
    }
    // The display's profiles are set through an X server of the test's own; the
    // program reads a copy of the product data whose report names were edited.
    void beforeStart() override {
        useEditedProductData();
        if (!platform::testing::XvfbServer::isInstalled()) return;
        server = std::make_unique<platform::testing::XvfbServer>();
        setVariable("DISPLAY", server->displayName());
    }
    std::unique_ptr<platform::testing::XvfbServer> server;

    void useEditedProductData() {
        const auto shipped = lumivane::productdata::ProductData::loadDefault();
        ASSERT_TRUE(shipped) << shipped.error.toStdString();
        QFile source(shipped.data->path());
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(source.readAll()).object();
        root[QStringLiteral("reportDocument")] =
            QJsonObject{{QStringLiteral("author"), kEditedAuthor}, {QStringLiteral("creator"), kEditedCreator}};
        const std::filesystem::path edited = home() / "product-data.json";
        writeText(edited, QJsonDocument(root).toJson().toStdString());
        setVariable("LUMIVANE_PRODUCT_DATA", edited.string());
    }

    QString reportFolder() const { return QString::fromStdString((home() / "Documents" / "Lumivane" / "Report").string()); }

    // Every PDF (or half-written one) below `folder`, with its path.
    static QStringList pdfsBelow(const std::filesystem::path& folder) {
        QStringList found;
        QDirIterator it(QString::fromStdString(folder.string()), {QStringLiteral("*.pdf"), QStringLiteral("*.pdf.*")},
                        QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) found << it.next();
        return found;
    }

    // The result screen's view once its one-second layout has filled the table.
    app::validationresult::ValidationResultView* laidOutResultScreen() {
        app::validationresult::ValidationResultView* view = nullptr;
        ProgramHarness::waitFor(
            [&view] {
                view = qobject_cast<app::validationresult::ValidationResultView*>(
                    ProgramHarness::findNamed(QStringLiteral("ValidationResultViewController")));
                return view != nullptr && !view->standardCells.rows[0][1]->text().isEmpty();
            },
            10s);
        return view;
    }

    void calibrateAndValidate() {
        ASSERT_NE(harness->lab(), nullptr);
        std::string why;
        ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
        // The window as the user sees it, the first start's tutorial closed.
        app::window::MainWindowController* window = ProgramHarness::mainWindow();
        ASSERT_NE(window, nullptr);
        if (window->window() == nullptr || !window->window()->isVisible()) window->showWindow();
        if (window->isTutorialViewOpen()) window->closeTutorialViewController();
        pace = std::make_unique<platform::ScopedTimeScale>(screen_test::kLoadedMachinePace);
        const DriverRun run = AutoTestDriver::drive(kDriver, screen_test::labLutRequest(1), kRequestBoundSeconds);
        ASSERT_EQ(run.exitCode, 0) << run.errors << run.errorText().toStdString();
        ASSERT_EQ(run.notification(), QStringLiteral("AUTO_RUN_COMPLETE_NOTIFICATION"));
        // Answering the request closed the result screen; it is opened again on
        // the run's result, as a validation run opens it.
        ASSERT_TRUE(ProgramHarness::waitFor(
            [] { return ProgramHarness::findNamed(QStringLiteral("ValidationResultViewController")) == nullptr; }, 10s))
            << "the automated run left its result screen open";
        UIManager::sharedManager().launchValidationResultUI();
        resultScreen = laidOutResultScreen();
        ASSERT_NE(resultScreen, nullptr) << "the validation result screen was not laid out";
        // The report is shown to the test instead of the desktop's viewer.
        app::report::KestPDFKITCreater::Shared().setOpener(opener);
    }

    static app::widgets::KestErrorPopUpViewController* shownErrorPopUp() {
        auto* window = dynamic_cast<app::window::MainWindowController*>(UIManager::sharedManager().readMainWindowController());
        if (window == nullptr || window->window() == nullptr) return nullptr;
        for (auto* popUp : window->window()->findChildren<app::widgets::KestErrorPopUpViewController*>()) {
            if (popUp->isVisible()) return popUp;
        }
        return nullptr;
    }

    // The window's notice names the saved report and, without a viewer, says so; OK closes it.
    static void expectNoticeNaming(const QString& pdf, bool noViewer) {
        app::widgets::KestErrorPopUpViewController* popUp = nullptr;
        ASSERT_TRUE(ProgramHarness::waitFor([&popUp] { return (popUp = shownErrorPopUp()) != nullptr; }, 10s))
            << "nothing on screen says where the report went";
        const QString message = popUp->readCurrentMessage();
        EXPECT_TRUE(message.contains(pdf)) << message.toStdString();
        EXPECT_EQ(message.contains(QStringLiteral("No PDF viewer")), noViewer) << message.toStdString();
        const QPointer<app::widgets::KestErrorPopUpViewController> shown(popUp);
        ASSERT_TRUE(
            ProgramHarness::press(*popUp->okButton(), [shown] { return shown.isNull() || !shown->isVisible(); }, 5s));
    }

    std::unique_ptr<platform::ScopedTimeScale> pace;
    app::validationresult::ValidationResultView* resultScreen = nullptr;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

// The report folder first blocked by a file: the save fails with the window's
// pop-up and leaves nothing; once the folder can be made, the same button
// saves the run, on the basic run's three pages though the preference has
// meanwhile changed to the ISO 12646 set, with the author and creator of the
// product-data file.
TEST_F(E2E, ReportWriterSavesTheRunFromTheResultScreenAfterAFailedSave) {
    const std::filesystem::path blocker = home() / "Documents" / "Lumivane";
    writeText(blocker, "in the way");
    ASSERT_NO_FATAL_FAILURE(calibrateAndValidate());
    const std::shared_ptr<ValidationResultInfo> record = UIManager::sharedManager().m_ptrObjValidationResult();
    ASSERT_NE(record, nullptr);

    ProgramHarness::clickAsPointer(*resultScreen->saveReportButton);
    app::widgets::KestErrorPopUpViewController* popUp = nullptr;
    ASSERT_TRUE(ProgramHarness::waitFor([&popUp] { return (popUp = shownErrorPopUp()) != nullptr; }, 10s))
        << "no error pop-up";
    EXPECT_TRUE(popUp->readCurrentMessage().contains(QStringLiteral("The report could not be saved.")))
        << popUp->readCurrentMessage().toStdString();
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_EQ(readText(blocker), "in the way");
    EXPECT_TRUE(pdfsBelow(home()).isEmpty()) << pdfsBelow(home()).join(' ').toStdString();
    // OK closes the pop-up, which may delete it.
    const QPointer<app::widgets::KestErrorPopUpViewController> shown(popUp);
    ASSERT_TRUE(ProgramHarness::press(*popUp->okButton(), [shown] { return shown.isNull() || !shown->isVisible(); }, 5s));

    std::filesystem::remove(blocker);
    // The engine's active instrument meanwhile another (as while a CR-series
    // instrument is being named): the report names the user's selection.
    lumivane::manager::DIRIAppManager* manager = app::facade::OrbelEngine::sharedManager()->m_ptrObjMCCAppManager();
    ASSERT_NE(manager, nullptr);
    const eCalibratorType active = manager->GetActiveCalibrator();
    manager->recordActiveCalibrator(static_cast<eCalibratorType>(13), manager->measurementMode());
    // ISO 12646 chosen after the basic run: the report keeps the run's patch set.
    app::shell::PreferenceManager& preferences = app::shell::PreferenceManager::sharedPreferenceManager();
    const std::int32_t preferred = preferences.getValidationType();
    preferences.updateValidationMethod(2);
    ASSERT_EQ(preferences.getValidationType(), 2);
    ProgramHarness::clickAsPointer(*resultScreen->saveReportButton);
    preferences.updateValidationMethod(preferred);
    ASSERT_TRUE(ProgramHarness::waitFor([this] { return !opener->opened.isEmpty(); }, 10s))
        << "no report was shown; PDFs: " << pdfsBelow(home()).join(' ').toStdString();
    const QStringList written = pdfsBelow(home());
    ASSERT_EQ(written.size(), 1) << written.join(' ').toStdString();
    const QString pdf = written.front();
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), reportFolder());
    EXPECT_EQ(opener->opened, QStringList{pdf});
    // The window says where the report went.
    ASSERT_NO_FATAL_FAILURE(expectNoticeNaming(pdf, false));

    // Every page reads as text: no localisation key, no two words over each other.
    const auto words = app::report::testing::pdfWords(runTool(LUMIVANE_PDFTOTEXT, {"-bbox", pdf, "-"}));
    ASSERT_FALSE(words.empty());
    const QStringList keys = app::report::testing::keyWords(words);
    EXPECT_TRUE(keys.isEmpty()) << keys.join(u'\n').toStdString();
    const QStringList overlaps = app::report::testing::overlappingWords(words);
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join(u'\n').toStdString();

    const QString summary = runTool(LUMIVANE_PDFTOTEXT, {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    const QString model = edidMonitorName(harness->lab()->sharedMonitor()->edid());
    ASSERT_FALSE(model.isEmpty());
    EXPECT_TRUE(summary.contains(model)) << model.toStdString() << " not in\n" << summary.toStdString();
    EXPECT_TRUE(summary.contains(kInstrumentName)) << summary.toStdString();
    manager->recordActiveCalibrator(active, manager->measurementMode());

    // The white row is the table's first chromaticity pair.
    static const QRegularExpression pair(QStringLiteral("(\\d\\.\\d{4}), (\\d\\.\\d{4})"));
    const QRegularExpressionMatch white = pair.match(summary);
    ASSERT_TRUE(white.hasMatch()) << summary.toStdString();
    EXPECT_EQ(white.captured(0), QString::asprintf("%0.4f, %0.4f", double(record->fWhitePointX),
                                                   double(record->fWhitePointY)));
    const std::optional<screen_test::AfterRunMeasurements> measured =
        screen_test::measureAfterRun(screen_test::labMeasuringPorts(*harness->lab()));
    ASSERT_TRUE(measured.has_value());
    EXPECT_NEAR(white.captured(1).toDouble(), measured->white.x(), kChromaticityTolerance);
    EXPECT_NEAR(white.captured(2).toDouble(), measured->white.y(), kChromaticityTolerance);

    const QString info = runTool(LUMIVANE_PDFINFO, {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Creator:\\s+%1$").arg(kEditedCreator),
                                                 QRegularExpression::MultilineOption)))
        << info.toStdString();
    const QString metadata = runTool(LUMIVANE_PDFINFO, {"-meta", pdf});
    EXPECT_TRUE(metadata.contains(QStringLiteral("<rdf:li>%1</rdf:li>").arg(kEditedAuthor))) << metadata.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+3$"), QRegularExpression::MultilineOption)))
        << info.toStdString();

    // The name ends with the time of the save to the minute, then the fraction
    // of that second in hundredths: the minute the report itself was made.
    static const QRegularExpression stamp(QStringLiteral("_(\\d{4})_(\\d{2})_(\\d{2})_(\\d{2})_(\\d{2})_(\\d{2})$"));
    const QRegularExpressionMatch named = stamp.match(QFileInfo(pdf).completeBaseName());
    ASSERT_TRUE(named.hasMatch()) << pdf.toStdString();
    const QDateTime nameTime(QDate(named.captured(1).toInt(), named.captured(2).toInt(), named.captured(3).toInt()),
                             QTime(named.captured(4).toInt(), named.captured(5).toInt()));
    static const QRegularExpression created(QStringLiteral("^CreationDate:\\s+(\\S+)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch made = created.match(runTool(LUMIVANE_PDFINFO, {"-isodates", pdf}));
    ASSERT_TRUE(made.hasMatch());
    const QDateTime madeTime = QDateTime::fromString(made.captured(1), Qt::ISODate).toLocalTime();
    ASSERT_TRUE(madeTime.isValid()) << made.captured(1).toStdString();
    const qint64 sinceNamedMinute = nameTime.secsTo(madeTime);
    EXPECT_TRUE(sinceNamedMinute >= -1 && sinceNamedMinute <= 61)
        << nameTime.toString(Qt::ISODate).toStdString() << " named, " << madeTime.toString(Qt::ISODate).toStdString()
        << " made";

    // Without a viewer the notice says so, and where the file is.
    opener->viewer = false;
    ProgramHarness::clickAsPointer(*resultScreen->saveReportButton);
    ASSERT_TRUE(ProgramHarness::waitFor([this] { return opener->opened.size() == 2; }, 10s));
    ASSERT_NO_FATAL_FAILURE(expectNoticeNaming(opener->opened.back(), true));

    // The result screen opened again with ISO 12646 preferred shows the basic
    // run's 24 colour bars, the set its report printed.
    preferences.updateValidationMethod(2);
    UIManager::sharedManager().closeValidationResultUI();
    ASSERT_TRUE(ProgramHarness::waitFor(
        [] { return ProgramHarness::findNamed(QStringLiteral("ValidationResultViewController")) == nullptr; }, 10s));
    UIManager::sharedManager().launchValidationResultUI();
    app::validationresult::ValidationResultView* again = laidOutResultScreen();
    preferences.updateValidationMethod(preferred);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->graphs.deltaBarGraph->colorKeys().size(), 24U);
}

}  // namespace
