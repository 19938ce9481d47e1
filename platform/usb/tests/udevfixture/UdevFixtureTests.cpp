/*
 * Tests the udev back end and the serial port lookup against a device tree made with umockdev. The
 * fixture gives each test its own test bed, and `addCrSeriesInstrument` puts in a USB device, its
 * interface and a tty as parent, child and grandchild. Two tests query the tree as it stands; the
 * last starts a watch, changes the tree and compares what `Deliveries` gathered from the watcher
 * thread, waiting on a condition variable instead of sleeping.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <umockdev.h>

#include "platform/devices/UsbSerialDiscovery.h"
#include "platform/usb/UsbEventSource.h"

// Runs inside umockdev-wrapper: the device tree below is all that libudev sees.
namespace {

using platform::usb::UsbChange;
using platform::usb::UsbDevice;

// The same ids as the "2799" and "0002" the fixture writes; its "PRODUCT" text drops the leading
// zeros, "2799/2/100".
constexpr std::uint16_t kCrSeriesVendor = 0x2799;
constexpr std::uint16_t kCrSeriesProduct = 0x0002;

class UdevFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed check leaves SetUp before the test bed is made, and the test body is not run;
        // TearDown still is, hence its null check.
        ASSERT_NE(std::string(getenv("LD_PRELOAD") != nullptr ? getenv("LD_PRELOAD") : "").find("umockdev"),
                  std::string::npos)
            << "run this program inside umockdev-wrapper";
        m_testbed = umockdev_testbed_new();
    }
    void TearDown() override {
        if (m_testbed != nullptr) g_object_unref(m_testbed);
    }

    // A CR-series instrument: the USB device, its interface, and the tty below it.
    std::string addCrSeriesInstrument(const char* node, const char* serial, const char* tty) {
        // Of the two null-ended lists the first holds sysfs attributes and the second udev
        // properties; leaving out a null would make the call read past its arguments. The returned
        // path is the caller's to free, and serves as the parent of the next node.
        gchar* device = umockdev_testbed_add_device(m_testbed, "usb", node, nullptr,
                                                    "idVendor", "2799", "idProduct", "0002", "serial", serial,
                                                    "product", "CR-100", nullptr,
                                                    "DEVTYPE", "usb_device", "PRODUCT", "2799/2/100", nullptr);
        const std::string interfaceName = std::string(node) + ":1.0";
        gchar* interface = umockdev_testbed_add_device(m_testbed, "usb", interfaceName.c_str(), device,
                                                       "bInterfaceClass", "02", nullptr,
                                                       "DEVTYPE", "usb_interface", nullptr);
        const std::string devnode = std::string("/dev/") + tty;
        gchar* port = umockdev_testbed_add_device(m_testbed, "tty", tty, interface, nullptr,
                                                  "DEVNAME", devnode.c_str(), nullptr);
        // Copied before `g_free` releases the path.
        std::string syspath(device);
        g_free(port);
        g_free(interface);
        g_free(device);
        return syspath;
    }

    UMockdevTestbed* m_testbed = nullptr;
};

TEST_F(UdevFixture, FindsTheCrSeriesPortThroughItsTtyChildBySerialNumber) {
    addCrSeriesInstrument("1-1", "CR1001", "ttyACM0");
    addCrSeriesInstrument("1-2", "CR2502", "ttyACM1");
    EXPECT_EQ(platform::devices::findUsbSerialPorts(kCrSeriesVendor, kCrSeriesProduct, "CR2502"),
              std::vector<std::string>{"/dev/ttyACM1"});
    EXPECT_EQ(platform::devices::findUsbSerialPorts(kCrSeriesVendor, kCrSeriesProduct, "CR1001"),
              std::vector<std::string>{"/dev/ttyACM0"});
    // "CR10" is the start of "CR1001": the serial number has to match as a whole.
    EXPECT_TRUE(platform::devices::findUsbSerialPorts(kCrSeriesVendor, kCrSeriesProduct, "CR10").empty());
    EXPECT_TRUE(platform::devices::findUsbSerialPorts(kCrSeriesVendor, 0x0003, "CR1001").empty());
    // Without a serial number both instruments match.
    EXPECT_EQ(platform::devices::findUsbSerialPorts(kCrSeriesVendor, kCrSeriesProduct).size(), 2u);
}

TEST_F(UdevFixture, ListsUsbDevicesWithIdsNameSerialAndLocation) {
    addCrSeriesInstrument("1-1", "CR1001", "ttyACM0");
    auto present = platform::usb::makeUdevUsbEventSource()->presentDevices();
    ASSERT_TRUE(present.has_value());
    ASSERT_EQ(present->size(), 1u) << "interfaces are not devices";
    EXPECT_EQ(present->front().vendorId, kCrSeriesVendor);
    EXPECT_EQ(present->front().productId, kCrSeriesProduct);
    EXPECT_EQ(present->front().serialNumber, "CR1001");
    EXPECT_EQ(present->front().name, "CR-100");
    EXPECT_FALSE(present->front().location.empty());
}

// Collects deliveries from the watcher thread.
class Deliveries {
public:
    void add(UsbChange change, const UsbDevice& device) {
        std::lock_guard lock(m_mutex);
        m_items.push_back({change, device});
        m_changed.notify_all();
    }
    // Waits for `count` deliveries; the limit only keeps a broken watcher from hanging the test.
    std::vector<std::pair<UsbChange, UsbDevice>> waitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        // The count is tested under the lock, so a delivery made before the wait begins is not
        // missed. On a timeout the list comes back short, and the caller's size check fails.
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_items.size() >= count; });
        return m_items;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<UsbChange, UsbDevice>> m_items;
};

TEST_F(UdevFixture, ReportsPresentDevicesThenArrivalsAndRemovalsWithTheirRecords) {
    const std::string first = addCrSeriesInstrument("1-1", "CR1001", "ttyACM0");
    auto source = platform::usb::makeUdevUsbEventSource();
    Deliveries deliveries;
    ASSERT_TRUE(source->start([&](UsbChange change, const UsbDevice& device) { deliveries.add(change, device); },
                              true));
    ASSERT_EQ(deliveries.waitFor(1).size(), 1u);

    // Adding a device to the test bed sends its "add" event.
    addCrSeriesInstrument("1-2", "CR2502", "ttyACM1");
    ASSERT_EQ(deliveries.waitFor(2).size(), 2u);

    // The attributes are gone once the node is removed: the removal carries the arrival's record.
    umockdev_testbed_uevent(m_testbed, first.c_str(), "remove");
    umockdev_testbed_remove_device(m_testbed, first.c_str());
    deliveries.waitFor(3);
    source->stop();
    // Read again after the stop, when the list can no longer grow: a fourth delivery would fail
    // the size check.
    const auto all = deliveries.waitFor(3);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].first, UsbChange::Arrived);
    EXPECT_EQ(all[0].second.serialNumber, "CR1001");
    EXPECT_EQ(all[1].first, UsbChange::Arrived);
    EXPECT_EQ(all[1].second.serialNumber, "CR2502");
    EXPECT_EQ(all[2].first, UsbChange::Removed);
    // Compares the whole record: ids, serial number, name and location.
    EXPECT_EQ(all[2].second, all[0].second);
}

}  // namespace
