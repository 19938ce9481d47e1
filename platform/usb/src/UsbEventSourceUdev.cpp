/*
 * Watches the system's USB devices through libudev and hands arrivals and removals to one handler.
 * `start` sets up a netlink monitor, takes a list of the attached devices and gives both to a
 * thread running `watch`, which sleeps in `poll` on the monitor and on an eventfd that `stop`
 * writes to. `deliver` turns one monitor event into at most one handler call, and a map from
 * device path to record, used by the watcher thread alone, lets a removal repeat what was known of
 * the device. `presentDevices` needs no watch: it lists the devices through a libudev context of
 * its own.
 */
#include "platform/usb/UsbEventSource.h"

#include <cerrno>
#include <charconv>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/Logger.h"

namespace platform::usb {
namespace {

struct UdevDeleter {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_enumerate* enumeration) const { udev_enumerate_unref(enumeration); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
    void operator()(udev_monitor* monitor) const { udev_monitor_unref(monitor); }
};

template <class T>
using UdevPointer = std::unique_ptr<T, UdevDeleter>;

constexpr const char* kSubsystem = "usb";
constexpr const char* kDeviceType = "usb_device";

// Takes only text that is hex to its end and fits 16 bits: "2799" gives 0x2799, while "0x27"
// (parsing stops at the x), "12345" (above 0xFFFF) and an empty text give nothing.
std::optional<std::uint16_t> parseHex(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// libudev returns null for an attribute or property that is missing, and a std::string must not be
// built from null.
std::string textOrEmpty(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// The ids from the attributes; a node being removed has none left, and its
// "PRODUCT" property ("vendor/product/release" in hex) stands in.
std::optional<UsbDevice> describe(udev_device* node) {
    UsbDevice device;
    const char* vendor = udev_device_get_sysattr_value(node, "idVendor");
    const char* product = udev_device_get_sysattr_value(node, "idProduct");
    std::optional<std::uint16_t> vendorId = vendor != nullptr ? parseHex(vendor) : std::nullopt;
    std::optional<std::uint16_t> productId = product != nullptr ? parseHex(product) : std::nullopt;
    if (!vendorId || !productId) {
        const char* property = udev_device_get_property_value(node, "PRODUCT");
        if (property == nullptr) return std::nullopt;
        const std::string_view text(property);
        // With "2799/2/100" the slashes are at 4 and 6, so the vendor is the 4 characters "2799"
        // and the product the 6 - 4 - 1 = 1 character "2". Fewer than two slashes leave `second`
        // at npos, and the node is refused.
        const auto first = text.find('/');
        const auto second = first == std::string_view::npos ? first : text.find('/', first + 1);
        if (second == std::string_view::npos) return std::nullopt;
        vendorId = parseHex(text.substr(0, first));
        productId = parseHex(text.substr(first + 1, second - first - 1));
        if (!vendorId || !productId) return std::nullopt;
    }
    device.vendorId = *vendorId;
    device.productId = *productId;
    device.serialNumber = textOrEmpty(udev_device_get_sysattr_value(node, "serial"));
    device.name = textOrEmpty(udev_device_get_sysattr_value(node, "product"));
    device.location = textOrEmpty(udev_device_get_devpath(node));
    return device;
}

bool isUsbDevice(udev_device* node) {
    const char* type = udev_device_get_devtype(node);
    return type != nullptr && std::string_view(type) == kDeviceType;
}

std::optional<std::vector<UsbDevice>> enumerate(udev* context) {
    UdevPointer<udev_enumerate> enumeration(udev_enumerate_new(context));
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), kSubsystem) < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0) {
        return std::nullopt;
    }
    std::vector<UsbDevice> devices;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
        UdevPointer<udev_device> node(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        // Null when the device went away after the scan; the subsystem also holds interfaces,
        // which the type check drops.
        if (!node || !isUsbDevice(node.get())) continue;
        if (auto device = describe(node.get())) devices.push_back(std::move(*device));
    }
    return devices;
}

class UdevUsbEventSource final : public UsbEventSource {
public:
    // Joins the watcher while the members it uses still exist; destroying a joinable std::thread
    // would end the program.
    ~UdevUsbEventSource() override { stop(); }

