/*
 * Checks how a named profile is put on the display that a monitor id names. Two tests run the
 * built program as a child process and judge its exit status, its output and, where there is an X
 * server, the root window's profile property. The others call tagsetter::run() and
 * parseMonitorId() directly, which allows a made-up list of outputs. Exit status 0 means the
 * profile was set, 2 that the arguments were refused, and 1 that they were accepted but the
 * profile could not be set.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ProfileBytes.h"
#include "TagsetterRun.h"
#include "displays/DisplayId.h"
#include "platform/displayprofile/DisplayProfile.h"
#include "platform/testing/DisplayProfileTest.h"
#include "platform/testing/LcmsProfiles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace tagsetter = helpers::tagsetter;

class Tagsetter : public platform::testing::DisplayProfileTest {
protected:
    std::filesystem::path profiles() const { return folder() / "Lumivane" / "Profiles"; }

    // An exit code of -1 stands for a crash or a timeout, so neither can pass for one of the
    // expected statuses 0, 1 and 2.
    struct Ran {
        int exitCode = -1;
        std::string output;
    };
    // The program with these arguments, bounded to 30 s.
    static Ran runProgram(const std::vector<std::string>& arguments,
                          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        QStringList list;
        for (const auto& argument : arguments) list << QString::fromStdString(argument);
        // Standard output and standard error arrive as one text, so a test need not know which of
        // them a message went to.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(LUMIVANE_TAGSETTER), list);
        if (!process.waitForFinished(30000)) {
            // The second wait lets the killed child be collected before the QProcess is destroyed.
            process.kill();
            process.waitForFinished(5000);
            // ASSERT macros need a function that returns void; this one returns a value, so the
            // failure is added and the default result returned.
            ADD_FAILURE() << "Tagsetter did not end within 30 s";
            return {};
        }
        // exitCode() means something only after a normal exit, so a crash is turned into -1.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAll().toStdString()};
    }
};

// The program under a private X server, whose one output "screen" is the
// display with the program's id for that connector: exit status and whether
// the display's property changed.
TEST_F(Tagsetter, SetsTheNamedProfileForTheNamedDisplayOrRefusesWithItsExitStatus) {
    LUMIVANE_REQUIRE_X_SERVER();
    const std::string screen = std::to_string(app::displays::displayIdForConnector("screen"));
    const Bytes profile = platform::testing::lcmsSrgbProfile(2.0);
    writeFile("Lumivane/Profiles/p.icc", profile);
    writeFile("Lumivane/Profiles/with space.icc", profile);
    writeFile("Lumivane/Profiles/sub/p.icc", profile);
    writeFile("Lumivane/Profiles/text.icc", {'n', 'o', 't'});
    // A valid profile outside the profile folder. The absolute path and link-out/x.icc both lead
    // to it, so those calls are refused for where the file lies, not for what it holds.
    writeFile("x.icc", profile);
    std::filesystem::create_directory_symlink(folder(), profiles() / "link-out");
    // Longer than the 255 bytes that Linux file systems usually allow for one name.
    const std::string longName(300, 'a');

    struct Case {
        const char* why;
        std::vector<std::string> arguments;
        int exitCode;
        bool set;
    };
    // The statuses tell a refusal from a failure: missing.icc is a proper name without a file and
    // gives 1, while "../x.icc" gives 2 for its form. 4294967296 is 2^32, which would become 0 if
    // it were cut to 32 bits, and 12345 is a well-formed number that belongs to no display here.
    const Case cases[] = {
        {"valid call", {"p.icc", screen}, 0, true},
        {"name with spaces", {"with space.icc", screen}, 0, true},
        {"a name with a slash inside the folder", {"sub/p.icc", screen}, 0, true},
        {"a name that climbs out", {"../x.icc", screen}, 2, false},
        {"a link that leads out", {"link-out/x.icc", screen}, 2, false},
        {"absolute path", {(folder() / "x.icc").string(), screen}, 2, false},
        {"300-byte name", {longName, screen}, 2, false},
        {"no arguments", {}, 2, false},
        {"one argument", {"p.icc"}, 2, false},
        {"an extra argument", {"p.icc", screen, "more"}, 2, false},
        {"monitor id abc", {"p.icc", "abc"}, 2, false},
        {"monitor id beyond 32 bits", {"p.icc", "4294967296"}, 2, false},
        {"an unknown monitor id", {"p.icc", "12345"}, 2, false},
        {"a file that is not a profile", {"text.icc", screen}, 1, false},
        {"a file that does not exist", {"missing.icc", screen}, 1, false},
    };
    const Bytes before = profileBytes(300, 0x11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from the same known property, so an unchanged value proves that a
        // refused or failed call did not touch it.
        setRootProperty("_ICC_PROFILE", before);
        const Ran ran = runProgram(c.arguments);
        EXPECT_EQ(ran.exitCode, c.exitCode) << ran.output;
        EXPECT_FALSE(ran.output.empty()) << "every outcome says what happened";
        EXPECT_EQ(rootProperty("_ICC_PROFILE"), c.set ? profile : before);
        // Undoes a successful set so that the next case starts without one. It runs after the
        // refused calls too, so restoring must also succeed when nothing was set.
        ASSERT_TRUE(platform::displayprofile::restoreDisplayProfile(0).succeeded());
    }
}

// The monitor id decides the display: the second of two outputs gets _ICC_PROFILE_1.
TEST_F(Tagsetter, UsesTheDisplayTheMonitorIdNames) {
    LUMIVANE_REQUIRE_X_SERVER();
    const Bytes profile = platform::testing::lcmsSrgbProfile(2.0);
    writeFile("Lumivane/Profiles/p.icc", profile);
    // Stands in for the connector list of the X server. The position in the list picks the
    // property: DP-1 is 0 and has _ICC_PROFILE, DP-2 is 1 and has _ICC_PROFILE_1.
    const app::profiles::ConnectorOrder twoOutputs = [] {
        return std::optional<std::vector<std::string>>(std::vector<std::string>{"DP-1", "DP-2"});
    };
    std::string messages;
    EXPECT_EQ(tagsetter::run({"p.icc", std::to_string(app::displays::displayIdForConnector("DP-2"))}, twoOutputs,
                             &messages),
              tagsetter::kProfileSet)
        << messages;
    EXPECT_EQ(rootProperty("_ICC_PROFILE_1"), profile);
    // The first output must stay untouched, or the id would not have decided the display.
    EXPECT_FALSE(rootProperty("_ICC_PROFILE").has_value());
}

// Without a list of the displays (a Wayland session, no X server) nothing can
// be set: a failure, not a refusal of the arguments.
TEST_F(Tagsetter, FailsWhenTheDisplaysCannotBeListed) {
    writeFile("Lumivane/Profiles/p.icc", platform::testing::lcmsSrgbProfile(2.0));
    // A copy that goes to the child alone; the test's own environment is not changed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    const Ran ran = runProgram({"p.icc", std::to_string(app::displays::displayIdForConnector("DP-1"))}, environment);
    EXPECT_EQ(ran.exitCode, tagsetter::kProfileNotSet) << ran.output;
    EXPECT_NE(ran.output.find("the displays cannot be listed"), std::string::npos) << ran.output;
}

TEST_F(Tagsetter, TakesOnlyDecimalMonitorIdsWithin32Bits) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> id;
    };
    // 4294967295 is 2^32 - 1, the largest id accepted, and one more is refused. The sign and space
    // cases matter because strtoul() and its kin would take "-1", "+1" and " 1", and would stop at
    // the x of "1x" without an error.
    const Case cases[] = {{"0", 0U},        {"4294967295", 4294967295U}, {"4294967296", std::nullopt},
                          {"", std::nullopt}, {"-1", std::nullopt},        {"+1", std::nullopt},
                          {" 1", std::nullopt}, {"1x", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tagsetter::parseMonitorId(c.text), c.id);
    }
}

}  // namespace
