// The lab monitor's headers come before Qt's, which defines `emit` as a macro.
#include "lab/harness/LabApplication.h"
#include "lab/monitor/VirtualMonitor.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "lab/description/LabDescription.h"
#include "metrova/CalibratorOutputInformation.h"
#include "shell/PreferenceManager.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

constexpr std::uint8_t kBrightnessRegister = 0x10;
constexpr std::uint8_t kPictureModeRegister = 0x15;
// The white of each peak-brightness level (normal, high, very high) of the lab monitor.
constexpr double kNormalWhite = 600.0;
constexpr double kHighWhite = 1000.0;
constexpr double kVeryHighWhite = 1400.0;

// The program on the PQ lab monitor, whose white follows its peak-brightness
// level and which starts at the high level of the standard range, with a
// reservation saved for an HDR target at the normal level of the extended
// range (setting 3), PQ picture mode.
class AutoCalibrationOnHdr : public screen_test::ProgramE2ETest {
protected:
    void beforeStart() override {
        QFile source(QString::fromStdString((lab::labDataFolder() / "hdr-pq-1000.json").string()));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QJsonObject description = QJsonDocument::fromJson(source.readAll()).object();
        QJsonObject panel = description.value(QStringLiteral("panel")).toObject();
        panel.insert(QStringLiteral("peakLevels"), QJsonArray{kNormalWhite, kHighWhite, kVeryHighWhite});
        panel.insert(QStringLiteral("peakLevel"), 1);
        description.insert(QStringLiteral("panel"), panel);
        // No built-in sensor on this lab: the request records it as missing.
        description.insert(QStringLiteral("instruments"), QJsonArray{QStringLiteral("i1Display Pro")});
        const std::filesystem::path lab = home() / "hdr-peak-levels.json";
        QFile written(QString::fromStdString(lab.string()));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(QJsonDocument(description).toJson());
        written.close();
        setVariable("LUMIVANE_LAB", lab.string());

        std::filesystem::create_directories(preferenceFile().parent_path());
        std::filesystem::copy_file(std::filesystem::path(LUMIVANE_HUB_FIXTURES) / "reserved-hdr-five-knee-points.plist",
                                   preferenceFile(), std::filesystem::copy_options::overwrite_existing);
    }

    app::shell::preferenceSettingInformation fileRecord() const {
        return app::shell::PreferenceManager(preferenceFile()).getUserPreference();
    }

    // The white the lab's instrument measures in the picture mode that keeps a peak level; nothing without one.
    std::optional<double> whiteOfTheKeptLevel(std::uint16_t* level) {
        lab::LabApplication* bench = harness->lab();
        for (std::uint16_t mode = 0; mode < 256; ++mode) {
            const std::optional<lab::PictureModeRecord> record = bench->monitor().pictureMode(mode);
            if (!record || !record->peakBrightness) continue;
            *level = *record->peakBrightness;
            const std::uint16_t top = bench->monitor().description().panel.brightnessCurve.maximumLevel;
            EXPECT_EQ(bench->monitor().writeRegister(kBrightnessRegister, top), lab::MonitorAnswer::Ok);
            EXPECT_EQ(bench->monitor().writeRegister(kPictureModeRegister, mode), lab::MonitorAnswer::Ok);
            bench->showHostPatch(255, 255, 255);
            CalibratorOutputInformation reading;
            if (bench->measure(&reading) != 0) return std::nullopt;
            return reading.Y;
        }
        return std::nullopt;
    }
};

// The scheduler's launch request: the flow reads the connected model's
// peak-brightness support, writes the saved level to the monitor, and,
// without the built-in sensor on the lab, records why the run could not take
// place and clears its started flag.
TEST_F(AutoCalibrationOnHdr, TheSchedulersRequestWritesTheSavedPeakLevelAndRecordsTheMissingSensor) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    helpers_test::BusPeer tidewatch;
    ASSERT_TRUE(tidewatch.own(helpers::busNameOf(helpers::programs::kTidewatch)));
    ASSERT_TRUE(tidewatch.post(helpers::messages::kLaunchCalibrationWindow));
    ASSERT_TRUE(ProgramHarness::waitFor([this] { return fileRecord().calibrationErrorCode != 0; }, 1min))
        << "no outcome was recorded";

    const app::shell::preferenceSettingInformation record = fileRecord();
    EXPECT_EQ(record.calibrationErrorCode, 3) << "the built-in sensor is not connected";
    EXPECT_FALSE(record.isAutoCalibrationStarted);
    std::uint16_t level = 0;
    const std::optional<double> white = whiteOfTheKeptLevel(&level);
    ASSERT_TRUE(white.has_value()) << "the monitor kept no peak level";
    EXPECT_EQ(level, 0x100) << "normal of the extended levels";
    EXPECT_NEAR(*white, kNormalWhite, kNormalWhite * 0.01);
}

}  // namespace