    bool start(Handler handler, bool reportPresentDevices) override {
        std::lock_guard lock(m_controlMutex);
        // A watcher that ended itself after a failed `poll` is still joinable, so a new start is
        // refused until `stop` has joined it.
        if (m_thread.joinable() || !handler) return false;
        UdevPointer<udev> context(udev_new());
        if (!context) return false;
        UdevPointer<udev_monitor> monitor(udev_monitor_new_from_netlink(context.get(), "udev"));
        if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), kSubsystem, kDeviceType) < 0 ||
            udev_monitor_enable_receiving(monitor.get()) < 0) {
            LV_LOG("USB watch: the udev monitor could not be set up");
            return false;
        }
        const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake < 0) return false;
        // Enumerated after the monitor listens, so no arrival falls between the two.
        auto present = enumerate(context.get());
        if (!present) {
            close(wake);
            LV_LOG("USB watch: the USB devices could not be enumerated");
            return false;
        }
        // Written before the thread exists and closed only after the join, so the watcher reads it
        // without the mutex.
        m_wakeDescriptor = wake;
        m_thread = std::thread([this, context = std::move(context), monitor = std::move(monitor),
                                present = std::move(*present), handler = std::move(handler),
                                reportPresentDevices]() mutable {
            watch(std::move(context), std::move(monitor), std::move(present), handler, reportPresentDevices);
        });
        return true;
    }

    // Must not be called from the handler: it joins the very thread the handler runs on.
    void stop() override {
        std::lock_guard lock(m_controlMutex);
        if (!m_thread.joinable()) return;
        const std::uint64_t one = 1;
        // Nothing reads the eventfd, so it stays readable: a stop that comes before the watcher
        // reaches `poll` still wakes it.
        if (write(m_wakeDescriptor, &one, sizeof one) < 0) LV_LOG("USB watch: the watcher could not be woken");
        m_thread.join();
        close(m_wakeDescriptor);
        m_wakeDescriptor = -1;
    }

    std::optional<std::vector<UsbDevice>> presentDevices() override {
        UdevPointer<udev> context(udev_new());
        if (!context) return std::nullopt;
        return enumerate(context.get());
    }

private:
    // `context` is held for as long as the monitor made from it is used.
    void watch([[maybe_unused]] UdevPointer<udev> context, UdevPointer<udev_monitor> monitor, std::vector<UsbDevice> present,
               const Handler& handler, bool reportPresentDevices) {
        // Filled also when present devices are not reported, so that their later removal still
        // finds a record.
        std::map<std::string, UsbDevice> attached;
        for (const UsbDevice& device : present) {
            attached[device.location] = device;
            if (reportPresentDevices) handler(UsbChange::Arrived, device);
        }
        pollfd descriptors[2] = {{udev_monitor_get_fd(monitor.get()), POLLIN, 0}, {m_wakeDescriptor, POLLIN, 0}};
        for (;;) {
            descriptors[0].revents = descriptors[1].revents = 0;
            if (poll(descriptors, 2, -1) < 0) {
                if (errno == EINTR) continue;
                LV_LOG("USB watch: waiting for USB events failed");
                return;
            }
            // Checked first, so a stop wins over device events still waiting in the monitor.
            if (descriptors[1].revents != 0) return;
            if (descriptors[0].revents != 0) deliver(monitor.get(), attached, handler);
        }
    }

    // Takes one event per call; when more are queued the monitor's descriptor stays readable and
    // the next `poll` returns at once.
    static void deliver(udev_monitor* monitor, std::map<std::string, UsbDevice>& attached, const Handler& handler) {
        UdevPointer<udev_device> node(udev_monitor_receive_device(monitor));
        if (!node || !isUsbDevice(node.get())) return;
        const char* action = udev_device_get_action(node.get());
        if (action == nullptr) return;
        const std::string_view kind(action);
        const std::string location = textOrEmpty(udev_device_get_devpath(node.get()));
        if (kind == "add") {
            if (auto device = describe(node.get())) {
                attached[location] = *device;
                handler(UsbChange::Arrived, *device);
            }
        } else if (kind == "remove") {
            const auto known = attached.find(location);
            if (known != attached.end()) {
                // Copied before the erase destroys the map's record.
                const UsbDevice device = known->second;
                attached.erase(known);
                handler(UsbChange::Removed, device);
            } else if (auto device = describe(node.get())) {
                handler(UsbChange::Removed, *device);
            }
        }
    }

    // Orders `start` and `stop` between threads. `watch` and `deliver` do not lock it, so `stop`
    // can hold it through the join.
    std::mutex m_controlMutex;
    int m_wakeDescriptor = -1;
    std::thread m_thread;
};

}  // namespace

std::unique_ptr<UsbEventSource> makeUdevUsbEventSource() { return std::make_unique<UdevUsbEventSource>(); }

}  // namespace platform::usb
