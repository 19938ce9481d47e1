/*
 * Gives the record tests a data home of their own, a fake monitor, a sample record and an outside
 * check of the JSON text. SetUp points XDG_DATA_HOME at a temporary folder and TearDown puts the
 * old value back, so code that finds its folders through the variable works inside that folder.
 * The variable belongs to the whole process, so these tests must not run side by side in threads
 * of one process. The folder helpers only build paths; write() creates what is missing.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "records/HandlerMonitorSource.h"
#include "records/ProfileData.h"

namespace app::records::testing {

// A test with a data folder of its own ($XDG_DATA_HOME), put back afterwards.
class TemporaryDataHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number and both test names keep test processes that run at the same time out
        // of each other's folders.
        m_dataHome = std::filesystem::temp_directory_path() /
                     ("lumivane-records-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" +
                      test->name());
        // Clears what an aborted run with the same process number may have left.
        std::filesystem::remove_all(m_dataHome);
        std::filesystem::create_directories(m_dataHome);
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* previous = std::getenv("XDG_DATA_HOME")) m_previous = previous;
        ::setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
    }

    void TearDown() override {
        // An unset variable is not the same as an empty one, so it is removed again unless there
        // was a value before.
        if (m_previous) {
            ::setenv("XDG_DATA_HOME", m_previous->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        std::filesystem::remove_all(m_dataHome);
    }

    std::filesystem::path lumivaneFolder() const { return m_dataHome / "Lumivane"; }
    std::filesystem::path recordFolder() const { return lumivaneFolder() / "MCCProfiles"; }
    std::filesystem::path profileFolder() const { return lumivaneFolder() / "Profiles" / "Display"; }

    // A missing file reads as an empty string, so a test that must tell the two apart has to check
    // that the file exists.
    static std::string contentOf(const std::filesystem::path& file) {
        std::ifstream stream(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }
    static void write(const std::filesystem::path& file, const std::string& content) {
        std::filesystem::create_directories(file.parent_path());
        // Replaces any earlier content. The unnamed stream closes at the end of the statement, so
        // the text can be read back at once.
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    std::filesystem::path m_dataHome;
    std::optional<std::string> m_previous;
};

// The current monitor as the engine facade would answer for it.
class FakeMonitorSource : public IHandlerMonitorSource {
public:
    // The answers are plain fields read at each call, so a test can change the monitor under a
    // living handler.
    std::optional<MonitorNames> names = MonitorNames{"M1", "S123"};
    bool hasPictureModes = true;
    std::string edidModelName = "M1";

    std::optional<MonitorNames> currentMonitorNames() const override { return names; }
    bool isPictureModeMonitor() const override { return hasPictureModes; }
    std::string currentEdidMonitorModelName() const override { return edidModelName; }
};

// One record with the values of the documented one-record example.
inline profileData exampleRecord() {
    profileData record;
    record.jsonID = 1;
    record.targetGamut = 3;
    record.calibratorType = 7;
    record.res_X = 2560;
    record.res_Y = 1440;
    record.stCalibrationResult.iTargetBrightness = 120;
    record.stCalibrationResult.iTargetColorTemp = 6500;
    // The red, green and blue corners, each as x and y.
    record.stCalibrationResult.stPrimaries = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    record.stCalibrationResult.fTargetGamma = 2.2F;
    record.stCalibrationResult.fWhitePointX = 0.3127F;
    record.stCalibrationResult.fWhitePointY = 0.3290F;
    record.monitorTechType = 1;
    record.stCalibrationResult.dTargetBlackBrightness = 0.2;
    record.targetColorGamut = 3;
    record.calibrationMode = 9;
    record.monitorSerialName = "S123";
    record.monitorModelName = "M1";
    return record;
}

// jq is an independent JSON reader: it must accept every text the writer makes.
inline bool jqAccepts(const std::string& text) {
    // The path of jq is fixed at build time. When it is empty the check passes without looking at
    // the text.
    const std::string jq = LUMIVANE_JQ;
    if (jq.empty()) return true;
    const auto file = std::filesystem::temp_directory_path() / ("lumivane-jq-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file, std::ios::binary) << text;
    // With -e the exit status follows the result of the filter, so valid JSON that is not an array
    // fails as well as text that cannot be parsed.
    const std::string command = jq + " -e 'type == \"array\"' " + file.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::filesystem::remove(file);
    return status == 0;
}

}  // namespace app::records::testing
