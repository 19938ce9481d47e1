/*
 * Checks that a relaunch gives up the session bus name before the start callback runs, takes it
 * back when the callback reports failure, and that ownArguments() yields the arguments this
 * process was started with. The first two tests pass a lambda as the start callback, so no second
 * instance runs. The third starts this same binary through QProcess and lets the copy make the
 * comparison. The name tests need a session bus on which kName can be owned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "facade/Relaunch.h"
#include "platform/qt/SessionBusNames.h"

namespace app::facade {
namespace {

namespace names = platform::qt::bus_names;
const std::string kName = "org.lumivane.FacadeRelaunchTest";

TEST(Relaunch, TheNewInstanceStartsFromThisExecutableWithTheBusNameFree) {
    ASSERT_EQ(names::request(kName), names::Request::Owned);
    std::filesystem::path started;
    bool ownedAtStart = true;
    const bool launched = relaunchOwnExecutable(kName, [&](const std::filesystem::path& program,
                                                           const std::vector<std::string>&) {
        started = program;
        // Ownership is sampled inside the callback, the only point where the state at the moment
        // of the start can be seen. Because ownedAtStart begins as true, a callback that is never
        // called fails the test too.
        ownedAtStart = names::hasOwner(kName);
        return true;
    });
    EXPECT_TRUE(launched);
    EXPECT_EQ(started, std::filesystem::read_symlink("/proc/self/exe"));
    EXPECT_FALSE(ownedAtStart);
}

TEST(Relaunch, AFailedStartTakesTheBusNameBack) {
    ASSERT_EQ(names::request(kName), names::Request::Owned);
    const bool launched =
        relaunchOwnExecutable(kName, [](const std::filesystem::path&, const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(launched);
    EXPECT_TRUE(names::hasOwner(kName));
}

// Set in the copy of this binary that the arguments test starts.
constexpr char kCopyMark[] = "LUMIVANE_RELAUNCH_TEST_COPY";
const std::vector<std::string> kCopyArguments = {"--gtest_filter=Relaunch.TheArgumentsAreThisProcessesOwn", "two words",
                                                 "", "last"};

// The arguments are checked in a copy of this binary started with known ones,
// so the check does not depend on how this run itself was started.
TEST(Relaunch, TheArgumentsAreThisProcessesOwn) {
    // The copy takes this branch, compares and returns. Without it each copy would start another
    // copy.
    if (qEnvironmentVariableIsSet(kCopyMark)) {
        EXPECT_EQ(ownArguments(), kCopyArguments);
        return;
    }
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kCopyMark), QStringLiteral("1"));
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments;
    for (const std::string& argument : kCopyArguments) arguments << QString::fromStdString(argument);
    copy.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()), arguments);
    ASSERT_TRUE(copy.waitForFinished(60000)) << copy.errorString().toStdString();
    const std::string output = copy.readAll().toStdString();
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(copy.exitCode(), 0) << output;
    // Exit code 0 alone proves little: a GoogleTest run whose filter matches nothing also exits
    // with 0.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace app::facade
