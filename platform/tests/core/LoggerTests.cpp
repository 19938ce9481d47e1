/*
 * Checks that the logger formats each message once, delivers whole lines to standard error and to
 * the observer, and probes the system log socket correctly. The fixture collects observed lines
 * and afterwards resets the observer, the echo and the socket path, which are shared by the whole
 * process. Standard error is captured by pointing its descriptor at a scratch file, and formatting
 * is counted through a custom printf conversion.
 */
#include "platform/Logger.h"

#include <gtest/gtest.h>

#include <printf.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace log = platform::log;

// A conversion "%W" that counts how often it is rendered (glibc printf hook).
int renderings = 0;

int renderCounted(FILE* stream, const printf_info*, const void* const*) {
    ++renderings;
    return std::fprintf(stream, "counted");
}

// Tells printf that the conversion takes one int argument. The type is stored only when the array
// has room for it.
int countedArguments(const printf_info*, size_t count, int* types, int*) {
    if (count > 0) types[0] = PA_INT;
    return 1;
}

// The process id keeps test processes running at the same time from sharing files.
fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() / ("lumivane-logger-" + std::to_string(::getpid()) + "-" + name);
}

// Standard error redirected into a file while it lives.
class CapturedStandardError {
public:
    CapturedStandardError() : m_file(scratch("stderr")) {
        // Text still buffered belongs to the old target and has to go out before the descriptor is
        // switched.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        std::FILE* target = std::fopen(m_file.c_str(), "w");
        ::dup2(::fileno(target), STDERR_FILENO);
        // The copy on STDERR_FILENO keeps the file open.
        std::fclose(target);
    }
    ~CapturedStandardError() { restore(); fs::remove(m_file); }

    std::string text() {
        restore();
        std::ifstream stream(m_file);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

private:
    void restore() {
        // text() and the destructor both come here; -1 marks that standard error is already back.
        if (m_saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    fs::path m_file;
    int m_saved = -1;
};

class Logger : public testing::Test {
protected:
    void SetUp() override {
        log::setObserver([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The observer refers to this fixture, so it has to go before the fixture does.
        log::setObserver({});
        log::setEchoToStandardError(true);
        log::testing::useSystemLogSocket("/dev/log");
    }

    std::vector<std::string> lines;
};

TEST_F(Logger, EachMessageIsFormattedOnce) {
    ASSERT_EQ(register_printf_specifier('W', renderCounted, countedArguments), 0);
    log::setEchoToStandardError(false);
    // Through pointers, so that the compiler's format check does not refuse the custom conversion.
    void (*plainLine)(const char*, ...) = &log::plain;
    void (*locatedLine)(const char*, int, const char*, ...) = &log::located;

    renderings = 0;
    plainLine("value %W", 1);
    EXPECT_EQ(renderings, 1);
    renderings = 0;
    locatedLine("Measure", 12, "value %W", 1);
    EXPECT_EQ(renderings, 1);

    EXPECT_EQ(lines, (std::vector<std::string>{"value counted", "Measure [Line 12] value counted"}));
    // The conversion is registered for the whole process, so it is taken out again.
    register_printf_specifier('W', nullptr, nullptr);
}

TEST_F(Logger, WithoutASystemLogSocketLinesStillArriveAndTheSocketIsProbedOnce) {
    log::testing::useSystemLogSocket(scratch("no-socket").string());
    // The counter also holds probes made by earlier tests, so only its increase is compared.
    const int probesBefore = log::testing::systemLogProbeCount();
    const std::string longText(3000, 'x');  // longer than any fixed line buffer
    int logLine = 0;
    std::string written;
    {
        CapturedStandardError captured;
        log::plain("XYZ = %6.6f\n", 2.5);
        // Both stand on one line so that __LINE__ has the same value as the line LV_LOG records.
        logLine = __LINE__; LV_LOG("gains %d", 50);
        log::tagged("PE:: ", 6, "tagged");
        log::write(log::Level::Error, "as given");
        for (int i = 0; i < 50; ++i) log::plain("%s", longText.c_str());
        written = captured.text();
    }
    EXPECT_EQ(log::testing::systemLogProbeCount(), probesBefore + 1);
    EXPECT_FALSE(log::testing::isSystemLogAvailable());

    // GoogleTest compiles a test's code into a method named TestBody, which is the function name
    // LV_LOG reports. The "\n" passed with the XYZ message must not lead to an empty line.
    const std::string head =
        "XYZ = 2.500000\nTestBody [Line " + std::to_string(logLine) + "] gains 50\nPE:: tagged\nas given\n";
    EXPECT_EQ(written.substr(0, head.size()), head);
    std::string expected = head;
    for (int i = 0; i < 50; ++i) expected += longText + "\n";
    // Comparing to a bool keeps a failure from printing two texts of about 150000 characters.
    EXPECT_TRUE(written == expected) << "the long lines arrive whole, one per message";
    // Four short messages and 50 long ones make 54, so the last index is 53.
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[0], "XYZ = 2.500000");
    EXPECT_TRUE(lines[53] == longText);
}

TEST_F(Logger, TheProbeFindsOnlyASocketThatAnswers) {
    const fs::path listening = scratch("listening");
    const fs::path regular = scratch("regular");
    // A datagram socket takes messages as soon as it is bound; it needs no listen() or accept().
    const int server = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", listening.c_str());
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::ofstream(regular) << "not a socket";

    struct Case {
        fs::path path;
        bool available;
    };
    for (const Case& c : {Case{listening, true}, Case{regular, false}, Case{scratch("missing"), false}}) {
        SCOPED_TRACE(c.path.string());
        log::testing::useSystemLogSocket(c.path.string());
        EXPECT_EQ(log::testing::isSystemLogAvailable(), c.available);
    }
    ::close(server);
    // Closing a bound Unix socket leaves its path in the file system, so it is removed by hand.
    fs::remove(listening);
    fs::remove(regular);
}

}  // namespace
