/*
 * Checks how a monitor's model name is chosen from its EDID name and the ids read over the control
 * link. A lab description sets up a virtual monitor, LabModelIds reads its registers through the
 * SDK, and feedMonitorModelIds passes the ids to MonitorManagement, which looks them up in the
 * invented tables. The remaining tests set ids directly, to check what a rebuild forgets and what
 * an id does when no monitor is listed.
 */
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DisplayTestKit.h"
#include "displays/ModelIdFeed.h"
#include "displays/MonitorManagement.h"
#include "lab/description/LabDescription.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lab/monitor/VirtualMonitorBackend.h"
#include "platform/panelink/Panelink.h"

namespace app::displays {
namespace {

using namespace testing;

// The monitor-id register's 6-bit code (bits 8..13) to the monitor id, as the
// application manager remaps it; an extended id and codes without a row give
// the whole value.
const std::map<int, int> kRemap = {{10, 10}, {12, 12}, {33, 33}, {40, 10}};

// The lab monitor's id registers, read over the monitor-control SDK.
class LabModelIds {
public:
    // Reads need an initialised SDK, so this runs before any GetProperty call. The list names the
    // two registers that the methods below read.
    explicit LabModelIds(const lab::LabDescription& description)
        : m_panelink(std::make_shared<lab::VirtualMonitorBackend>(std::make_shared<lab::VirtualMonitor>(description))) {
        const std::uint32_t opcodes[] = {0xEF, 0xA1};
        EXPECT_EQ(m_panelink.InitializeSDK(u"tests", 1, opcodes, 2, false, false), 0);
    }

    // Returns the whole register value when the extended flag is set or no row matches. Otherwise
    // bits 8 to 13 select the id, so code 40 becomes 10.
    int monitorId() {
        const std::uint16_t value = read(0xEF);
        if ((value & kExtendedModelIdFlag) != 0) return value;
        const auto row = kRemap.find((value >> 8) & 0x3F);
        return row == kRemap.end() ? value : row->second;
    }
    int extendedId() { return read(0xA1); }

private:
    std::uint16_t read(std::uint8_t opcode) {
        std::uint16_t current = 0;
        std::uint16_t maximum = 0;
        // A failed read is reported as a test failure but does not stop the test, and whatever
        // current holds is still returned.
        EXPECT_EQ(m_panelink.GetProperty(static_cast<T_E_OPCODE>(opcode), current, maximum), 0);
        return current;
    }
    CPanelink m_panelink;
};

struct NameCase {
    const char* label;
    std::string edidName;
    int monitorId = 0;
    bool extended = false;
    int extendedId = 0;
    std::string expected;
    // GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of
    // the struct.
    friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }
};

class ModelNameFromLabIds : public ::testing::TestWithParam<NameCase> {};

TEST_P(ModelNameFromLabIds, ResolvesTheModelName) {
    const NameCase& c = GetParam();
    // The description is dereferenced unchecked, so default.json must load. Each case changes only
    // the id fields of its own copy.
    lab::LabDescription description = *lab::loadLabDescription(lab::labDataFolder() / "default.json").description;
    description.monitorId = c.monitorId;
    description.hasExtendedMonitorId = c.extended;
    description.extendedMonitorId = c.extendedId;
    LabModelIds ids(description);

    FakeDisplaySource source({true, {{1, "DP-1", false, makerEdid(c.edidName)}}});
    MonitorManagement monitors(source, inventedTables());
    // The ids are passed as callables, so the registers are read when the feed asks for them.
    feedMonitorModelIds(monitors, [&] { return ids.monitorId(); }, [&] { return ids.extendedId(); });

    EXPECT_EQ(monitors.getCurrentMonitorModelName().toStdString(), c.expected);
    EXPECT_EQ(monitors.getMonitorModelBasedOnModelFromDDCCI().toStdString(), c.expected);
    // The name from the EDID must stay as it was, whatever the ids resolve to.
    EXPECT_EQ(monitors.getCurrentEDIDMonitorModelName().toStdString(), c.edidName);
    EXPECT_EQ(monitors.IsExtendedMonitorID(), c.extended);
}

// In RemappedId, code 40 becomes 10 and finds "QX27B". Code 33 stays 33, which has no row, so the
// result is "Unknown" unless the EDID carries the product line name, which is then kept. With the
// extended flag set, 89 finds "QX32X", but 90 gives "Unknown" even though the plain id 12 has a
// row.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelNameFromLabIds,
    ::testing::Values(NameCase{"DirectNameWinsOverAnExtendedId", "QX24A", 12, true, 89, "QX24A"},
                      NameCase{"ModelIdRow", "QX27B", 12, false, 0, "QX32C"},
                      NameCase{"RemappedId", "QX Line", 40, false, 0, "QX27B"},
                      NameCase{"ExtendedBitUsesTheExtendedTable", "QX27B", 12, true, 89, "QX32X"},
                      NameCase{"ExtendedIdWithoutRowIgnoresTheModelId", "QX27B", 12, true, 90, "Unknown"},
                      NameCase{"UnknownId", "QX27B", 33, false, 0, "Unknown"},
                      NameCase{"ProductLineWithARow", "QX Line", 12, false, 0, "QX32C"},
                      NameCase{"ProductLineFallback", "QX Line", 33, false, 0, "QX Line"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(ModelName, ARebuildClearsTheIds) {
    FakeDisplaySource source({true, {{1, "DP-1", false, makerEdid("QX27B")}}});
    MonitorManagement monitors(source, inventedTables());
    monitors.setMonitorModelIDForExtenedByte(89);
    ASSERT_EQ(monitors.getCurrentMonitorModelName(), QStringLiteral("QX32X"));

    // A rebuild may find a different monitor, so ids from the old one must not name it. The
    // current name returns to the EDID's, while the lookup by id has nothing left to resolve.
    monitors.reInitMonitorMangament();
    EXPECT_FALSE(monitors.IsExtendedMonitorID());
    EXPECT_EQ(monitors.getCurrentMonitorModelName(), QStringLiteral("QX27B"));
    EXPECT_EQ(monitors.getMonitorModelBasedOnModelFromDDCCI(), QStringLiteral("Unknown"));
}

TEST(ModelName, AnIdWithoutMonitorsOnlyStoresIt) {
    // A default source lists no monitors, so there is no entry whose name the id could change.
    FakeDisplaySource source;
    MonitorManagement monitors(source, inventedTables());
    monitors.setMonitorModelIDFromDDCCI(12);
    EXPECT_EQ(monitors.getCurrentMonitorModelName(), QStringLiteral("None"));
    // No EDID name: the id alone resolves.
    EXPECT_EQ(monitors.getMonitorModelBasedOnModelFromDDCCI(), QStringLiteral("QX32C"));
}

}  // namespace
}  // namespace app::displays
