#include "helpers/InstanceLock.h"

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"

// The one-instance lock of a program without a session bus, held and asked
// about by this process and by another one.
namespace {

namespace instance_lock = helpers::instance_lock;
using Claim = instance_lock::Claim;

constexpr const char* kName = "org.lumivane.LockTest";

// The claim another process makes (a child of this one), as its status:
// 0 held, 1 held by another, 2 unavailable.
int claimInAnotherProcess(const std::string& name) {
    const pid_t child = ::fork();
    if (child == 0) {
        // As a program of its own would, it keeps no copy of this process's lock.
        instance_lock::release(name);
        switch (instance_lock::claim(name)) {
        case Claim::Held:
            ::_exit(0);
        case Claim::HeldByAnother:
            ::_exit(1);
        case Claim::Unavailable:
            ::_exit(2);
        }
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstanceLock : public helpers_test::HomeFolderTest {
protected:
    void TearDown() override {
        instance_lock::release(kName);
        HomeFolderTest::TearDown();
    }
};

TEST_F(InstanceLock, OneProcessHoldsItUntilItGivesItUp) {
    EXPECT_FALSE(instance_lock::isHeld(kName));
    EXPECT_EQ(claimInAnotherProcess(kName), 0) << "free";
    EXPECT_FALSE(instance_lock::isHeld(kName)) << "the other process's lock ended with it";

    ASSERT_EQ(instance_lock::claim(kName), Claim::Held);
    EXPECT_EQ(instance_lock::claim(kName), Claim::Held) << "a second claim of its own";
    EXPECT_TRUE(instance_lock::isHeld(kName));
    EXPECT_EQ(claimInAnotherProcess(kName), 1);
    const auto folder = instance_lock::lockFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, runtimeFolder() / "lumivane");
    EXPECT_TRUE(std::filesystem::exists(*folder / (std::string(kName) + ".lock")));

    EXPECT_TRUE(instance_lock::release(kName));
    EXPECT_FALSE(instance_lock::release(kName));
    EXPECT_FALSE(instance_lock::isHeld(kName));
    EXPECT_EQ(claimInAnotherProcess(kName), 0);
}

// Asking never takes the lock: a program starting while another checks gets it.
TEST_F(InstanceLock, AskingLeavesTheLockFree) {
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(instance_lock::isHeld(kName));
        ASSERT_EQ(claimInAnotherProcess(kName), 0);
    }
}

// Only a folder of this user's alone holds locks: a runtime folder open to
// others is passed over for one under the temporary folder, and a temporary
// one that is open to others, or a link, is not used at all.
TEST_F(InstanceLock, TheFolderIsThisUsersAlone) {
    const auto temporary = home() / "tmp";
    std::filesystem::create_directories(temporary);
    setVariable("TMPDIR", temporary.string());
    const auto fallback = temporary / ("lumivane-" + std::to_string(::getuid()));

    struct Case {
        const char* why;
        std::string runtime;
        std::filesystem::perms runtimeMode;
        bool fallbackIsOpen;
        bool fallbackIsLink;
        std::filesystem::path folder;  // empty: none
    };
    const auto own = std::filesystem::perms::owner_all;
    const auto open = own | std::filesystem::perms::group_all | std::filesystem::perms::others_read;
    const Case cases[] = {
        {"the runtime folder", runtimeFolder().string(), own, false, false, runtimeFolder() / "lumivane"},
        {"a runtime folder open to others", runtimeFolder().string(), open, false, false, fallback / "lumivane"},
        {"a relative runtime folder", "runtime", own, false, false, fallback / "lumivane"},
        {"no runtime folder", "", own, false, false, fallback / "lumivane"},
        {"a fallback open to others", "", own, true, false, {}},
        {"a fallback that is a link", "", own, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(fallback);
        std::filesystem::permissions(runtimeFolder(), c.runtimeMode);
        if (c.runtime.empty()) {
            setVariable("XDG_RUNTIME_DIR", std::nullopt);
        } else {
            setVariable("XDG_RUNTIME_DIR", c.runtime);
        }
        if (c.fallbackIsOpen) {
            std::filesystem::create_directories(fallback);
            std::filesystem::permissions(fallback, open);
        }
        if (c.fallbackIsLink) std::filesystem::create_directory_symlink(runtimeFolder(), fallback);
        std::string why;
        const auto folder = instance_lock::lockFolder(&why);
        EXPECT_EQ(folder.value_or(std::filesystem::path()), c.folder) << why;
        if (c.folder.empty()) {
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(instance_lock::claim(kName), Claim::Unavailable);
        }
    }
    std::filesystem::permissions(runtimeFolder(), own);
}

TEST_F(InstanceLock, ANameThatIsNoBusNameIsRefused) {
    for (const char* name : {"", "../escape", "a/b", ".hidden"}) {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_EQ(instance_lock::claim(name, &why), Claim::Unavailable);
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(instance_lock::isHeld(name));
    }
}

}  // namespace
