/*
 * Runs the program as a child process in a temporary-style home folder set-up, waits on its error
 * output for the engine's start, then sends SIGTERM and checks the exit and the saved preferences.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "ProgramProcess.h"

namespace {

using program_test::ProgramProcess;

// The program on the default lab, on the X display when the test has one.
class ProgramLabRun : public helpers_test::HomeFolderTest {
protected:
    ProgramLabRun() {
        // Read at construction, before SetUp changes any variable; without DISPLAY the optional
        // stays empty and SetUp leaves the platform choice alone.
        if (const char* display = std::getenv("DISPLAY")) m_display = display;
    }
    void SetUp() override {
        HomeFolderTest::SetUp();
        setVariable("LUMIVANE_LAB", "default");
        if (m_display) {
            setVariable("DISPLAY", m_display);
            setVariable("QT_QPA_PLATFORM", "xcb");
        }
    }

private:
    std::optional<std::string> m_display;
};

TEST_F(ProgramLabRun, ReachesEngineStateOneAndEndsCleanlyOnSigterm) {
    ProgramProcess program(QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(program.hasStarted());
    // Waiting for state 1 first makes SIGTERM reach a program whose engine has started, not one
    // still starting.
    ASSERT_TRUE(program.waitForOutput("engine start finished with state 1")) << program.standardError().toStdString();

    program.terminate();
    ASSERT_TRUE(program.waitForEnd()) << "the program did not end after SIGTERM";
    // An unhandled SIGTERM would kill the process, so a normal exit shows that the program handled
    // the signal.
    EXPECT_TRUE(program.exitedNormally());
    EXPECT_EQ(program.exitCode(), 0) << program.standardError().toStdString();
    EXPECT_TRUE(program.standardError().contains("termination requested"));
    EXPECT_TRUE(std::filesystem::exists(preferenceFile())) << "the shut-down saves the preferences";
}

}  // namespace
