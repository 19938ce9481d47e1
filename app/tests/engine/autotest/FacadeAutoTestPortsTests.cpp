/*
 * Checks that an instrument type counts as attached only when the listed USB devices include its
 * vendor and product ids.
 */
#include <gtest/gtest.h>

#include "autotest/FacadeAutoTestPorts.h"
#include "metrova/CalibratorTypes.h"

namespace {

using platform::usb::UsbDevice;

TEST(AutoTestInstruments, AnInstrumentIsAttachedWhenADeviceHasItsUsbIds) {
    // Public USB ids: X-Rite i1Display Pro 0765:5020, Datacolor SpyderX 085c:0a00; 046d:c52b is a receiver.
    const std::vector<UsbDevice> devices = {{0x0765, 0x5020, "", "", "1-1"}, {0x046D, 0xC52B, "", "", "1-2"}};
    const auto attached = app::autotest::instrumentAttachedCheck([&devices] { return devices; });
    EXPECT_TRUE(attached(e_CALIBRATOR_I1DISPLAY_PRO));
    EXPECT_FALSE(attached(e_CALIBRATOR_SPYDERX));
    EXPECT_FALSE(attached(0)) << "no type, no instrument";
    // With an empty device lister the check still answers, reporting the instrument as not
    // attached.
    EXPECT_FALSE(app::autotest::instrumentAttachedCheck({})(e_CALIBRATOR_I1DISPLAY_PRO));
}

}  // namespace
