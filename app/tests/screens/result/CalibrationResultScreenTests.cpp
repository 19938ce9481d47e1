/*
 * Drives the calibration result screen with no monitor, instrument or real timer behind it. Two
 * table tests call the text and tab page functions directly; the rest build a ResultScreen kit,
 * whose ports write strings into a log and keep delayed tasks, open the controller over it and
 * compare the log or the widgets after each step. The kit's public fields are the program state
 * the screen asks for, so a test changes them between steps to play an unplugged instrument or an
 * ended request. The kit has to be declared before the screen, because the screen calls its ports
 * even while being destroyed.
 */
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "CompletionTestKit.h"
#include "ResultTestTexts.h"
#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "platform/NotificationCenter.h"
#include "screens/result/CalibrationResultViewController.h"
#include "screens/result/ResultScreenTexts.h"
#include "widgets/KestCustomButton.h"
#include "widgets/Localiser.h"

namespace {

using app::result::CalibrationResultViewController;
using app::result::ResultScreenPorts;
using namespace std::chrono_literals;
using result_test::localized;

// One row of the text table: the inputs first, then the texts expected from them. Rows are filled
// by position, so a member inserted in the middle shifts the values of every row.
struct TextCase {
    const char* name;
    std::int32_t mode;
    float targetGamma;      // the result's
    float dataGamma;        // the target data's (HDR)
    std::int32_t hdrOption;
    std::int32_t targetBrightness;
    // The two PQ rows both have a target of 600: with false the text is Max, with true it is 600
    // cd/m². Their HDR options, 1 and 3, differ as well.
    bool showHDRBrightness;
    bool needsReAdjustment;
    // Expected
    QString brightness, caption, target, current, deviation;
    // Expected for PQ and HLG, but not for mode 4 with option 0, so the mode alone does not bring
    // the row up.
    bool deltaITP;
    const char* preview;
};

// The measured values are the same for each row and show how the texts shorten numbers: brightness
// 119.96 is cut to 119, while 2.184 becomes 2.18 and -0.034 becomes -0.03. The float nearest to
// 0.185 lies slightly above it, so two decimals give 0.19.
CalibrationResultInfo resultFor(const TextCase& c) {
    CalibrationResultInfo r{};
    r.iTargetBrightness = c.targetBrightness;
    r.fResultBrightness = 119.96F;
    r.fBrightnessDeviation = -0.034F;
    r.iTargetColorTemp = 6500;
    r.iResultColorTemp = 6512;
    r.fColorTempDeviation = 0.185F;
    r.fTargetGamma = c.targetGamma;
    r.fResultGamma = 2.184F;
    r.fGammaDeviation = 0.91F;
    r.bGammaReAdjustmentNeeded = c.needsReAdjustment;
    r.dAverageDeltaEITP = 2.504;
    return r;
}

TEST_F(Screens, CalibrationResultTextTable) {
    const QString max = localized("Max") + QStringLiteral(" cd/m²");
    // Some target gammas stand for a named curve: 3.4 is shown as BT.1886, 3.3 as sRGB and 3.0 in
    // mode 1 as DICOM. With a name the deviation turns into OK or NG, taken from
    // needsReAdjustment; with a plain 2.2 it stays a percentage.
    const TextCase cases[] = {
        {"DICOM", 1, 3.0F, 0, 0, 1000, false, true, QStringLiteral("1000 cd/m²"), "T_GAMMA", "DICOM", "DICOM", "NG",
         false, "preview_Image_02.png"},
        {"1D 2.2", 2, 2.2F, 0, 0, 1000, false, false, max, "T_GAMMA", "2.20", "2.18", "0.91 %", false,
         "preview_Image_01.png"},
        {"1D 2.2 at 120", 2, 2.2F, 0, 0, 120, false, false, QStringLiteral("120 cd/m²"), "T_GAMMA", "2.20", "2.18",
         "0.91 %", false, "preview_Image_01.png"},
        {"BT.1886", 2, 3.4F, 0, 0, 120, false, true, QStringLiteral("120 cd/m²"), "T_GAMMA", "BT.1886", "BT.1886", "NG",
         false, "preview_Image_01.png"},
        {"sRGB", 3, 3.3F, 0, 0, 120, false, false, QStringLiteral("120 cd/m²"), "T_GAMMA", "sRGB", "sRGB", "OK", false,
         "preview_Image_01.png"},
        {"HDR PQ", 4, 2.2F, 2.4F, 1, 600, false, false, max, "T_GAMMA_EOTF", "PQ", "PQ", "OK", true,
         "preview_Image_01.png"},
        {"HDR PQ shown", 4, 2.2F, 2.4F, 3, 600, true, false, QStringLiteral("600 cd/m²"), "T_GAMMA_EOTF", "PQ", "PQ",
         "OK", true, "preview_Image_01.png"},
        {"HDR HLG", 4, 2.2F, 2.4F, 2, 1000, true, true, max, "T_GAMMA_EOTF", "HLG", "HLG", "NG", true,
         "preview_Image_01.png"},
        {"HDR other option", 4, 2.2F, 2.4F, 0, 600, true, false, QStringLiteral("600 cd/m²"), "T_GAMMA_EOTF", "2.40",
         "2.40", "OK", false, "preview_Image_01.png"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        MainViewData data{};
        // In the HDR rows the result says 2.2 and the target data 2.4. The last row expects 2.40,
        // which shows that the mode 4 gamma text is read from the target data.
        data.gamma = c.dataGamma;
        data.iInputHDROption = c.hdrOption;
        const auto t = app::result::resultScreenTexts(resultFor(c), data, c.mode, c.showHDRBrightness);
        EXPECT_EQ(t.targetBrightness, c.brightness);
        EXPECT_EQ(t.currentBrightness, QStringLiteral("119 cd/m²"));
        EXPECT_EQ(t.brightnessDeviation, QStringLiteral("-0.03 %"));
        EXPECT_EQ(t.targetColorTemp, QStringLiteral("6500 °K"));
        EXPECT_EQ(t.currentColorTemp, QStringLiteral("6512 °K"));
        EXPECT_EQ(t.colorTempDeviation, QStringLiteral("0.19 %"));
        EXPECT_EQ(t.gammaCaptionKey, c.caption);
        EXPECT_EQ(t.targetGamma, c.target);
        EXPECT_EQ(t.currentGamma, c.current);
        EXPECT_EQ(t.gammaDeviation, c.deviation);
        EXPECT_EQ(t.deltaITPRowShown, c.deltaITP);
        EXPECT_EQ(t.separatorConstant, c.deltaITP ? 28 : 0);
        // Checked for every mode 4 row, also the one whose option 0 hides the line; 2.504 is shown
        // as 2.50.
        if (c.mode == 4) {
            EXPECT_EQ(t.averageDeltaITP, localized("T_D_AVERAGE_DELTA_ITP") + QStringLiteral(": 2.50"));
        }
        EXPECT_EQ(t.previewImage, QString::fromLatin1(c.preview));
    }
}

TEST_F(Screens, CalibrationResultTabPagePerMode) {
    // The mapping flag decides in mode 2, with page 1 when set and page 0 when not. The modes
    // outside 1 to 4 tried here, 0 and 7, end on page 0.
    const struct {
        std::int32_t mode;
        bool sRGBMapping;
        int page;
    } cases[] = {{1, true, 0}, {2, true, 1}, {2, false, 0}, {3, false, 2}, {4, false, 3}, {0, true, 0}, {7, false, 0}};
    for (const auto& c : cases) EXPECT_EQ(app::result::resultTabPage(c.mode, c.sRGBMapping), c.page) << c.mode;
}

// The screen over recording ports; delayed tasks are kept with their delays.
class ResultScreen {
public:
    // The ports capture this, so a kit must stay where it was built; a copy would still answer
    // from the first one. The mode is captured by value because the parameter is gone once the
    // constructor returns.
    explicit ResultScreen(std::int32_t mode = 2, CalibrationResultInfo current = {}) : m_current(current) {
        ports.currentResult = [this] { return m_current; };
        ports.keptResult = [this] { return kept; };
        ports.isPictureModeChangeOnCalibrationSuccess = [this] { return pictureModeFlag; };
        ports.setPictureModeChangeOnCalibrationSuccess = [this](bool on) { pictureModeFlag = on; };
        ports.currentTarget = [this] { return target; };
        ports.currentCalibrationMode = [mode] { return mode; };
        ports.isGamutMappingSRGBMonitor = [] { return true; };
        ports.numberOfConnectedCalibrators = [this] { return calibrators; };
        ports.isLastCalibratedDataAvailable = [] { return true; };
        ports.findsMatchingCalibrator = [this] { return matching; };
        ports.setMonitorInPreCalibrationMode = [this] {
            log.emplace_back("before");
            return 0;
        };
        ports.setMonitorInPostCalibrationMode = [this] {
            log.emplace_back("after");
            return 0;
        };
        ports.showErrorDialog = [this](const std::string& message) { log.push_back("pop-up " + message); };
        ports.launchValidationProcessViewController = [this](std::int32_t source) {
            log.push_back("validation " + std::to_string(source));
        };
        ports.closeCalibrationResultUI = [this] { log.emplace_back("main"); };
        ports.removeMainWindowAnimation = [this] { log.emplace_back("animation off"); };
        ports.isAutoAppRequest = [this] { return automated; };
        // The check is kept rather than run, so a test can change the instrument or the request
        // first, or even destroy the screen, before calling it.
        ports.automatedResultShown = [this](std::function<bool()> check) {
            log.emplace_back("automated");
            mayStartValidation = std::move(check);
        };
        // As the duties answer: the request ends with the text while it is served.
        ports.reportAutomatedRunError = [this](const std::string& text) {
            // False means no request took the text, and the screen then shows it as a pop-up
            // instead.
            if (!automated) return false;
            automated = false;
            log.push_back("reply " + text);
            return true;
        };
        ports.postAfter = [this](platform::Clock::Duration delay, std::function<void()> task) {
            delayed.emplace_back(delay, std::move(task));
        };
    }
    // Opening already calls ports and may write to the log. Set the kit's fields before this call
    // and clear the log after it when only later steps count.
    std::unique_ptr<CalibrationResultViewController> open() {
        return std::make_unique<CalibrationResultViewController>(ports, &local);
    }
    // Plays the moment when tasks of exactly this delay fall due. No time is added up: running the
    // 42 s tasks leaves a waiting 3 s task where it is.
    void runDelayed(platform::Clock::Duration delay) {
        // The list is moved aside first because a task may post another through postAfter, which
        // would otherwise grow the vector while it is being walked. Such a new task waits for the
        // next call.
        auto tasks = std::move(delayed);
        delayed.clear();
        for (auto& [after, task] : tasks) {
            if (after == delay) {
                task();
            } else {
                // Tasks with another delay go back in their old order.
                delayed.emplace_back(after, std::move(task));
            }
        }
    }

    ResultScreenPorts ports;
    // Handed to the screen by pointer; a test posts CalibratorListUpdated here to make it look at
    // the instruments again.
    platform::NotificationCenter local;
    std::shared_ptr<MainViewData> target = std::make_shared<MainViewData>();
    CalibrationResultInfo kept{};
    // Shared both ways: the screen reads it to choose between the kept and the current result, and
    // also clears it.
    bool pictureModeFlag = false;
    // Separate from matching: the count enables the validation button, while matching decides
    // whether a click on it starts the validation or shows the meter error.
    std::int32_t calibrators = 1;
    bool matching = true;
    bool automated = false;
    std::function<bool()> mayStartValidation;  // what the screen handed to the automated duties
    std::vector<std::string> log;
    std::vector<std::pair<platform::Clock::Duration, std::function<void()>>> delayed;

private:
    CalibrationResultInfo m_current;
};

TEST_F(Screens, CalibrationResultBeforeAndAfterLockBothButtonsForThreeSeconds) {
    ResultScreen kit;
    auto screen = kit.open();
    kit.log.clear();
    screen->btnBeforeClicked();
    screen->btnBeforeClicked();  // within 3 s: nothing
    screen->btnAfterClicked();
    EXPECT_EQ(kit.log, std::vector<std::string>{"before"});
    // Runs the unlock task; without it the next click would be swallowed like the two before.
    kit.runDelayed(3s);
    screen->btnAfterClicked();
    EXPECT_EQ(kit.log, (std::vector<std::string>{"before", "after"}));
    // While an error pop-up covers the window the buttons do not react.
    kit.runDelayed(3s);
    screen->enableTracking(false);
    screen->btnBeforeClicked();
    EXPECT_EQ(kit.log.size(), 2U);
}

// The kept 6400 has to win over the current 5000. Opening leaves the flag set; it is cleared
// later, either by the 42 s task or by the end of the screen.
TEST_F(Screens, CalibrationResultShowsTheKeptResultWhileThePictureModeFlagIsSet) {
    CalibrationResultInfo current{};
    current.iResultColorTemp = 5000;
    ResultScreen kit(2, current);
    kit.kept.iResultColorTemp = 6400;
    kit.pictureModeFlag = true;
    auto screen = kit.open();
    EXPECT_EQ(screen->shownResult().iResultColorTemp, 6400);
    EXPECT_TRUE(kit.pictureModeFlag);
    kit.runDelayed(42s);
    EXPECT_FALSE(kit.pictureModeFlag);
    // Set once more after the timer has run, so that the destruction of the screen is what clears
    // it this time.
    kit.pictureModeFlag = true;
    screen.reset();
    EXPECT_FALSE(kit.pictureModeFlag);
}

TEST_F(Screens, CalibrationResultValidationNeedsAnInstrumentThatMatches) {
    ResultScreen kit;
    kit.calibrators = 0;
    auto screen = kit.open();
    auto* validation = static_cast<app::widgets::KestCustomButton*>(
        screen_test::namedChild(*screen->view(), QStringLiteral("m_ValidationBtn")));
    ASSERT_NE(validation, nullptr);
    EXPECT_FALSE(validation->mbIsEnabled());
    // One instrument is attached but does not match: the list update enables the button and
    // reports the meter error at once.
    kit.calibrators = 1;
    kit.matching = false;
    kit.local.post("CalibratorListUpdated");
    EXPECT_TRUE(validation->mbIsEnabled());
    const std::string meterError = "pop-up " + localized("T_COMMUNICATION_ERROR_WITH_METER").toStdString();
    EXPECT_EQ(kit.log.back(), meterError);
    kit.log.clear();
    // Set so that the refused click can be seen to clear it, although no validation starts.
    kit.pictureModeFlag = true;
    screen->btnValidationClicked();
    EXPECT_EQ(kit.log, std::vector<std::string>{meterError});
    EXPECT_FALSE(kit.pictureModeFlag);
    kit.matching = true;
    kit.log.clear();
    screen->btnValidationClicked();
    EXPECT_EQ(kit.log, std::vector<std::string>{"validation 2"});
    // Once matched, an unplugged instrument shows no error.
    kit.matching = false;
    kit.log.clear();
    kit.local.post("CalibratorListUpdated");
    EXPECT_TRUE(kit.log.empty());
    screen->btnGoToMainClicked();
    EXPECT_EQ(kit.log, std::vector<std::string>{"main"});
}

// The program's window gives the screen less height than its own 738: the
// bottom buttons follow the bottom edge, so both stay inside and clickable.
TEST_F(Screens, CalibrationResultBottomButtonsStayInsideTheGivenArea) {
    ResultScreen kit;
    auto screen = kit.open();
    screen->view()->show();  // a hidden widget takes its resize events only when shown
    // The screen's own height, a lower one and a higher one, so the buttons have to move both up
    // and down.
    for (const QSize size : {QSize(1024, 738), QSize(1100, 690), QSize(1920, 1050)}) {
        SCOPED_TRACE(size.height());
        screen->view()->resize(size);
        for (const char* name : {"m_ValidationBtn", "m_GotoMainBtn"}) {
            const QRect button = screen_test::rectOf(*screen->view(), QString::fromLatin1(name));
            EXPECT_TRUE(screen->view()->rect().contains(button)) << name;
            // QRect::bottom() is the last row inside the rectangle, one less than top plus height.
            // A height of 738 gives 709 and 690 gives 661, so the distance to the lower edge stays
            // the same.
            EXPECT_EQ(button.bottom(), size.height() - 58 + 29) << name;
        }
    }
}

TEST_F(Screens, CalibrationResultAutomatedRequestRunsItsDutiesOnce) {
    ResultScreen kit;
    kit.automated = true;
    auto screen = kit.open();
    EXPECT_EQ(std::count(kit.log.begin(), kit.log.end(), "automated"), 1);
    // The animation has to be removed before anything else the kit records.
    EXPECT_EQ(kit.log.front(), "animation off");
    EXPECT_TRUE(screen->readDisplayState());
}

// The validation of an automated request follows only when the instrument
// check finds an attached instrument; otherwise the request ends with the
// meter error as its reply, instead of the pop-up nobody would close.
TEST_F(Screens, CalibrationResultAutomatedValidationWaitsForTheInstrumentCheck) {
    const std::string meterError = localized("T_COMMUNICATION_ERROR_WITH_METER").toStdString();
    // In the third case the request is served while the screen opens and has ended when the check
    // comes, so the same error goes to the pop-up rather than into a reply.
    const struct {
        const char* name;
        bool matching;
        bool stillServed;  // the request when the check comes
        bool validates;
        std::vector<std::string> log;
    } cases[] = {
        {"attached", true, true, true, {}},
        {"not attached", false, true, false, {"reply " + meterError}},
        {"not attached, request ended", false, false, false, {"pop-up " + meterError}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultScreen kit;
        kit.automated = true;
        kit.matching = c.matching;
        auto screen = kit.open();
        ASSERT_TRUE(kit.mayStartValidation);
        kit.log.clear();
        kit.automated = c.stillServed;
        EXPECT_EQ(kit.mayStartValidation(), c.validates);
        EXPECT_EQ(kit.log, c.log);
        // The check also leaves its finding in the screen's own state.
        EXPECT_EQ(screen->isCalibratorConnected(), c.matching);
    }
}

// The kit still holds the check after the screen is destroyed, so calling it must not depend on a
// living screen. It answers true although no instrument matches, and touches none of the logging
// ports.
TEST_F(Screens, CalibrationResultAutomatedCheckOfAScreenAlreadyGoneLetsTheValidationGo) {
    ResultScreen kit;
    kit.automated = true;
    kit.matching = false;
    auto screen = kit.open();
    screen.reset();
    kit.log.clear();
    EXPECT_TRUE(kit.mayStartValidation());
    EXPECT_TRUE(kit.log.empty());
}

CalibrationResultInfo shotResult(float gamma) {
    CalibrationResultInfo r{};
    // The exact float comparison works because the callers pass the literal 3.0F through
    // unchanged. That value marks the DICOM run with its target of 350; the other run gets 1000.
    r.iTargetBrightness = gamma == 3.0F ? 350 : 1000;
    r.fResultBrightness = gamma == 3.0F ? 349.2F : 401.7F;
    r.fBrightnessDeviation = 0.23F;
    r.iTargetColorTemp = 6500;
    r.iResultColorTemp = 6478;
    r.fColorTempDeviation = -0.34F;
    r.fTargetGamma = gamma;
    r.fResultGamma = 2.21F;
    r.fGammaDeviation = 0.45F;
    r.fWhitePointX = 0.3135F;
    r.fWhitePointY = 0.3297F;
    r.stPrimaries = {0.68, 0.31, 0.265, 0.69, 0.15, 0.06};
    return r;
}

TEST_F(Screens, CalibrationResultScreenshotsOf1DAndDICOMRuns) {
    const QColor valueWhite(215, 221, 222);
    const struct {
        const char* state;
        std::int32_t mode;
        float gamma;
        const char* gammaText;
    } cases[] = {{"1d-lut", 2, 2.2F, "2.20"}, {"dicom", 1, 3.0F, "DICOM"}};
    for (const auto& c : cases) {
        ResultScreen kit(c.mode, shotResult(c.gamma));
        auto screen = kit.open();
        // Delivers the events still queued from building the screen before it is rendered.
        QCoreApplication::processEvents();
        const QImage render = screen_test::renderScreen(*screen->view(), QSize(1024, 738));
        EXPECT_TRUE(screen_test::saveScreenshot(render, "calibration-result", c.state));
        EXPECT_TRUE(screen_test::isTextPresent(*screen->view(), render, QStringLiteral("m_objLblTargetGamma"),
                                               QString::fromLatin1(c.gammaText), valueWhite))
            << c.state;
        EXPECT_TRUE(screen_test::isTextPresent(*screen->view(), render, QStringLiteral("m_objLblCurrentColorTemperature"),
                                               QStringLiteral("6478 °K"), valueWhite));
        EXPECT_FALSE(screen_test::namedChild(*screen->view(), QStringLiteral("m_objHDRGammaEOTFView"))->isVisible());
    }
}

}  // namespace
