/*
 * Tests what happens to a served automated request when its result screens appear: the figures go
 * into the hub's record, the main window is pictured to a PNG, and the validation or the final
 * reply follows after a pause. The fixture marks a request as served in the hub, calls the duties
 * as a screen would, and then runs the queued tasks by hand, so the state before and after the
 * pause can be checked separately. Window calls and posted notifications are the evidence. The
 * cancel command is the exception: it travels over the session bus and needs the event loop to
 * run.
 */
#include <filesystem>

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include "AutoTestSupport.h"
#include "autotest/AutoTestRequestReader.h"
#include "manager/RunReportPayloads.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/testing/PrivateSessionBus.h"
#include "autotest/AutomatedRunDuties.h"

namespace {

using namespace std::chrono_literals;
using autotest_test::AutoTestFixture;
using autotest_test::PendingTasks;
using app::autotest::AutomatedRunDuties;
using app::screens::RunFigures;

// The figures as the run screens keep them: every element read as a real.
std::vector<double> asFigures(const platform::Value::Array& payload) {
    std::vector<double> figures;
    for (const platform::Value& value : payload) figures.push_back(value.toReal(0.0));
    return figures;
}

// The figures make a round trip from the engine's record through the payload array and back.
// Floats widened to double and narrowed again keep their value, so exact comparison works even for
// 0.0125F.
TEST(AutomatedRunFigures, ReadTheEnginesResultArrays) {
    CalibrationResultInfo calibration;
    calibration.fResultBrightness = 119.9F;
    calibration.fBrightnessDeviation = 0.25F;
    calibration.iResultColorTemp = 6480;
    calibration.fColorTempDeviation = 20.5F;
    calibration.fResultGamma = 2.1875F;
    calibration.fGammaDeviation = 0.0125F;
    const auto readCalibration =
        app::autotest::automatedCalibrationFigures(asFigures(lumivane::manager::calibrationResultPayload(calibration)));
    ASSERT_TRUE(readCalibration);
    // Brightness is cut to a whole number, not rounded: 119.9 gives 119.
    EXPECT_EQ(readCalibration->brightness, 119);
    EXPECT_EQ(readCalibration->brightnessDeviation, 0.25F);
    EXPECT_EQ(readCalibration->colorTemp, 6480);
    EXPECT_EQ(readCalibration->colorTempDeviation, 20.5F);
    EXPECT_EQ(readCalibration->gamma, 2.1875F);
    EXPECT_EQ(readCalibration->gammaDeviation, 0.0125F);

    // An array of three elements gives no figures at all, not a partly filled set.
    EXPECT_FALSE(app::autotest::automatedCalibrationFigures({1, 2, 3}));
}

TEST(AutomatedRunFigures, ReadTheValidationResultRecord) {
    auto validation = std::make_unique<ValidationResultInfo>();
    validation->fResultBrightness = 121.7F;
    validation->fBrightnessDeviation = 1.5F;
    validation->fResultColorTemp = 6525.9F;
    validation->fColorTempDeviation = 25.5F;
    validation->fResultGamma = 2.25F;
    validation->fGammaDeviation = 0.05F;
    validation->fDeltaE = 0.875F;
    // The three delta E values differ on purpose: deltaE must come from fDeltaE (0.875), and
    // picking up this average (0.5) instead would show.
    validation->fAvgDeltaE = 0.5F;
    validation->fWPDeltaE = 0.375F;
    const app::autotest::AutomatedRunFigures read = app::autotest::automatedValidationFigures(*validation);
    EXPECT_EQ(read.brightness, 121);
    EXPECT_EQ(read.brightnessDeviation, 1.5F);
    // Colour temperature is truncated here as well: 6525.9 gives 6525.
    EXPECT_EQ(read.colorTemp, 6525);
    EXPECT_EQ(read.colorTempDeviation, 25.5F);
    EXPECT_EQ(read.gamma, 2.25F);
    EXPECT_EQ(read.gammaDeviation, 0.05F);
    EXPECT_EQ(read.deltaE, 0.875F);
    EXPECT_EQ(read.deltaEWhitePoint, 0.375F);
}

class AutomatedRunDutiesTest : public AutoTestFixture {
protected:
    void SetUp() override {
        AutoTestFixture::SetUp();
        m_hub->loadMainWindow();
        // Drops the calls made while the window loaded, so the tests can compare the whole call
        // list with what the duties caused.
        m_window->clearCalls();
        m_mainWindow.resize(240, 120);
        QPalette palette = m_mainWindow.palette();
        // One flat colour over the whole window lets expectPicture() recognise the saved picture
        // from a single pixel at its centre.
        palette.setColor(QPalette::Window, QColor(200, 30, 40));
        m_mainWindow.setPalette(palette);
        m_mainWindow.setAutoFillBackground(true);
        m_duties = std::make_unique<AutomatedRunDuties>(
            *m_protocol, m_distributed,
            [this](platform::Clock::Duration delay, std::function<void()> task) { pending.post(delay, std::move(task)); },
            [this] { return &m_mainWindow; }, m_folder / "Documents");
    }

