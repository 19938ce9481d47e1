/*
 * Checks the udev source on the running system, where what is attached is unknown, and the fake
 * source with devices of the test's own. The udev tests therefore look only at whether calls
 * succeed, while the fake's test checks the number of deliveries and the last one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/usb/UsbEventSource.h"
#include "platform/usb/testing/FakeUsbEventSource.h"

namespace {

using platform::usb::UsbChange;
using platform::usb::UsbDevice;

TEST(UsbEventSourceUdev, EnumeratesTheSystemWithoutError) {
    auto source = platform::usb::makeUdevUsbEventSource();
    // An empty list passes too: only a failed enumeration gives nothing.
    EXPECT_TRUE(source->presentDevices().has_value());
}

TEST(UsbEventSourceUdev, StartsAndStopsAgain) {
    auto source = platform::usb::makeUdevUsbEventSource();
    ASSERT_TRUE(source->start([](UsbChange, const UsbDevice&) {}, true));
    EXPECT_FALSE(source->start([](UsbChange, const UsbDevice&) {}, true)) << "a second start while watching";
    source->stop();
    source->stop();
    // Left running: the source's destructor stops it.
    EXPECT_TRUE(source->start([](UsbChange, const UsbDevice&) {}, false));
}

struct Delivery {
    UsbChange change;
    std::string location;
};

TEST(FakeUsbEventSource, ReportsPresentDevicesOnlyWhenAskedAndNothingAfterStop) {
    for (const bool reportPresent : {false, true}) {
        SCOPED_TRACE(reportPresent);
        platform::usb::testing::FakeUsbEventSource source;
        source.plug({0x0765, 0x5020, "A1", "i1Display3", "/1-1"});
        std::vector<Delivery> deliveries;
        ASSERT_TRUE(source.start(
            [&](UsbChange change, const UsbDevice& device) { deliveries.push_back({change, device.location}); },
            reportPresent));
        source.plug({0x132B, 0x210D, "", "CA-410", "/1-2"});
        EXPECT_TRUE(source.unplug("/1-1"));
        EXPECT_FALSE(source.unplug("/1-1"));
        source.stop();
        source.unplug("/1-2");
        // With reporting: arrival of /1-1, arrival of /1-2, removal of /1-1. Without it the first
        // is missing. The refused second unplug and the one after the stop add nothing.
        const std::size_t expected = reportPresent ? 3 : 2;
        ASSERT_EQ(deliveries.size(), expected);
        EXPECT_EQ(deliveries.back().change, UsbChange::Removed);
        EXPECT_EQ(deliveries.back().location, "/1-1");
    }
}

}  // namespace
