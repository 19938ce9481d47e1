/*
 * Checks how the manager turns register 0xEF into a monitor id, and how the remap table behind
 * that is loaded. The fixture tests override the register or make its reads fail, then compare the
 * id and the logged reads and waits. The plain tests need no monitor: they check the shipped table
 * and feed faulty sections to the loader.
 */
#include "ManagerTestBench.h"
#include "manager/MonitorIdRemap.h"

namespace managertest {
namespace {

using lumivane::manager::MonitorIdRemap;
using lumivane::productdata::ProductData;

using MonitorId = ManagerBench;

TEST_F(MonitorId, RawValuesRemappedCodesAndTheExtendedBit) {
    ASSERT_EQ(connect(), 0);
    // A value with an empty high byte is the id itself. Otherwise the code in the high byte is
    // looked up: (46 << 8) | 0x00FF is 12031, its low byte is ignored, and code 46 gives 36. In
    // 0xB200 the top bit lies above the six code bits, the code is 50, and without a row the whole
    // 45568 comes back.
    const struct {
        const char* name;
        std::uint16_t raw;
        int expected;
    } cases[] = {
        {"direct 2", 2, 2},
        {"direct 5", 5, 5},
        {"code 10 maps to itself", 10 << 8, 10},
        {"code 40 is remapped", 40 << 8, 10},
        {"code 46 is remapped", (46 << 8) | 0x00FF, 36},
        {"a code without a row gives the whole value", (50 << 8) | 0x8000, (50 << 8) | 0x8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the same register again replaces the previous case's value.
        backend->overrideRegister(0xEF, c.raw);
        log.clear();
        EXPECT_EQ(manager->GetMonitorID(), c.expected);
        EXPECT_EQ(log.count("GetProperty 0xEF"), 1) << "the first non-zero read is taken";
    }
}

TEST_F(MonitorId, TheExtendedIdIsReadFromA1) {
    ASSERT_EQ(connect(), 0);
    backend->overrideRegister(0xEF, (50 << 8) | 0x8000);
    backend->overrideRegister(0xA1, 0x123);
    const int id = manager->GetMonitorID();
    // Makes sure the id carries the 0x8000 bit, the case in which the extended id matters.
    ASSERT_NE(id & 0x8000, 0);
    log.clear();
    EXPECT_EQ(manager->GetMonitorIDExtended(), 0x123);
    // The extended id takes a single read of 0xA1 and doesn't read 0xEF again.
    EXPECT_EQ(log.entries(), std::vector<std::string>{"GetProperty 0xA1"});
}

TEST_F(MonitorId, FiveFailedReadsOneSecondApartGiveZero) {
    ASSERT_EQ(connect(), 0);
    // The failures are set in the lab, not in the recorder, so each failed read is still logged.
    lab->monitor().faults().failReads(0xEF);
    lab->monitor().faults().failReads(0xA1);
    log.clear();
    EXPECT_EQ(manager->GetMonitorID(), 0);
    const std::vector<std::string> read{"GetProperty 0xEF"};
    std::vector<std::string> expected = read;
    // Four retries after the first read make nine entries: five reads with a wait between each two
    // and none after the last.
    for (int retry = 1; retry < 5; ++retry) expected.insert(expected.end(), {"wait 1 s", "GetProperty 0xEF"});
    EXPECT_EQ(log.entries(), expected);
    EXPECT_EQ(manager->GetMonitorIDExtended(), 0);
}

TEST_F(MonitorId, ZeroReadsAreRetriedUntilANonZeroOne) {
    ASSERT_EQ(connect(), 0);
    // The override makes the read succeed with the value 0. The manager treats that like a failed
    // read: five tries, four waits, result 0.
    backend->overrideRegister(0xEF, 0);
    log.clear();
    EXPECT_EQ(manager->GetMonitorID(), 0);
    EXPECT_EQ(log.count("GetProperty 0xEF"), 5);
    EXPECT_EQ(log.count("wait 1 s"), 4);
}

TEST(MonitorIdRemapSection, ShippedTableHasTheLabsModels) {
    const MonitorIdRemap remap = shippedRemap();
    // Has to be changed together with the shipped table when rows are added or removed.
    EXPECT_EQ(remap.size(), 23u);
    // Each of these ids must map to itself when used as a code, or a lab monitor of that model
    // would be reported as another one.
    for (const int labId : {5, 7, 8, 10, 12, 14, 21, 33, 36, 37}) {
        EXPECT_EQ(remap.monitorIdFor(static_cast<std::uint8_t>(labId)), labId) << "lab monitor id " << labId;
    }
}

// The limits are tried at the first value outside them: 64 for a six-bit code, 65536 for a 16-bit
// id. Rows are counted from 0, so the second of two equal codes is reported as "row 1".
TEST(MonitorIdRemapSection, BadSectionsAreClearErrors) {
    const struct {
        const char* name;
        const char* text;
        const char* errorPart;
    } cases[] = {
        {"missing", R"({"format": 1})", "missing"},
        {"rows not an array", R"({"format": 1, "monitorIdRemap": {"rows": 3}})", "\"rows\" is not an array"},
        {"code past six bits", R"({"format": 1, "monitorIdRemap": {"rows": [{"code": 64, "monitorId": 1}]}})",
         "row 0"},
        {"fractional id", R"({"format": 1, "monitorIdRemap": {"rows": [{"code": 1, "monitorId": 1.5}]}})", "row 0"},
        {"negative id", R"({"format": 1, "monitorIdRemap": {"rows": [{"code": 1, "monitorId": -1}]}})", "row 0"},
        {"id past 16 bits", R"({"format": 1, "monitorIdRemap": {"rows": [{"code": 1, "monitorId": 65536}]}})",
         "row 0"},
        {"row not an object", R"({"format": 1, "monitorIdRemap": {"rows": [7]}})", "row 0"},
        {"repeated code",
         R"({"format": 1, "monitorIdRemap": {"rows": [{"code": 1, "monitorId": 1}, {"code": 1, "monitorId": 2}]}})",
         "row 1 repeats code 1"},
        {"model not text", R"({"format": 1, "monitorIdRemap": {"rows": [{"code": 1, "monitorId": 1, "model": 3}]}})",
         "\"model\" is not text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = ProductData::parse(QByteArray(c.text), QStringLiteral("test.json"));
        // The text itself must parse, so that the error checked below comes from the remap
        // section. An ASSERT failing here also ends the remaining cases.
        ASSERT_TRUE(data) << data.error.toStdString();
        const auto remap = MonitorIdRemap::fromProductData(*data.data);
        EXPECT_FALSE(remap.remap.has_value());
        EXPECT_TRUE(remap.error.contains(QLatin1String(c.errorPart))) << remap.error.toStdString();
        // The message must name the section as well as the fault, so that a reader can find the
        // place in the product data.
        EXPECT_TRUE(remap.error.contains(QLatin1String("monitorIdRemap"))) << remap.error.toStdString();
    }
}

}  // namespace
}  // namespace managertest
