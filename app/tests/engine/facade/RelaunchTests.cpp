#include <gtest/gtest.h>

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

TEST(Relaunch, TheArgumentsAreThisProcessesOwn) {
    const std::vector<std::string> arguments = ownArguments();
    // gtest's discovery runs each test with a filter argument.
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments.front(), std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_TRUE(std::any_of(arguments.begin(), arguments.end(),
                            [](const std::string& a) { return a.rfind("--gtest_filter=", 0) == 0; }));
}

}  // namespace
}  // namespace app::facade
