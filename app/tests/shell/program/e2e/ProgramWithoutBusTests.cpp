#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "ProgramProcess.h"
#include "platform/testing/ProcessSweep.h"

// The program and its helpers where no session bus can be reached: each runs
// once, whoever starts it, and the program says why its helpers cannot talk to it.
namespace {

using namespace std::chrono_literals;
using program_test::ProgramProcess;

// The real helper programs beside the program, their waits at a twentieth.
class ProgramWithoutBus : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        HomeFolderTest::SetUp();
        setVariable("LUMIVANE_LAB", "default");
        setVariable("LUMIVANE_BIN_DIR", LUMIVANE_PROGRAM_FOLDER);
        setVariable("LUMIVANE_TIME_SCALE", "0.05");
    }

    // Every program of this test's home seen so far, by executable name, with each process seen.
    void lookAtRunningPrograms() {
        for (const pid_t process : platform::testing::processesWithEnvironmentEntry("HOME=" + home().string())) {
            std::error_code error;
            const auto executable = std::filesystem::read_symlink("/proc/" + std::to_string(process) + "/exe", error);
            if (!error) m_seen[executable.filename().string()].insert(process);
        }
    }

    std::string seenText() const {
        std::string text;
        for (const auto& [program, processes] : m_seen) text += program + " x" + std::to_string(processes.size()) + " ";
        return text;
    }

    std::map<std::string, std::set<pid_t>> m_seen;
};

TEST_F(ProgramWithoutBus, EachProgramRunsAtMostOnceAndTheProgramSaysWhy) {
    struct Case {
        const char* why;
        std::optional<std::string> address;  // nothing: no address at all
    };
    const Case cases[] = {
        {"no bus address", std::nullopt},
        {"an address nobody answers", "unix:path=" + (home() / "no-bus").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_seen.clear();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (c.address) environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(*c.address));

        ProgramProcess first(environment);
        ASSERT_TRUE(first.hasStarted());
        ASSERT_TRUE(first.waitForOutput("engine start finished")) << first.standardError().toStdString();
        // Long enough for many rounds of the auto-launch helper's wait.
        QElapsedTimer watched;
        watched.start();
        while (watched.elapsed() < 4000) {
            lookAtRunningPrograms();
            helpers_test::processEventsUntil([] { return false; }, 50);
        }
        for (const auto& [program, processes] : m_seen) {
            EXPECT_EQ(processes.size(), 1U) << program << " started more than once: " << seenText();
        }
        EXPECT_TRUE(first.isRunning());
        EXPECT_TRUE(first.standardError().contains("no session bus")) << first.standardError().toStdString();

        ProgramProcess second(environment);
        ASSERT_TRUE(second.hasStarted());
        ASSERT_TRUE(second.waitForEnd()) << "a second start went on beside the first";
        EXPECT_EQ(second.exitCode(), 0) << second.standardError().toStdString();
        EXPECT_TRUE(second.standardError().contains("runs already")) << second.standardError().toStdString();
        EXPECT_TRUE(first.isRunning());

        first.terminate();
        EXPECT_TRUE(first.waitForEnd());
        platform::testing::endProcesses(
            platform::testing::processesWithEnvironmentEntry("HOME=" + home().string()), std::chrono::seconds(3));
    }
}

}  // namespace