    // A request being served, as the delegate leaves it.
    void serve(std::int32_t tabNumber) {
        auto record = app::autotest::getObjectFromdictionary(
            {{"tabNumber", platform::Value(tabNumber)}, {"targetTime_OK_NG", platform::Value(true)}});
        // The start comes from the fixture's clock, so the run time is exactly what a test later
        // adds to `now`.
        record->calibrationStartTime = now;
        m_hub->updateAutoRunResultDictionary(record);
        m_hub->updateIsAutoAppRequest(true);
    }

    static RunFigures figures() {
        CalibrationResultInfo calibration;
        calibration.fResultBrightness = 119.9F;
        calibration.iResultColorTemp = 6480;
        calibration.fResultGamma = 2.1875F;
        return RunFigures{asFigures(lumivane::manager::calibrationResultPayload(calibration))};
    }
    // The validation's result as the run screen leaves it in the hub.
    void holdValidationResult() {
        ValidationResultInfo& held = *m_hub->m_ptrObjValidationResult();
        held.fResultBrightness = 121.0F;
        held.fResultColorTemp = 6510.0F;
        held.fDeltaE = 0.875F;
        held.fWPDeltaE = 0.375F;
    }

    void expectPicture(const char* name) {
        const QImage picture(QString::fromStdString((m_folder / "Documents" / name).string()));
        // QImage is null when the file is missing or cannot be read. The ASSERT leaves only this
        // helper; the calling test goes on.
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.size(), QSize(240, 120));
        EXPECT_EQ(picture.pixelColor(120, 60), QColor(200, 30, 40));
    }

    PendingTasks pending;
    platform::qt::DistributedNotifications m_distributed;
    QWidget m_mainWindow;
    // Declared after the window, the bus object and the queue, so it is destroyed before them; the
    // protocol it was given sits in the base class and outlives it too.
    std::unique_ptr<AutomatedRunDuties> m_duties;
};

TEST_F(AutomatedRunDutiesTest, TheCalibrationResultIsSavedPicturedAndFollowedByTheValidation) {
    serve(7);
    // 42.7 s are recorded as 42: the run time is cut to whole seconds.
    now += 42'700ms;
    m_duties->calibrationResultShown(figures());
    const auto record = m_hub->readAutoRunResultDictionary();
    EXPECT_EQ(record->calibrationResultBrightness, 119);
    EXPECT_EQ(record->calibrationResultColorTemperature, 6480);
    EXPECT_EQ(record->calibrationResultGamma, 2.1875F);
    EXPECT_EQ(record->calibrationTime, 42);
    // The record is filled during the call itself, while the window is left alone until the queued
    // tasks run.
    EXPECT_TRUE(m_window->calls().empty());

    pending.runPosted();
    // runPosted() skips tasks posted meanwhile, so seeing both delays after one pass proves that
    // the call queued the picture and the follow-up together, not one from the other.
    EXPECT_EQ(pending.delaysRun(), (std::vector<platform::Clock::Duration>{0s, 1s}));
    expectPicture("CalibrationResult_7.png");
    EXPECT_EQ(m_window->calls(), std::vector<std::string>{"launchValidationProcessViewController 2"});
    // The calibration alone sends no reply; the request stays served for the validation to finish.
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(m_hub->readIsAutoAppRequest());
}

