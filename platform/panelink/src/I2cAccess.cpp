/*
 * Finds the system's I2C bus devices and works out why no monitor can be reached over them.
 * examineI2cAccess asks an II2cEnvironment for the devices, tries to open each one, and sums up
 * the answers as one I2cAccess value with a text for the user. SystemI2cEnvironment takes its
 * answers from the file system and a real open(). No results are cached, so a report shows the
 * state at the moment of the call.
 */
#include "platform/panelink/I2cAccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace platform::panelink {

namespace {

constexpr std::string_view kDevicePrefix = "i2c-";

// The bus number of a device name "i2c-<N>", or -1.
long busNumberOf(const std::string& name) {
    // The prefix alone is refused too, so at least one character is left to parse below.
    if (name.size() <= kDevicePrefix.size() || name.compare(0, kDevicePrefix.size(), kDevicePrefix) != 0) return -1;
    const std::string digits = name.substr(kDevicePrefix.size());
    // Six digits at most keep std::stol within the range of long, so it cannot throw: "i2c-12"
    // gives 12, "i2c-1a" and "i2c-1234567" give -1.
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::stol(digits);
}

std::string joined(const std::vector<std::string>& devices) {
    std::string text;
    for (const std::string& device : devices) text += (text.empty() ? "" : ", ") + device;
    return text;
}

constexpr const char* kGroupAdvice =
    "add your user to group i2c (sudo usermod -aG i2c $USER; sudo groupadd --system i2c first when the group "
    "does not exist) and log in again";

}  // namespace

SystemI2cEnvironment::SystemI2cEnvironment(std::filesystem::path deviceFolder, std::filesystem::path moduleFolder)
    : m_deviceFolder(std::move(deviceFolder)), m_moduleFolder(std::move(moduleFolder)) {}

std::vector<std::string> SystemI2cEnvironment::busDevices() const {
    std::vector<std::pair<long, std::string>> found;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing. An error ends the
    // loop, and whatever was found up to then is returned.
    for (std::filesystem::directory_iterator entry(m_deviceFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const long number = busNumberOf(entry->path().filename().string());
        if (number >= 0) found.emplace_back(number, entry->path().string());
    }
    // Sorts by number first, so i2c-2 comes before i2c-10; sorting the paths as text would turn
    // them round.
    std::sort(found.begin(), found.end());
    std::vector<std::string> devices;
    for (auto& [number, path] : found) devices.push_back(std::move(path));
    return devices;
}

bool SystemI2cEnvironment::isDevModuleLoaded() const {
    std::error_code error;
    // A failed check also counts as not loaded, since exists() then returns false.
    return std::filesystem::exists(m_moduleFolder, error);
}

int SystemI2cEnvironment::openError(const std::string& device) const {
    // Opens for reading and writing, so a device the user may only read counts as denied.
    const int descriptor = ::open(device.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return errno;
    ::close(descriptor);
    return 0;
}

I2cAccessReport examineI2cAccess(const II2cEnvironment& environment) {
    I2cAccessReport report;
    report.devices = environment.busDevices();
    if (report.devices.empty()) {
        if (!environment.isDevModuleLoaded()) {
            report.access = I2cAccess::NoModule;
            report.explanation =
                "no /dev/i2c-* device: the kernel module i2c-dev is not loaded (load it with sudo modprobe i2c-dev, "
                "and at every start with a line i2c-dev in /etc/modules-load.d/i2c-dev.conf)";
        } else {
            report.access = I2cAccess::NoBuses;
            report.explanation =
                "no /dev/i2c-* device although i2c-dev is loaded: no graphics driver offers an I2C bus here "
                "(a virtual machine or container, or a driver without DDC support)";
        }
        return report;
    }
    bool permissionDenied = false;
    int otherError = 0;
    // Tries all devices before judging, because one that opens outweighs failures on the others.
    // After that a permission error outweighs other errors, as the user can act on it.
    for (const std::string& device : report.devices) {
        const int error = environment.openError(device);
        if (error == 0) {
            report.accessible.push_back(device);
        } else if (error == EACCES || error == EPERM) {
            permissionDenied = true;
        } else if (otherError == 0) {
            // Keeps the first such error for the Unusable text. That branch is reached only when
            // no device opened and none was denied, so a value has been stored by then.
            otherError = error;
        }
    }
    if (!report.accessible.empty()) {
        report.access = I2cAccess::Accessible;
        // The text assumes that the caller has already looked for monitors and got no answer;
        // opening a bus does not show that by itself.
        report.explanation = "no monitor answered DDC/CI on " + joined(report.accessible) +
                             " (switch DDC/CI on in the monitor's own menu, and connect it directly rather than "
                             "through a dock or switch)";
    } else if (permissionDenied) {
        report.access = I2cAccess::NoPermission;
        report.explanation = "no permission to open " + joined(report.devices) + ": " + kGroupAdvice;
    } else {
        report.access = I2cAccess::Unusable;
        report.explanation = joined(report.devices) + " cannot be opened: " + std::generic_category().message(otherError);
    }
    return report;
}

}  // namespace platform::panelink
