#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "platform/Paths.h"
#include "widgets/PaintedButton.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;
namespace fs = std::filesystem;

using ProgramMainView = screen_test::ProgramE2ETest;

// The calibration records the program wrote under its data folder.
std::vector<QJsonObject> savedRecords() {
    std::vector<QJsonObject> records;
    const fs::path folder = platform::paths::resolve("~/Library/Lumivane/MCCProfiles");
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".mcc") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text.str()));
        for (const QJsonValue& record : document.array()) records.push_back(record.toObject());
    }
    return records;
}

// After a calibration, the main view's Validation tab (enabled by the lab's
// instrument in the program's list and the new record) starts a validation,
// which measures its patches through the lab's instrument and reaches its result.
TEST_F(ProgramMainView, TheValidationTabStartsAValidationThatReachesItsResult) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    ASSERT_TRUE(ProgramHarness::calibrateToResult(3min, &why)) << why;
    QWidget* result = ProgramHarness::findNamed(QStringLiteral("CalibrationResultViewController"));
    ASSERT_NE(result, nullptr);
    auto* main = result->findChild<app::widgets::PaintedButton*>(QStringLiteral("m_GotoMainBtn"));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(ProgramHarness::press(
        *main, [] { return ProgramHarness::findNamed(QStringLiteral("CalibrationResultViewController")) == nullptr; },
        10s))
        << "the result screen stayed";

    const int before = harness->lab()->instrument().measurementCount();
    ASSERT_TRUE(ProgramHarness::validateFromMainView(3min, &why)) << why;
    EXPECT_NE(ProgramHarness::findNamed(QStringLiteral("ValidationResultViewController")), nullptr);
    EXPECT_GE(harness->lab()->instrument().measurementCount() - before, 20) << "the validation's patches were measured";
}

// The calibration record the run saves carries the resolution of the display
// the monitor is on, as the desktop reports it in device pixels.
TEST_F(ProgramMainView, TheSavedRecordCarriesTheDisplaysResolution) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    ASSERT_TRUE(ProgramHarness::calibrateToResult(3min, &why)) << why;

    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    ASSERT_GT(pixels.width(), 0);
    const std::vector<QJsonObject> records = savedRecords();
    ASSERT_FALSE(records.empty()) << "no calibration record was saved";
    EXPECT_EQ(records.back().value(QStringLiteral("res_X")).toInt(), pixels.width());
    EXPECT_EQ(records.back().value(QStringLiteral("res_Y")).toInt(), pixels.height());
}

}  // namespace
