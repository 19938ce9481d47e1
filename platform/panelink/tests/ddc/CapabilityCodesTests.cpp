/*
 * Runs capabilityCodes over sample capability strings and compares the register codes it finds. A
 * missing result stands for a string that gives no usable list, which differs from an empty list.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/panelink/CapabilityCodes.h"

namespace {

using platform::panelink::capabilityCodes;

TEST(CapabilityCodes, TheVcpGroupListsTheRegistersAndSkipsTheirValueLists) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> codes;
    };
    // The good strings cover codes without spaces, nested value lists to be skipped, and a vcpname
    // group that must not be taken for vcp. The bad ones have no vcp group, no closing bracket, a
    // single digit or letters that are not hexadecimal.
    const Case cases[] = {
        {"(prot(monitor)type(lcd)model(X1)cmds(01 02 03 0C E3 F3)vcp(02 04 10 12 14(05 08 0B) 16 60(01 0F 11) "
         "C8 EF)mswhql(1)mccs_ver(2.1))",
         std::vector<int>{0x02, 0x04, 0x10, 0x12, 0x14, 0x16, 0x60, 0xC8, 0xEF}},
        {"(vcp(1012C8)type(lcd))", std::vector<int>{0x10, 0x12, 0xC8}},
        {"(prot(monitor) vcp( 10 (01 (02)) e4 ) )", std::vector<int>{0x10, 0xE4}},
        {"(vcpname(10(Bright))vcp(16))", std::vector<int>{0x16}},
        {"(prot(monitor)cmds(01))", std::nullopt},
        {"(vcp(10 1", std::nullopt},
        {"(vcp(10 1 12))", std::nullopt},
        {"(vcp(10 zz))", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto codes = capabilityCodes(c.text);
        // Must stop the test on a mismatch, as the code below reads both optionals.
        ASSERT_EQ(codes.has_value(), c.codes.has_value());
        if (!codes) continue;
        std::vector<int> listed;
        for (int code = 0; code < 256; ++code) {
            if (codes->test(static_cast<std::size_t>(code))) listed.push_back(code);
        }
        EXPECT_EQ(listed, *c.codes);
    }
}

}  // namespace
