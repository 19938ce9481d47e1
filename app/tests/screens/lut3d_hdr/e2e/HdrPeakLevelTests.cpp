// The lab monitor's headers come before Qt's, which defines `emit` as a macro.
#include "lab/monitor/VirtualMonitor.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "../TabFixtures.h"
#include "HelperTestSupport.h"
#include "LabMeasurements.h"
#include "ProgramHarness.h"
#include "TargetTabProgram.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "models/PeakBrightnessLevels.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/Localiser.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// The PQ lab monitor with a white of its own per peak-brightness level
// (normal, high, very high), starting at the normal level.
constexpr double kNormalWhite = 600.0;
constexpr double kHighWhite = 1000.0;
constexpr double kVeryHighWhite = 1400.0;

// The share of the instrument's reading a white may lie from its level's luminance.
constexpr double kWhiteLuminanceTolerance = 0.01;

// The shipped PQ lab monitor with a white per level, at the normal level.
std::string levelLabDescription() {
    QFile shipped(QString::fromStdString((lab::labDataFolder() / "hdr-pq-1000.json").string()));
    if (!shipped.open(QIODevice::ReadOnly)) return {};
    QJsonObject description = QJsonDocument::fromJson(shipped.readAll()).object();
    QJsonObject panel = description.value(QStringLiteral("panel")).toObject();
    panel.insert(QStringLiteral("peakLevels"), QJsonArray{kNormalWhite, kHighWhite, kVeryHighWhite});
    panel.insert(QStringLiteral("peakLevel"), 0);
    description.insert(QStringLiteral("panel"), panel);
    return QJsonDocument(description).toJson().toStdString();
}

// The full white the instrument reads with the monitor's brightness at its top.
std::optional<double> measuredWhite(lab::LabApplication& bench) {
    lab::VirtualMonitor& monitor = bench.monitor();
    const std::uint16_t top = monitor.description().panel.brightnessCurve.maximumLevel;
    EXPECT_EQ(monitor.writeRegister(lut3d_hdr_e2e::kBrightnessRegister, top), lab::MonitorAnswer::Ok);
    const screen_test::MeasuringPorts ports = screen_test::labMeasuringPorts(bench);
    ports.showPatch(255, 255, 255);
    const std::optional<screen_test::Reading> reading = ports.measure();
    if (!reading) return std::nullopt;
    return reading->Y;
}

// The monitor's picture mode that holds a written level, and that level.
std::optional<std::pair<std::uint16_t, std::uint16_t>> writtenLevel(lab::VirtualMonitor& monitor) {
    for (std::uint16_t value = 0; value < 256; ++value) {
        const std::optional<lab::PictureModeRecord> record = monitor.pictureMode(value);
        if (record && record->peakBrightness) return std::pair{value, *record->peakBrightness};
    }
    return std::nullopt;
}

// Picks `title` from the pop-up's menu with the pointer: a press opens the
// menu (modal), and a click on the item closes it.
void pickWithPointer(app::widgets::KestPopUpButton& popUp, const QString& title) {
    bool picked = false;
    QTimer::singleShot(0, &popUp, [&popUp, &picked, title] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* item : menu->actions()) {
            if (item->text() != title) continue;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            picked = true;
        }
        if (!picked) menu->close();
    });
    QTest::mouseClick(&popUp, Qt::LeftButton);
    EXPECT_TRUE(picked) << "no menu item " << title.toStdString();
}

using lut3d_hdr_tests::tr;

TEST_F(E2E, HdrPeakChoosingHighRaisesTheMonitorsWhite) {
    const std::string description = levelLabDescription();
    ASSERT_FALSE(description.empty());
    const std::filesystem::path labFile = home() / "hdr-pq-levels.json";
    writeText(labFile, description);
    ASSERT_NO_FATAL_FAILURE(startOn(labFile.string()));
    lab::LabApplication& bench = *program->lab();
    std::string why;
    auto* tab = dynamic_cast<app::lut3d_hdr::HDRCalibrationViewController*>(
        ProgramHarness::openSetupTab(QStringLiteral("HDR"), eUIStateHDRTab, &why));
    ASSERT_NE(tab, nullptr) << why;
    app::lut3d_hdr::PeakBrightnessCycle& cycle = tab->peakBrightness();
    // The tab reads the monitor's level as it opens: normal, which fits the standard levels.
    ASSERT_TRUE(ProgramHarness::waitFor([&cycle] { return cycle.selectedItem != 0 && !cycle.busyShown; }, 30s))
        << "the level was never read back";
    EXPECT_EQ(cycle.title, tr("T_NORMAL"));
    EXPECT_FALSE(writtenLevel(bench.monitor())) << "a level that fits is not written";
    const std::optional<double> normal = measuredWhite(bench);
    ASSERT_TRUE(normal);
    EXPECT_NEAR(*normal, kNormalWhite, kNormalWhite * kWhiteLuminanceTolerance);

    auto* popUp = tab->view()->findChild<app::widgets::KestPopUpButton*>(QStringLiteral("m_PeakBrightnessComboBox"));
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(ProgramHarness::waitFor([popUp] { return popUp->isVisible() && popUp->isEnabled(); }, 10s));
    pickWithPointer(*popUp, tr("T_HIGH"));
    ASSERT_TRUE(ProgramHarness::waitFor([&cycle] { return cycle.selectedItem == 2 && !cycle.busyShown; }, 60s))
        << "the high level was never read back";
    EXPECT_EQ(popUp->title(), tr("T_HIGH"));

    // The monitor keeps the high level for the tab's picture mode; shown in that mode, its white is the high one.
    const auto written = writtenLevel(bench.monitor());
    ASSERT_TRUE(written) << "the monitor kept no level";
    EXPECT_EQ(written->second, 1) << "high of the standard levels";
    ASSERT_EQ(bench.monitor().writeRegister(lut3d_hdr_e2e::kPictureModeRegister, written->first),
              lab::MonitorAnswer::Ok);
    const std::optional<double> high = measuredWhite(bench);
    ASSERT_TRUE(high);
    EXPECT_NEAR(*high, kHighWhite, kHighWhite * kWhiteLuminanceTolerance);

    // The tab's target follows the model's luminance of the level it shows.
    const app::models::T_S_MONITOR_MODEL_INFORMATION model = UIManager::sharedManager().getCurrentMonitorProfileInfo();
    EXPECT_EQ(tab->state().target()->iPeakBrightnessOption, 2);
    EXPECT_EQ(tab->state().target()->brightness, app::models::levelTarget(model, 2));
}

}  // namespace
