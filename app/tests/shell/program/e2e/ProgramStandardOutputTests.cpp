/*
 * Calibrates in the program's window while standard output is redirected to a file, then compares
 * two records of the run: the lines the log observer collected and the text in the file. The log
 * has to hold a trace line, which shows that the run got as far as tracing; only then does its
 * absence from the file mean anything.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "platform/Logger.h"

// What the program writes on standard output while it calibrates in its window.
namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// Standard output goes to a file while it lives.
class CapturedStandardOutput {
public:
    // Text buffered so far is flushed to the old output first. The swap is made on the descriptor,
    // so it also catches writes that bypass stdio.
    explicit CapturedStandardOutput(std::filesystem::path file) : m_file(std::move(file)) {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        const int target = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(target, STDOUT_FILENO);
        ::close(target);
    }
    // Brings the output back when a failed assertion leaves the test early.
    ~CapturedStandardOutput() { restore(); }
    CapturedStandardOutput(const CapturedStandardOutput&) = delete;
    CapturedStandardOutput& operator=(const CapturedStandardOutput&) = delete;

    // Ends the capture before reading, because the flush in restore() is what puts the last
    // buffered text into the file.
    std::string text() {
        restore();
        std::ifstream in(m_file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    void restore() {
        if (m_saved < 0) return;
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        // Marks the output as restored, so the destructor does nothing after text().
        m_saved = -1;
    }

    std::filesystem::path m_file;
    int m_saved = -1;
};

using ProgramStandardOutput = screen_test::ProgramE2ETest;

// The program's trace lines ("EXIT SCREEN:", "Current Date::") go to its log,
// never to standard output.
TEST_F(ProgramStandardOutput, ACalibrationInTheWindowWritesNoTraceOnStandardOutput) {
    std::mutex mutex;
    std::vector<std::string> logged;
    platform::log::setObserver([&](std::string_view line) {
        std::lock_guard lock(mutex);
        logged.emplace_back(line);
    });
    std::string output;
    {
        CapturedStandardOutput captured(home() / "stdout.txt");
        std::string why;
        ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
        ProgramHarness::setTarget(screen_test::labWhiteTarget());
        ASSERT_TRUE(ProgramHarness::calibrateToResult(3min, &why)) << why;
        output = captured.text();
    }
    platform::log::setObserver({});
    bool traced = false;
    for (const std::string& line : logged) {
        traced = traced || line.find("EXIT SCREEN:") != std::string::npos || line.find("Current Date::") != std::string::npos;
    }
    EXPECT_TRUE(traced) << "the run logged neither trace line";
    for (const char* trace : {"EXIT SCREEN", "Current Date::", "Can't be Swapped"}) {
        EXPECT_EQ(output.find(trace), std::string::npos) << trace << " on standard output:\n" << output;
    }
}

}  // namespace
