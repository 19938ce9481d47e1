/*
 * Checks which connected displays are listed as supported monitors, and what the facade answers
 * from that list. Most of the work is a table of cases: each fills a temporary DRM tree, a screen
 * list and the X outputs, builds a LinuxDisplaySource over them and lets MonitorManagement filter
 * the result by vendor and model name. Other tests use a fake source to check the identity fields,
 * the answers without a monitor, failed listings and the exception kinds. The last one rebuilds
 * the list while a second thread reads it, which must never see it empty.
 */
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DisplayTestKit.h"
#include "displays/DisplayId.h"
#include "displays/FacadeCapabilities.h"
#include "displays/LinuxDisplaySource.h"
#include "displays/MonitorManagement.h"

namespace app::displays {
namespace {

using platform::screens::XrandrOutput;
using namespace testing;

// The right screen starts at x = 1920, where the left one ends, so the two do not overlap. Giving
// two screens the same rectangle is how a case describes mirroring.
const QRect kLeft(0, 0, 1920, 1080);
const QRect kRight(1920, 0, 2560, 1440);

struct Connector {
    std::string entry;  // sysfs entry name
    std::vector<std::uint8_t> edid;
    bool connected = true;
};

// The screen is the name from the screen list, not the sysfs entry. The type is 1 or 2, depending
// on which list of supported names holds the model.
struct Expected {
    std::string screen;
    std::string name;
    int initializationType = 0;
};

// The defaults describe a rejected display: nothing listed, no mirroring, interface disabled and
// no supported monitor. A case that leaves out the last fields expects exactly that.
struct ListCase {
    const char* label;
    std::vector<ScreenSnapshot> screens;
    std::vector<Connector> connectors;
    std::vector<XrandrOutput> xrandr;
    std::vector<Expected> listed;
    bool mirrored = false;
    bool canEnable = false;
    std::int64_t exceptionKind = kNoSupportedMonitor;
    friend void PrintTo(const ListCase& c, std::ostream* out) { *out << c.label; }
};

// The product id is stored low byte first, so 0x2401 becomes 0x01 in byte 10 and 0x24 in byte 11.
// The checksum covers both bytes.
std::vector<std::uint8_t> withProductId(std::vector<std::uint8_t> edid, std::uint16_t productId) {
    edid[10] = static_cast<std::uint8_t>(productId & 0xFF);
    edid[11] = static_cast<std::uint8_t>(productId >> 8);
    fixChecksum(edid);
    return edid;
}

// Sets the exact length, cutting or adding zeros as needed, and leaves the checksum alone because
// these cases are about length.
std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> edid, std::size_t size) {
    edid.resize(size, 0);
    return edid;
}

// A second real EDID, so that two monitors in one case differ in more than their names.
const char* kOther = "Digital_Samsung_SAM0C18_CE2D3251C29B.bin";

// The list follows the screens, not the connectors: with HDMI-1 first on screen, "QX Office" comes
// first although its connector was added second. A mirrored pair empties the whole list, even when
// another monitor on its own screen would qualify. The two outputs sharing a CRTC have different
// rectangles, so there only the shared CRTC number 7 reveals the mirroring.
std::vector<ListCase> listCases() {
    // In the rename case the EDID name "Unlisted" is not supported, but product id 0x2401 with the
    // maker's code matches the row for "QX Renamed", which is. Vendor and name are both needed,
    // and the name must match in case, so "PHL" with "QX27B" and "qx27b" from the right maker are
    // both left out.
    return {
        {"one supported monitor", {{"DP-1", kLeft}}, {{"card0-DP-1", makerEdid("QX27B")}}, {},
         {{"DP-1", "QX27B", 1}}, false, true, kNoException},
        {"two supported monitors, in screen order", {{"HDMI-1", kLeft}, {"DP-1", kRight}},
         {{"card0-DP-1", makerEdid("QX27B")}, {"card0-HDMI-A-1", makerEdid("QX Office", kOther)}}, {},
         {{"HDMI-1", "QX Office", 2}, {"DP-1", "QX27B", 1}}, false, false, kMoreThanOneMonitor},
        {"a mirrored pair empties the list", {{"DP-1", kLeft}, {"DP-2", kLeft}},
         {{"card0-DP-1", makerEdid("QX27B")}, {"card0-DP-2", makerEdid("QX24A", kOther)}}, {}, {}, true, false,
         kMirrorMode},
        {"a mirror after a supported monitor", {{"DP-1", kLeft}, {"DP-2", kRight}, {"DP-3", kRight}},
         {{"card0-DP-1", makerEdid("QX27B")}}, {}, {}, true, false, kMirrorMode},
        {"outputs sharing a CRTC", {{"DP-1", kLeft}, {"DP-2", kRight}}, {{"card0-DP-1", makerEdid("QX27B")}},
         {{"DP-1", true, 7, 0, 0, 1920, 1080, {}}, {"DP-2", true, 7, 0, 0, 1920, 1080, {}}}, {}, true, false,
         kMirrorMode},
        {"a foreign vendor with a supported name", {{"DP-1", kLeft}},
         {{"card0-DP-1", relabelled("Digital_Philips_PHLC253_55A71DF211FB.bin", "PHL", "QX27B")}}, {}, {}},
        {"a name differing only in case", {{"DP-1", kLeft}}, {{"card0-DP-1", makerEdid("qx27b")}}, {}, {}},
        {"a display without EDID", {{"DP-1", kLeft}}, {{"card0-DP-1", {}}}, {}, {}},
        {"a disconnected connector's EDID is not used", {{"DP-1", kLeft}},
         {{"card0-DP-1", makerEdid("QX27B"), false}}, {}, {}},
        {"a refused EDID leaves the other monitor listed", {{"DP-1", kLeft}, {"DP-2", kRight}},
         {{"card0-DP-1", truncated(makerEdid("QX24A"), 129)}, {"card0-DP-2", makerEdid("QX27B", kOther)}}, {},
         {{"DP-2", "QX27B", 1}}, false, true, kNoException},
        {"a short EDID", {{"DP-1", kLeft}}, {{"card0-DP-1", truncated(makerEdid("QX27B"), 127)}}, {}, {}},
        {"the X server's EDID when sysfs has none", {{"DVI-0", kLeft}}, {},
         {{"DVI-0", true, 3, 0, 0, 1920, 1080, makerEdid("QX27B")}}, {{"DVI-0", "QX27B", 1}}, false, true,
         kNoException},
        {"the rename rule by product id", {{"DP-1", kLeft}},
         {{"card0-DP-1", withProductId(makerEdid("Unlisted"), 0x2401)}}, {}, {{"DP-1", "QX Renamed", 1}}, false,
         true, kNoException},
    };
}

class SupportedMonitorList : public ::testing::TestWithParam<ListCase> {};

// Builds the whole chain from files to facade for one case, and compares the list, the mirror flag
// and the two facade answers.
TEST_P(SupportedMonitorList, ListsSupportedMakerMonitorsAndAnswersTheFacade) {
    const ListCase& c = GetParam();
    DrmTree drm;
    for (const Connector& connector : c.connectors) drm.addConnector(connector.entry, connector.connected, connector.edid);
    FakeScreenList screens(c.screens);
    const auto outputs = c.xrandr;
    // The lambda holds its own copy of the outputs and stands in for a query to the X server, so
    // no running server is needed.
    LinuxDisplaySource source(screens, drm.root(), [outputs] { return std::optional(outputs); });

    // The constructor already builds the list, so the tree, the screens and the source must be
    // complete before this line.
    MonitorManagement monitors(source, inventedTables());

    const std::vector<DisplayInfo> list = monitors.monitorList();
    // The loop indexes both lists by the same counter, so a size mismatch has to end the test
    // here.
    ASSERT_EQ(list.size(), c.listed.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The id is the hash of the screen's name. For the HDMI case that is "HDMI-1", not the
        // "HDMI-A-1" found in sysfs.
        EXPECT_EQ(list[i].m_cDisplayId, displayIdForConnector(c.listed[i].screen));
        EXPECT_EQ(list[i].m_cModelNameFromEDID.toStdString(), c.listed[i].name);
        // No id has been read over the control link yet, so the current name still equals the EDID
        // name.
        EXPECT_EQ(list[i].m_cCurrentMonitorModelName.toStdString(), c.listed[i].name);
        EXPECT_EQ(list[i].m_iDDCCIInitializationType, c.listed[i].initializationType);
        EXPECT_TRUE(list[i].m_bIsOrbelSupportedMonitor);
    }
    EXPECT_EQ(monitors.isMirrorModeEnable(), c.mirrored);
    const FacadeCapabilities facade(&monitors);
    EXPECT_EQ(facade.canOrbelUIEnable(), c.canEnable);
    EXPECT_EQ(facade.getOrbelExceptionalType(true, kManagerInitialised), c.exceptionKind);
}

INSTANTIATE_TEST_SUITE_P(Cases, SupportedMonitorList, ::testing::ValuesIn(listCases()),
                         [](const auto& param) {
                             std::string name = param.param.label;
                             for (char& ch : name) {
                                 // GoogleTest accepts only letters, digits and underscores here,
                                 // so "a short EDID" becomes "a_short_EDID". Labels must still
                                 // differ after this. The cast is needed because isalnum is
                                 // undefined for negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// The identity fields of an entry come from the EDID bytes themselves.
TEST(SupportedMonitorEntry, CarriesTheEdidIdentity) {
    const std::vector<std::uint8_t> edid = makerEdid("QX27B");
    FakeDisplaySource source({true, {{displayIdForConnector("DP-1"), "DP-1", false, edid}}});
    MonitorManagement monitors(source, inventedTables());

    const auto current = monitors.getCurrentMonitorDetails();
    ASSERT_TRUE(current);
    // Byte 10 is the low byte: 0x53 and 0xC2 give 0xC253, or 49747.
    const unsigned productId = edid[10] | edid[11] << 8;
    // Here byte 12 is the highest, the reverse of the product id, so bytes 1, 2, 3, 4 would read
    // as 16909060. The cast keeps the shift by 24 out of the sign bit of an int.
    const unsigned long serial = static_cast<unsigned long>(edid[12]) << 24 | edid[13] << 16 | edid[14] << 8 | edid[15];
    EXPECT_EQ(current->m_cObjPidValue, QString::number(productId));
    // The Pid and Edid fields both carry the product id as decimal text.
    EXPECT_EQ(current->m_cObjEdidValue, QString::number(productId));
    EXPECT_EQ(current->m_cObjVidValue, QStringLiteral("18194"));  // "QXR" packed
    EXPECT_EQ(current->m_cObjSerialNumber, QString::number(serial));
    EXPECT_EQ(current->m_cObjDisplayNamePtr, QStringLiteral("QX27B"));
    EXPECT_EQ(monitors.getCurrentMonitorDisplayID(), displayIdForConnector("DP-1"));
}

// A serial whose top bit is set stays unsigned text: no "-1" form.
TEST(SupportedMonitorEntry, SerialNumberIsUnsignedDecimal) {
    std::vector<std::uint8_t> edid = makerEdid("QX27B");
    // Four 0xFF bytes give 2^32 - 1 whatever the byte order, so this case depends only on the sign
    // handling.
    std::fill(edid.begin() + 12, edid.begin() + 16, 0xFF);
    fixChecksum(edid);
    FakeDisplaySource source({true, {{1, "DP-1", false, edid}}});
    MonitorManagement monitors(source, inventedTables());
    EXPECT_EQ(monitors.getCurrentMonitorDetails()->m_cObjSerialNumber, QStringLiteral("4294967295"));
}

TEST(SupportedMonitorEntry, NothingConnectedGivesTheNoMonitorAnswers) {
    // A default source lists nothing. Names then fall back to the text "None", the id to
    // kNoDisplayId and the type to 0, while the details are an empty optional.
    FakeDisplaySource source;
    MonitorManagement monitors(source, inventedTables());
    EXPECT_FALSE(monitors.getCurrentMonitorDetails());
    EXPECT_EQ(monitors.getCurrentMonitorModelName(), QStringLiteral("None"));
    EXPECT_EQ(monitors.getCurrentEDIDMonitorModelName(), QStringLiteral("None"));
    EXPECT_EQ(monitors.getCurrentMonitorDisplayID(), kNoDisplayId);
    EXPECT_EQ(monitors.getCurrentMonitorDDCCIInitializationType(), 0);
    EXPECT_EQ(monitors.getConnectedOrbelMonitorCount(), 0U);
}

TEST(SupportedMonitorEntry, AFailedListingEmptiesTheListAndKeepsTheMirrorFlag) {
    // The third field of a display marks it as mirrored, and one such display is enough to set the
    // flag.
    FakeDisplaySource source({true, {{1, "DP-1", true, makerEdid("QX27B")}}});
    MonitorManagement monitors(source, inventedTables());
    ASSERT_TRUE(monitors.isMirrorModeEnable());

    // The same source now reports the display without mirroring. The rebuild must both list the
    // monitor and clear the flag left by the first listing.
    source.setListing({true, {{1, "DP-1", false, makerEdid("QX27B")}}});
    monitors.generateMonitorList();
    EXPECT_EQ(monitors.getConnectedOrbelMonitorCount(), 1U);
    EXPECT_FALSE(monitors.isMirrorModeEnable());

    // The first field says whether the listing succeeded. After a failure the monitor found before
    // must not stay in the list.
    source.setListing({false, {}});
    monitors.reInitMonitorMangament();
    EXPECT_EQ(monitors.getConnectedOrbelMonitorCount(), 0U);
}

// The exception kinds below "unsupported": the control link and the manager.
TEST(ExceptionKind, UnpluggedLinkOrUninitialisedManagerGiveFour) {
    FakeDisplaySource source({true, {{1, "DP-1", false, makerEdid("QX27B")}}});
    MonitorManagement monitors(source, inventedTables());
    const FacadeCapabilities facade(&monitors);
    EXPECT_EQ(facade.getOrbelExceptionalType(true, kManagerInitialised), kNoException);
    // The monitor is listed in all three calls, so the kind changes only because of the arguments:
    // the link state first, then the manager's state, where 0 means it is not initialised.
    EXPECT_EQ(facade.getOrbelExceptionalType(false, kManagerInitialised), kMonitorNotReachable);
    EXPECT_EQ(facade.getOrbelExceptionalType(true, 0), kMonitorNotReachable);
}

// Kept as specified: an "Unknown" model may enable the interface while the
// exception kind says "no supported monitor".
TEST(ExceptionKind, UnknownModelEnablesTheInterfaceButIsKindOne) {
    FakeDisplaySource source({true, {{1, "DP-1", false, makerEdid("QX27B")}}});
    MonitorManagement monitors(source, inventedTables());
    // 77 has no row in the id table, and "QX27B" is neither a direct name nor the product line, so
    // the name becomes "Unknown" although the monitor stays listed.
    monitors.setMonitorModelIDFromDDCCI(77);
    ASSERT_EQ(monitors.getCurrentMonitorModelName(), QStringLiteral("Unknown"));
    const FacadeCapabilities facade(&monitors);
    EXPECT_TRUE(facade.canOrbelUIEnable());
    EXPECT_EQ(facade.getOrbelExceptionalType(true, kManagerInitialised), kNoSupportedMonitor);
}

}  // namespace
}  // namespace app::displays

namespace app::displays {
namespace {

// A source whose listing alternates between one and two supported monitors.
class AlternatingSource final : public IDisplaySource {
public:
    // The first call returns one monitor and the next returns two, so every rebuild changes the
    // list's length. The flag is a plain bool, so calls must not overlap between threads.
    DisplayListing listDisplays() override {
        DisplayListing listing;
        listing.displays.push_back({1, "DP-1", false, testing::makerEdid("QX27B")});
        if (m_second) listing.displays.push_back({2, "DP-2", false, testing::makerEdid("QX24A")});
        m_second = !m_second;
        return listing;
    }

private:
    bool m_second = false;
};

// Readers on another thread see the old list or the new one, never an empty one in between.
TEST(SupportedMonitorEntry, ReadersDuringRebuildsSeeAWholeList) {
    // The source is declared before the management object that uses it, so it is destroyed after
    // it.
    AlternatingSource source;
    MonitorManagement monitors(source, testing::inventedTables());
    std::atomic<bool> done = false;
    std::thread reader([&] {
        while (!done) {
            // A rebuild may fall between these two reads, so they are checked separately: the
            // count must be 1 or 2, and a current monitor must exist. Neither check assumes that
            // both saw the same list.
            const std::size_t count = monitors.monitorList().size();
            EXPECT_TRUE(count == 1 || count == 2) << count;
            EXPECT_TRUE(monitors.getCurrentMonitorDetails().has_value());
        }
    });
    for (int i = 0; i < 200; ++i) monitors.reInitMonitorMangament();
    // The flag must be set before the join, since the reader loops until it sees it and the join
    // would otherwise never return.
    done = true;
    reader.join();
}

}  // namespace
}  // namespace app::displays