// The result screen's instrument check decides after the pause; a request
// that ended meanwhile (a reply or a cancel) is not followed at all.
TEST_F(AutomatedRunDutiesTest, TheValidationFollowsOnlyAServedRequestWhoseInstrumentCheckPasses) {
    const struct {
        const char* name;
        bool instrumentFound;
        bool endedInThePause;
        // How often the instrument check must be asked: zero when the request has ended, because
        // that is tested before the instrument is.
        int checks;
        bool validates;
    } cases[] = {
        {"instrument attached", true, false, 1, true},
        {"instrument gone", false, false, 1, false},
        {"request ended in the pause", true, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each pass serves the request anew; the one before may
        // have left the flag cleared.
        serve(7);
        m_window->clearCalls();
        int checks = 0;
        // Capturing the loop's locals by reference works because runPosted() runs the task within
        // the same pass.
        m_duties->calibrationResultShown(figures(), [&checks, &c] {
            ++checks;
            return c.instrumentFound;
        });
        // Clearing the flag between queuing and running plays a request that ends during the
        // pause.
        if (c.endedInThePause) m_hub->updateIsAutoAppRequest(false);
        pending.runPosted();
        EXPECT_EQ(checks, c.checks);
        const std::vector<std::string> expected =
            c.validates ? std::vector<std::string>{"launchValidationProcessViewController 2"} : std::vector<std::string>{};
        EXPECT_EQ(m_window->calls(), expected);
    }
    EXPECT_TRUE(posted.empty()) << "the check makes its own reply";
}

TEST_F(AutomatedRunDutiesTest, TheValidationResultIsPicturedThenSavedSentAndClosed) {
    serve(12);
    holdValidationResult();
    m_duties->validationResultShown();
    EXPECT_EQ(m_hub->readAutoRunResultDictionary()->validationBrightness, 0) << "saved only after the pause";

    pending.runPosted();
    EXPECT_EQ(pending.delaysRun(), (std::vector<platform::Clock::Duration>{0s, 1s}));
    expectPicture("ValidationResult_12.png");
    EXPECT_FALSE(m_hub->readIsAutoAppRequest());
    // Sending the reply also ends the request: the flag is down and exactly one complete reply was
    // posted.
    ASSERT_EQ(completeReplies(), 1U);
    const platform::UserInfo& reply = posted.back().userInfo;
    EXPECT_EQ(reply.at("validationBrightness"), platform::Value(std::int32_t{121}));
    EXPECT_EQ(reply.at("validationColorTemperature"), platform::Value(std::int32_t{6510}));
    EXPECT_EQ(reply.at("validationDeltaE"), platform::Value(0.875F));
    EXPECT_EQ(reply.at("validationDeltaEOfWhitePoint"), platform::Value(0.375F));
    // This flag and the tab number come back as serve() put them into the record, next to the new
    // validation figures.
    EXPECT_EQ(reply.at("targetTime_OK_NG"), platform::Value(true));
    EXPECT_EQ(reply.at("tabNumber"), platform::Value(std::int32_t{12}));
    EXPECT_EQ(m_window->calls(), std::vector<std::string>{"closeValidationResultUI"});
}

TEST_F(AutomatedRunDutiesTest, WithoutARequestTheScreensDoNothingForIt) {
    m_duties->calibrationResultShown(figures());
    m_duties->validationResultShown();
    // False tells the caller that there was no request to take the error.
    EXPECT_FALSE(m_duties->reportRunError("failed"));
    EXPECT_EQ(pending.size(), 0U);
    EXPECT_TRUE(posted.empty());
    // The folder is not created in SetUp(), so its absence shows that no picture was attempted.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Documents"));
}

TEST_F(AutomatedRunDutiesTest, ARunErrorEndsTheRequestWithItsText) {
    serve(3);
    EXPECT_TRUE(m_duties->reportRunError("The run failed (status 9)"));
    EXPECT_FALSE(m_hub->readIsAutoAppRequest());
    EXPECT_EQ(errorTexts(), std::vector<std::string>{"The run failed (status 9)"});
}

// The screen's cancel hot key takes the command; the request stays served
// until the screen's cancel ends it (a hot key when no run measures does not).
TEST_F(AutomatedRunDutiesTest, TheCancelCommandGoesToTheScreensCancelHotKey) {
    serve(3);
    int cancels = 0;
    // The returned object keeps the subscription alive; dropping it ends the watch.
    auto watch = m_duties->watchCancelCommand([&cancels] { ++cancels; });
    m_distributed.post(app::autotest::kCancelCommand);
    // The bus delivers asynchronously, so the test handles events until the command has become a
    // queued task, for at most 5 s.
    ASSERT_TRUE(platform::qt::testing::processEventsUntil([&] { return pending.size() == 1; }, 5000));
    EXPECT_TRUE(m_hub->readIsAutoAppRequest());
    EXPECT_EQ(cancels, 0) << "the screen cancels on a later turn of the main loop";
    pending.runPosted();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(posted.empty()) << "a cancel is not answered";

    // A cancel queued when the screen closes does not reach it; later commands neither.
    m_distributed.post(app::autotest::kCancelCommand);
    ASSERT_TRUE(platform::qt::testing::processEventsUntil([&] { return pending.size() == 1; }, 5000));
    // The watch goes while its task is still queued. The task runs afterwards but must not call
    // the screen's callback, so the count stays at 1.
    watch.reset();
    pending.runPosted();
    m_distributed.post(app::autotest::kCancelCommand);
    // The condition is never true, so this simply handles events for 100 ms, giving a wrongly
    // delivered command time to show up.
    platform::qt::testing::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(pending.size(), 0U);
    EXPECT_EQ(cancels, 1);
}

}  // namespace
