/*
 * Gives tests of a calibration completion a preference file of their own and a recording set of
 * ports. Each test sets the fixture's fields, builds the completion from the preferences and
 * ports(), and then compares the call log or the stored fields with what it expects. Tasks handed
 * to postAfter wait in a list until runDelayed() is called, so a test sees the state before and
 * after a delay without waiting for it. python() runs a script in a separate interpreter, which
 * lets tests check files and dates without relying on the C++ code under test.
 */
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/testing/EnvironmentOverrides.h"
#include "screens/result/CalibrationRunCompletion.h"
#include "shell/PreferenceManager.h"

namespace result_test {

// Output of a Python 3 program given on its standard input; empty when it fails.
inline std::string python(const std::string& program, const std::string& arguments = {}) {
    const std::string interpreter = LUMIVANE_PYTHON;
    if (interpreter.empty()) {
        ADD_FAILURE() << "Python 3 is needed";
        return {};
    }
    // The process id keeps test processes that run side by side from overwriting each other's
    // script. Within one process the name repeats, so calls must not overlap.
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("lumivane-result-" + std::to_string(::getpid()) + ".py");
    if (std::FILE* file = std::fopen(script.c_str(), "w")) {
        std::fputs(program.c_str(), file);
        std::fclose(file);
    }
    std::string output;
    // Only the script path is quoted here. The arguments reach the shell as given, so a caller
    // must quote a path that may contain spaces.
    if (std::FILE* pipe = ::popen((interpreter + " '" + script.string() + "' " + arguments).c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        ::pclose(pipe);
    }
    std::filesystem::remove(script);
    return output;
}

// A preference file of the test's own, a log of the ports' calls in their
// order, and the delayed tasks kept until the test runs them.
class CompletionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("lumivane-completion-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted process with the same id and test name may have left, so the
        // preferences start without old values.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        preferences = std::make_unique<app::shell::PreferenceManager>(file());
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path file() const { return m_folder / "GlobalPreferences.plist"; }

    // The lambdas hold a pointer to the fixture and read its fields when called. A test may
    // therefore change target, saveCode or now after building the completion, but the ports must
    // not be used once the fixture is gone.
    app::result::CompletionPorts ports() {
        app::result::CompletionPorts p;
        p.storeResult = [this](const CalibrationResultInfo& r) {
            stored = r;
            log("store");
        };
        p.currentTarget = [this] { return target; };
        p.defaultProfileSaveName = [this] {
            log("name");
            return profileName;
        };
        p.saveCalibrationProfile = [this](const std::string& name) {
            log("save " + name);
            // Code 0 stands for success. Any other code leaves the earlier name in place, as after
            // a failed save following a good one.
            if (saveCode == 0) savedName = name;
            return saveCode;
        };
        p.updateCalibratedProfileSavedState = [this](bool saved) {
            savedFlag = saved;
            log(saved ? "flag yes" : "flag no");
        };
        // The two read-backs are not logged, so expected call lists have no entry for them.
        p.readCalibratedProfileSavedState = [this] { return savedFlag; };
        p.readCalibratedProfileName = [this] { return savedName; };
        p.installICCProfile = [this](const std::string& name) {
            log("install " + name);
            installed = name;
            return true;
        };
        p.resetKestCalibrator = [this] { log("reset calibrator"); };
        p.showErrorDialog = [this](const std::string& message) { log("pop-up " + message); };
        p.launchCalibrationResultUI = [this] { log("result screen"); };
        p.invalidateAllCalibrationTimers = [this] { log("timers"); };
        p.handlePellWindowStateForAutoCalibration = [this] { log("window restore"); };
        p.setCurrentCalibrationMenuType = [this](std::int64_t type) { log("menu " + std::to_string(type)); };
        p.postDistributed = [this](const std::string& name, const platform::UserInfo& info) {
            log("post " + name);
            distributed.emplace_back(name, info);
        };
        p.postLocal = [this](const std::string& name) { log("local " + name); };
        p.now = [this] { return now; };
        p.postAfter = [this](platform::Clock::Duration delay, std::function<void()> task) {
            log("wait " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(delay).count()) + " ms");
            delayed.push_back(std::move(task));
        };
        return p;
    }

    void runDelayed() {
        // The list is moved out before it is run. A task that posts another one then adds to the
        // emptied list, for the next runDelayed(), and does not grow the vector being looped over.
        auto tasks = std::move(delayed);
        delayed.clear();
        for (auto& task : tasks) task();
    }
    void log(const std::string& line) { calls.push_back(line); }

    std::unique_ptr<app::shell::PreferenceManager> preferences;
    std::shared_ptr<MainViewData> target = std::make_shared<MainViewData>();
    std::vector<std::string> calls;
    std::vector<std::function<void()>> delayed;
    std::vector<std::pair<std::string, platform::UserInfo>> distributed;
    CalibrationResultInfo stored{};
    std::string profileName = "Model_1234_2026-12-18";
    std::string savedName;
    std::string installed;
    std::int32_t saveCode = 0;
    bool savedFlag = false;
    platform::Date now{};
    platform::testing::EnvironmentOverrides environment;

private:
    std::filesystem::path m_folder;
};

}  // namespace result_test

// The one fixture of the binary, so every test reads "Screens.<name>".
class Screens : public result_test::CompletionFixture {};
