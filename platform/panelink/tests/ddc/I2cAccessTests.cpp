/*
 * Checks the diagnosis of why I2C buses cannot be reached, and the listing of bus devices from a
 * folder. The first test feeds examineI2cAccess() from a fake environment, so no row depends on
 * the machine's devices or permissions. The second runs SystemI2cEnvironment on a temporary folder
 * filled with ordinary files.
 */
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "FakeI2cEnvironment.h"
#include "platform/panelink/I2cAccess.h"

namespace {

using ddctest::FakeI2cEnvironment;
using platform::panelink::examineI2cAccess;
using platform::panelink::I2cAccess;
using platform::panelink::SystemI2cEnvironment;

TEST(I2cAccess, SaysWhyNoBusCanBeReachedAndWhatToDo) {
    struct Case {
        const char* name;
        std::vector<std::string> devices;
        bool moduleLoaded;
        std::map<std::string, int> errors;
        I2cAccess access;
        const char* advice;
    };
    // A device without an entry in errors opens without error. In the "one of two opens" row only
    // /dev/i2c-0 fails, so access is Accessible and the advice names /dev/i2c-5. EACCES and EPERM
    // both lead to NoPermission, while ENXIO leads to Unusable.
    const Case cases[] = {
        {"no module", {}, false, {}, I2cAccess::NoModule, "modprobe i2c-dev"},
        {"module but no bus", {}, true, {}, I2cAccess::NoBuses, "no graphics driver offers an I2C bus"},
        {"no permission",
         {"/dev/i2c-0", "/dev/i2c-5"},
         true,
         {{"/dev/i2c-0", EACCES}, {"/dev/i2c-5", EPERM}},
         I2cAccess::NoPermission,
         "usermod -aG i2c"},
        {"one of two opens", {"/dev/i2c-0", "/dev/i2c-5"}, true, {{"/dev/i2c-0", EACCES}}, I2cAccess::Accessible,
         "no monitor answered DDC/CI on /dev/i2c-5"},
        {"another error", {"/dev/i2c-2"}, true, {{"/dev/i2c-2", ENXIO}}, I2cAccess::Unusable, "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeI2cEnvironment environment;
        environment.devices = c.devices;
        environment.moduleLoaded = c.moduleLoaded;
        environment.errors = c.errors;
        const auto report = examineI2cAccess(environment);
        EXPECT_EQ(report.access, c.access);
        // Looks for the advice as a fragment, so the rest of the explanation may be reworded
        // freely.
        EXPECT_NE(report.explanation.find(c.advice), std::string::npos) << report.explanation;
    }
}

TEST(I2cAccess, TheSystemsBusesAreTheI2cDevicesInBusOrder) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("lumivane-i2c-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(folder);
    // Only i2c-2 and i2c-10 have a plain number after the prefix. Created as 10 then 2, they must
    // come back by number; sorting as text would put i2c-10 first.
    for (const char* name : {"i2c-10", "i2c-2", "i2c-", "i2c-x1", "tty0"}) std::ofstream(folder / name) << "";
    // The second path is never created, which is why the module counts as not loaded.
    const SystemI2cEnvironment environment(folder, folder / "no-module");
    EXPECT_EQ(environment.busDevices(),
              (std::vector<std::string>{(folder / "i2c-2").string(), (folder / "i2c-10").string()}));
    EXPECT_FALSE(environment.isDevModuleLoaded());
    EXPECT_EQ(environment.openError((folder / "i2c-2").string()), 0);
    EXPECT_EQ(environment.openError((folder / "i2c-99").string()), ENOENT);
    fs::remove_all(folder);
}

}  // namespace
