/*
 * Checks how monitors are found and identified: hashing a connector name to a display id, matching
 * kernel connector names with the X server's, reading connectors from a sysfs-like folder and
 * parsing EDID bytes. The last two tests run the longer path, where an environment variable
 * selects a lab description, the source built from it feeds MonitorManagement, and the answers are
 * checked there. The variable is process-wide state, so both tests unset it as soon as the source
 * exists.
 */
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "DisplayTestKit.h"
#include "displays/DisplayId.h"
#include "displays/LabDisplaySource.h"
#include "displays/MonitorManagement.h"
#include "displays/MonitorTables.h"
#include "displays/ScreenDeviceInfo.h"
#include "displays/SysfsConnectors.h"
#include "lab/description/LabDescription.h"
#include "lab/monitor/EdidBlock.h"
#include "productdata/ProductData.h"

namespace app::displays {
namespace {

using namespace testing;

// Published FNV-1a 32-bit test vectors.
TEST(DisplayId, IsTheFnv1aHashOfTheConnectorName) {
    // An empty name mixes in no byte, so the result is FNV-1a's starting value.
    EXPECT_EQ(displayIdForConnector(""), 0x811C9DC5U);
    EXPECT_EQ(displayIdForConnector("a"), 0xE40C292CU);
    EXPECT_EQ(displayIdForConnector("foobar"), 0xBF9CF968U);
    EXPECT_NE(displayIdForConnector("HDMI-A-1"), displayIdForConnector("HDMI-A-2"));
}

TEST(ConnectorNames, DrmAndXNamesMeet) {
    EXPECT_TRUE(sameConnector("DP-1", "DP-1"));
    // X leaves out the "A" that DRM puts in HDMI connector names, so these two must match while
    // the number still counts.
    EXPECT_TRUE(sameConnector("HDMI-1", "HDMI-A-1"));
    EXPECT_TRUE(sameConnector("HDMI-A-1", "HDMI-A-1"));
    EXPECT_FALSE(sameConnector("HDMI-2", "HDMI-A-1"));
    // DP-1 is the tail of eDP-1, so comparing only the ends of the names would join two different
    // connectors.
    EXPECT_FALSE(sameConnector("DP-1", "eDP-1"));
}

TEST(SysfsConnectors, ReadsConnectedConnectorsAndSkipsTheCard) {
    DrmTree drm;
    const auto edid = makerEdid("QX27B");
    drm.addConnector("card0-DP-1", true, edid);
    drm.addConnector("card1-HDMI-A-1", false, edid);
    // The checks below index the result, so its order must be fixed and not whatever order the
    // directory yields. A size of 2 also shows that the bare card0 folder made by DrmTree is left
    // out.
    const auto connectors = readSysfsConnectors(drm.root());
    ASSERT_EQ(connectors.size(), 2U);
    EXPECT_EQ(connectors[0].name, "DP-1");
    EXPECT_TRUE(connectors[0].connected);
    EXPECT_EQ(connectors[0].edid, edid);
    EXPECT_EQ(connectors[1].name, "HDMI-A-1");
    EXPECT_FALSE(connectors[1].connected);
    // An EDID file was written for this connector too, so the empty bytes show that a disconnected
    // connector's EDID is dropped.
    EXPECT_TRUE(connectors[1].edid.empty());
    EXPECT_TRUE(readSysfsConnectors(drm.root() / "missing").empty());
}

TEST(ScreenDeviceInfo, ChecksTheLengthBeforeParsing) {
    const auto edid = makerEdid("QX27B");
    struct Case {
        std::size_t size;
        EdidRefusal refusal;
    };
    // The sizes lie on both sides of one 128-byte block: 127 and 129 are refused, 128 is accepted.
    for (const Case c : {Case{0, EdidRefusal::Missing}, Case{127, EdidRefusal::NotWholeBlocks},
                         Case{129, EdidRefusal::NotWholeBlocks}, Case{128, EdidRefusal::None},
                         Case{kLargestEdidBytes + 128, EdidRefusal::TooLong}}) {
        std::vector<std::uint8_t> bytes = edid;
        bytes.resize(c.size, 0);
        EXPECT_EQ(detailedDeviceInfo(bytes).refusal, c.refusal) << c.size;
    }
    // Two blocks where the base block declares three extensions: the base block's identity.
    std::vector<std::uint8_t> declared = edid;
    // Byte 126 counts the extension blocks, so 3 promises 4 * 128 = 512 bytes while the vector
    // ends up with 256. The base block's checksum covers this byte and must be redone after the
    // change.
    declared[126] = 3;
    fixChecksum(declared);
    declared.resize(256, 0);
    const ScreenDeviceInfoResult shortOfItsExtensions = detailedDeviceInfo(declared);
    EXPECT_EQ(shortOfItsExtensions.refusal, EdidRefusal::None);
    ASSERT_TRUE(shortOfItsExtensions.info);
    EXPECT_EQ(shortOfItsExtensions.info->modelName, "QX27B");
}

TEST(ScreenDeviceInfo, DictionaryHasTheIdentityKeys) {
    const auto info = detailedDeviceInfo(fixtureEdid("Digital_Philips_PHLC253_55A71DF211FB.bin")).info;
    ASSERT_TRUE(info);
    const QVariantMap dictionary = info->dictionary();
    EXPECT_EQ(dictionary.value("vendorName").toString(), QStringLiteral("PHL"));
    // productID is decimal text, "49747" for 0xC253, while DisplayProductID is read as a number.
    EXPECT_EQ(dictionary.value("productID").toString(), QString::number(0xC253));
    EXPECT_EQ(dictionary.value("DisplayProductID").toUInt(), 0xC253U);
    for (const char* key : {"modelName", "serialNumber", "EDIDVersion", "EDIDRevision", "DisplayVendorID",
                            "DisplaySerialNumber", "DisplayProductName"}) {
        EXPECT_TRUE(dictionary.contains(key)) << key;
    }
}

// The lab's monitor on Qt's primary screen.
TEST(LabDisplay, TheLabMonitorIsTheCurrentMonitorOnThePrimaryScreen) {
    // Qt has no primary screen until a QGuiApplication exists, so this call must come first.
    guiApplication();
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    ::setenv("LUMIVANE_LAB", "default", 1);
    QtScreenList screens;
    const auto source = makeDisplaySourceFromEnvironment(screens);
    ::unsetenv("LUMIVANE_LAB");

    const auto data = lumivane::productdata::ProductData::loadDefault();
    ASSERT_TRUE(data) << data.error.toStdString();
    auto tables = loadMonitorTables(*data.data);
    ASSERT_TRUE(tables.tables) << tables.error.toStdString();
    MonitorManagement monitors(*source, tables.tables->management);

    // The test must stop here if no monitor is listed, because the current monitor's details are
    // dereferenced below without a check.
    ASSERT_EQ(monitors.getConnectedOrbelMonitorCount(), 1U);
    EXPECT_EQ(monitors.getCurrentEDIDMonitorModelName(), QStringLiteral("Lumivane Lab"));
    EXPECT_EQ(monitors.readCurrentOrbelScreen(), QGuiApplication::primaryScreen());
    // The expected serial number is derived from the same description file, so no literal here has
    // to follow changes to it.
    const auto description = lab::loadLabDescription(lab::labDataFolder() / "default.json");
    const auto edid = lab::buildEdid(*description.description);
    const auto expected = detailedDeviceInfo(edid).info;
    EXPECT_EQ(monitors.getCurrentMonitorDetails()->m_cObjSerialNumber.toStdString(), expected->serialNumber);
}

TEST(LabDisplay, ABadLabDescriptionGivesNoSupportedMonitor) {
    ::setenv("LUMIVANE_LAB", "/nonexistent/lab.json", 1);
    FakeScreenList screens({{"DP-1", QRect(0, 0, 10, 10)}});
    const auto source = makeDisplaySourceFromEnvironment(screens);
    ::unsetenv("LUMIVANE_LAB");
    MonitorManagement monitors(*source, inventedTables());
    EXPECT_EQ(monitors.getConnectedOrbelMonitorCount(), 0U);
}

}  // namespace
}  // namespace app::displays
