/*
 * Exercises the register store on its own, without a monitor around it: which opcode and value
 * pairs a write accepts, what a read then returns, and how the lab description shapes both. The
 * tests start from the default lab description and change only the fields they are about. A read
 * gives an optional with a current value and a maximum, empty for an opcode that is no register.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "../LabTestSupport.h"
#include "lab/monitor/RegisterFile.h"

namespace lab {
namespace {

struct WriteCase {
    std::uint8_t opcode;
    std::uint16_t value;
    bool isAccepted;
};

TEST(RegisterFile, AcceptsWritesInsideEachRegistersRangeAndRefusesTheRest) {
    // Ranges are probed at their edges (100 passes, 101 does not) and sparse sets in their gaps:
    // 0xE4 takes 11 and 15 but refuses 12, 14 and 16. For 0xE3 the high byte matters too: 0x125
    // passes where 0x25 is refused.
    const WriteCase cases[] = {
        {0x10, 0, true},     {0x10, 100, true},   {0x10, 101, false},  // brightness 0..100
        {0x16, 60, true},    {0x18, 100, true},   {0x1A, 101, false},  // gains 0..100
        {0x12, 50, true},    {0x12, 101, false},                       // contrast
        {0x14, 5, true},     {0x87, 10, true},    {0xFE, 3, true},     // monitor defaults
        {0x15, 27, true},                                              // picture mode
        {0xE1, 1000, true},                                            // peak brightness
        {0xE3, 0, true},     {0xE3, 0x125, true}, {0xE3, 0x164, true}, // progress bar
        {0xE3, 0x165, false}, {0xE3, 0x25, false},
        {0xE4, 2, true},     {0xE4, 11, true},    {0xE4, 15, true},    // calibration control
        {0xE4, 12, false},   {0xE4, 14, false},   {0xE4, 16, false},
        {0xE8, 0, true},     {0xE8, 12, true},    {0xE8, 13, false},   // colour-engine switches
        {0xEB, 9, true},     {0xEB, 10, false},                        // OSD and validation
        {0xE6, 0xFFFF, true}, {0xE7, 0x1234, true}, {0xEC, 0xC001, true},  // transfer words
        {0xFC, 4, true},     {0xFC, 5, true},     {0xFC, 3, false},    // user mode
        {0xC8, 5, false},    {0xEF, 0, false},    {0xA1, 0, false},    // read-only
        {0xE9, 0, false},    {0xE5, 0, false},
        {0x42, 0, false},                                              // not a register
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "opcode 0x" << std::hex << int{c.opcode} << " value " << std::dec
                                        << c.value);
        // Several rows share an opcode, so a fresh register file per row keeps an accepted value
        // from reaching the next row.
        RegisterFile registers(lab::testing::defaultLab());
        const auto before = registers.read(c.opcode);
        EXPECT_EQ(registers.write(c.opcode, c.value), c.isAccepted);
        const auto after = registers.read(c.opcode);
        if (c.isAccepted) {
            ASSERT_TRUE(after.has_value());
            EXPECT_EQ(after->current, c.value);
        } else if (before) {
            EXPECT_EQ(after->current, before->current) << "a refused write must change nothing";
        }
    }
}

TEST(RegisterFile, ReportsIdentityAndLimitsFromTheDescription) {
    LabDescription description = lab::testing::defaultLab();
    description.scalerType = 9;
    description.monitorId = 10;
    description.hasExtendedMonitorId = true;
    description.extendedMonitorId = 0x7FF;
    description.panelInformation = 0x0404;
    RegisterFile registers(description);

    EXPECT_EQ(registers.read(0xC8)->current, 9);
    // Id in bits 8..13, extended flag in bit 15.
    EXPECT_EQ(registers.read(0xEF)->current, 0x8A00);
    EXPECT_EQ(registers.read(0xA1)->current, 0x7FF);
    EXPECT_EQ(registers.read(0xE9)->current, 0x0404);
    EXPECT_EQ(registers.read(0x10)->maximum, 100);
    EXPECT_EQ(registers.read(0x16)->current, 50);
    EXPECT_FALSE(registers.read(0x42).has_value());
}

TEST(RegisterFile, FlashBlockNumbersAreUserModeWritesOnlyOnScaler19) {
    LabDescription description = lab::testing::defaultLab();
    description.scalerType = 19;
    RegisterFile novatek(description);
    // The table above expects the same write to be refused on the default lab, so the scaler type
    // alone makes the difference here.
    EXPECT_TRUE(novatek.write(0xFC, 3));
    description.scalerType = 18;
    RegisterFile other(description);
    EXPECT_FALSE(other.write(0xFC, 3));
}

}  // namespace
}  // namespace lab
