/*
 * Checks that plugging and unplugging a USB device on the lab's bus decides whether the simulated
 * monitor can be reached. Attaching a control device puts it on the bus and ties the monitor's
 * link to it. From then on the tests change only the bus and watch the link through a register
 * read and the SDK's link query. An attach that the bus refuses must leave no such tie behind.
 */
#include <optional>

#include <gtest/gtest.h>

#include "../LabTestSupport.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabUsbBus.h"
#include "platform/panelink/Panelink.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lab {
namespace {

constexpr std::int32_t kBrightness = 0x10;

class MonitorControlDevice : public ::testing::Test {
protected:
    // Whether the monitor answers over its control link: a read through the lab's SDK.
    bool answers() {
        unsigned short current = 0;
        unsigned short maximum = 0;
        // Only the status counts; the values read are discarded.
        return lab.getRegister(kBrightness, current, maximum) == kPanelinkSuccess;
    }

    LabApplication lab{lab::testing::defaultLab()};
    // The two devices sit at different locations. Unplugging goes by location, so it is this
    // string that decides which of them leaves the bus.
    const platform::usb::UsbDevice control{0xFFFF, 0x9D01, "LABMONITOR", "monitor control", "/lab/usb/monitor"};
    const platform::usb::UsbDevice instrument{0x0765, 0x5020, "LAB1", "i1Display3", "/lab/usb/1"};
};

TEST_F(MonitorControlDevice, TheMonitorAnswersItsControlLinkOnlyWhileItsDeviceIsPluggedIn) {
    // Before a control device is attached the monitor answers without one, so the link depends on
    // the bus only after an attach.
    ASSERT_TRUE(answers());
    ASSERT_TRUE(lab.attachMonitorControlDevice(control));
    EXPECT_EQ(lab.usbBus().devices(), std::vector{control});
    EXPECT_EQ(lab.monitorControlDevice(), control);
    EXPECT_TRUE(answers());
    EXPECT_FALSE(lab.attachMonitorControlDevice(instrument)) << "the monitor has one control device";

    ASSERT_TRUE(lab.usbBus().unplug(control.location));
    EXPECT_FALSE(answers());
    EXPECT_FALSE(lab.panelink().IsUSBDisplayLinkAlive(1));
    // Other devices coming and going leave the link as it is.
    ASSERT_TRUE(lab.usbBus().plug(instrument));
    ASSERT_TRUE(lab.usbBus().unplug(instrument.location));
    EXPECT_FALSE(answers());

    // Plugging the same device back in restores the link without a second attach, so the tie
    // survives the unplugging.
    ASSERT_TRUE(lab.usbBus().plug(control));
    EXPECT_TRUE(answers());
    EXPECT_TRUE(lab.panelink().IsUSBDisplayLinkAlive(1));
}

TEST_F(MonitorControlDevice, ADeviceTheBusRefusesIsNotAttached) {
    auto atTakenPort = control;
    atTakenPort.location = instrument.location;
    // The instrument has to take the port first, as the occupied location is what makes the bus
    // refuse the control device.
    ASSERT_TRUE(lab.usbBus().plug(instrument));
    EXPECT_FALSE(lab.attachMonitorControlDevice(atTakenPort));
    EXPECT_EQ(lab.monitorControlDevice(), std::nullopt);
    // The instrument at that port is no cable of the monitor's.
    ASSERT_TRUE(lab.usbBus().unplug(instrument.location));
    // Had the refused attach still remembered the location, unplugging the instrument there would
    // have cut the monitor's link.
    EXPECT_TRUE(answers());
    EXPECT_TRUE(lab.attachMonitorControlDevice(control)) << "a later attach with a free port works";
}

}  // namespace
}  // namespace lab
