/*
 * Installs a temporary display profile through a running colord and takes it back again. The
 * fixture chooses a bus, registers a device of its own there and points the code under test at the
 * same bus. Each test then compares the device's profile list before, during and after an
 * installation. When the device cannot be made, the tests are skipped with the reason.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/displayprofile/DisplayProfile.h"
#include "platform/testing/ColordTestDevice.h"
#include "platform/testing/DisplayProfileTest.h"
#include "platform/testing/LcmsProfiles.h"

namespace {

namespace displayprofile = platform::displayprofile;

// Runs where colord answers: on $LUMIVANE_TEST_COLORD_BUS when set, otherwise
// on the system bus. The display is a colord device of the test's own; the
// machine's real displays are never touched. No X server: colord alone must
// be enough.
class ColordInstallation : public platform::testing::DisplayProfileTest {
protected:
    void SetUp() override {
        DisplayProfileTest::SetUp();
        const auto configured = variableBefore("LUMIVANE_TEST_COLORD_BUS");
        const auto system = variableBefore("DBUS_SYSTEM_BUS_ADDRESS");
        // The first address that is set wins: the test's own variable, then the system bus
        // variable as it was before the fixture, then the usual socket path.
        address = configured ? *configured : system ? *system : "unix:path=/var/run/dbus/system_bus_socket";
        // The process id keeps the devices of test runs at the same time apart.
        outputName = "LUMIVANE-TEST-" + std::to_string(::getpid());
        // A null device means that colord could not be used, and the reason is then in
        // unreachable.
        device = platform::testing::ColordTestDevice::create(address, outputName, &unreachable);
        setVariable("DBUS_SYSTEM_BUS_ADDRESS", address);
    }
    void TearDown() override {
        // Released before the base fixture is torn down, in the reverse order of SetUp.
        device.reset();
        DisplayProfileTest::TearDown();
    }

    std::string address;
    std::string outputName;
    std::string unreachable;
    std::unique_ptr<platform::testing::ColordTestDevice> device;
};

TEST_F(ColordInstallation, MakesTheProfileTheDevicesDefaultAndTheUndoPutsBackWhatItHad) {
    if (!device) GTEST_SKIP() << "colord not reached: " << unreachable;
    // colord reads the profiles: they have to be real ones.
    const auto previousFile = writeFile("previous/earlier.icc", platform::testing::lcmsSrgbProfile(1.2));
    const auto profile = platform::testing::lcmsSrgbProfile();
    // The round without a profile has to come first: the device lives through both rounds, and the
    // earlier profile added in the second one stays on it.
    for (const bool hadProfile : {false, true}) {
        SCOPED_TRACE(hadProfile ? "the device had a profile" : "the device had none");
        if (hadProfile) device->addDefaultProfile("lumivane-test-earlier-" + std::to_string(::getpid()), previousFile);
        const std::vector<std::string> before = device->profiles();

        const auto installed =
            displayprofile::installTemporaryProfile({7, outputName}, writeFile("source/test.icc", profile));
        EXPECT_TRUE(installed.succeeded()) << installed.describe();
        EXPECT_TRUE(installed.colord.reached);
        EXPECT_FALSE(installed.x11.reached);
        const std::vector<std::string> during = device->profiles();
        ASSERT_FALSE(during.empty());
        // The first entry in the list is taken as the device's default.
        const std::string added = during.front();
        // The profile must point at the copy in the ICC folder, not at the source file handed in.
        EXPECT_EQ(device->profileFilename(added), (iccFolder() / "test.icc").string());

        const auto restored = displayprofile::restoreDisplayProfile(7);
        EXPECT_TRUE(restored.succeeded()) << restored.describe();
        // The comparison covers the order as well, so the earlier default has to be first again.
        EXPECT_EQ(device->profiles(), before);
        EXPECT_EQ(device->profileFilename(added), std::nullopt) << "the profile colord made for it is gone";
        EXPECT_FALSE(std::filesystem::exists(iccFolder() / "test.icc"));
    }
}

TEST_F(ColordInstallation, ADisplayColordDoesNotKnowIsNotReached) {
    if (!device) GTEST_SKIP() << "colord not reached: " << unreachable;
    const auto result =
        displayprofile::installTemporaryProfile({7, outputName + "-ABSENT"}, writeFile("source/test.icc", platform::testing::lcmsSrgbProfile()));
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(result.colord.reached) << result.colord.detail;
    EXPECT_TRUE(device->profiles().empty());
    // Even after a failed installation the undo has to succeed.
    EXPECT_TRUE(displayprofile::restoreDisplayProfile(7).succeeded());
}

}  // namespace
