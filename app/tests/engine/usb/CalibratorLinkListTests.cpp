/*
 * Checks the list of attached instruments by adding and removing descriptions built by one helper,
 * with no USB bus and no threads. The list starts with a header entry that its count leaves out,
 * so there is one more entry than the count says. Adding looks at the port, while removal matches
 * a device text or a port. The last test covers the fixed-size texts that a description carries.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "usb/CalibratorLinkList.h"

namespace {

using namespace app::usb;

// The ids are the same for every entry, so differing results come from the texts and ports alone.
ColorimeterDeviceDescription entry(const char* device, const char* name, const char* port = "") {
    return makeDescription(device, name, port, 0x2799, 0x0002);
}

TEST(CalibratorLinkList, OnlyTheHeaderCountsAsNoInstrument) {
    CalibratorLinkList list;
    EXPECT_EQ(list.numberOfConnectedCalibrators(), 0);
    ASSERT_EQ(list.entries().size(), 1u);
    EXPECT_STREQ(list.entries()[0].strCalibratorName, "Header");
    EXPECT_FALSE(list.remove(entry("Header", "Header"))) << "the header is never removed";
}

TEST(CalibratorLinkList, AListedPortIsRenamedNotAddedAgain) {
    CalibratorLinkList list;
    EXPECT_EQ(list.add(entry("CR", "CR-100", "/dev/ttyACM0")), CalibratorLinkList::AddResult::Appended);
    EXPECT_EQ(list.add(entry("CR", "CR-250", "/dev/ttyACM0")), CalibratorLinkList::AddResult::Renamed);
    EXPECT_EQ(list.numberOfConnectedCalibrators(), 1);
    EXPECT_EQ(list.comportForName("CR-250"), "/dev/ttyACM0");
}

TEST(CalibratorLinkList, RemovesOneEntryByNameIgnoringCaseOrByExactPort) {
    CalibratorLinkList list;
    list.add(entry("i1Display3", "i1Display Pro"));
    // Without a port the identical second entry is appended too, which makes three entries before
    // the removals.
    list.add(entry("i1Display3", "i1Display Pro"));
    list.add(entry("CR", "CR-100", "/dev/ttyACM0"));
    EXPECT_TRUE(list.remove(entry("I1DISPLAY3", "")));
    EXPECT_EQ(list.numberOfConnectedCalibrators(), 2) << "one entry per removal";
    EXPECT_FALSE(list.remove(entry("CR", "", "/dev/TTYACM0"))) << "ports compare exactly";
    EXPECT_FALSE(list.remove(entry("CR", ""))) << "an entry with a port needs the port";
    EXPECT_TRUE(list.remove(entry("", "", "/dev/ttyACM0")));
    EXPECT_EQ(list.numberOfConnectedCalibrators(), 1);
}

TEST(CalibratorLinkList, StudioInstrumentsCountAsOneKind) {
    CalibratorLinkList list;
    list.add(entry("munki", "ColorMunki"));
    // One instrument does not conflict with itself; the answer turns true once a second of the
    // kind is listed, even under another name.
    EXPECT_FALSE(list.isSameKindAttached("ColorMunki"));
    list.add(entry("studio", "colorcheckerStudio"));
    EXPECT_TRUE(list.isSameKindAttached("ColorMunki"));
    EXPECT_TRUE(list.isSameKindAttached("colorcheckerStudio"));
    EXPECT_FALSE(list.isSameKindAttached("i1Display Pro"));
}

TEST(CalibratorLinkList, LongTextsAreCutAndTerminated) {
    // 400 characters are cut to 255, and index 255 holds the terminator.
    const std::string longName(400, 'n');
    const ColorimeterDeviceDescription description = makeDescription(longName, longName, longName, 1, 2);
    EXPECT_EQ(sizeof description, 776u);
    EXPECT_EQ(strnlen(description.strDeviceDescription, sizeof description.strDeviceDescription), 255u);
    EXPECT_EQ(description.strComportPath[255], '\0');
    EXPECT_EQ(description.unVendorID, 1u);
}

}  // namespace
