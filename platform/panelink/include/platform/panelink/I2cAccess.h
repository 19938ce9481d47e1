#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Whether this process can reach the I2C buses that DDC/CI runs on, and what
// a user does about it when it cannot.
namespace platform::panelink {

// What the examination looks at: the system's buses, or a test's.
class II2cEnvironment {
public:
    virtual ~II2cEnvironment() = default;
    // The I2C bus devices ("/dev/i2c-3"), in bus order.
    virtual std::vector<std::string> busDevices() const = 0;
    // The kernel module i2c-dev is loaded (or built into the kernel).
    virtual bool isDevModuleLoaded() const = 0;
    // 0 when the device opens for reading and writing, else the error number.
    virtual int openError(const std::string& device) const = 0;
};

// The buses under /dev and the module under /sys/module (other folders for tests).
class SystemI2cEnvironment : public II2cEnvironment {
public:
    explicit SystemI2cEnvironment(std::filesystem::path deviceFolder = "/dev",
                                  std::filesystem::path moduleFolder = "/sys/module/i2c_dev");
    std::vector<std::string> busDevices() const override;
    bool isDevModuleLoaded() const override;
    int openError(const std::string& device) const override;

private:
    std::filesystem::path m_deviceFolder;
    std::filesystem::path m_moduleFolder;
};

enum class I2cAccess {
    NoModule,        // no bus device, and i2c-dev is not loaded
    NoBuses,         // i2c-dev is loaded, but no driver offers a bus
    NoPermission,    // buses exist; none opens, for lack of permission
    Unusable,        // buses exist; none opens, for another reason
    Accessible,      // at least one bus opens
};

struct I2cAccessReport {
    I2cAccess access = I2cAccess::NoModule;
    std::vector<std::string> devices;     // every bus device found
    std::vector<std::string> accessible;  // those that open
    // Why no monitor can be reached over the buses and what to do, in one or
    // two sentences; for Accessible, why none may have answered.
    std::string explanation;
};

I2cAccessReport examineI2cAccess(const II2cEnvironment& environment);

}  // namespace platform::panelink
