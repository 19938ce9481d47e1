/*
 * Compares the shipped udev rules with the instrument table, so that a serial or HID instrument
 * cannot be added to the table without a rule that opens its device node. The rules file is parsed
 * into a set of subsystem, vendor and product, and each matching table row is then looked up in
 * it.
 */
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "manager/InstrumentTable.h"

namespace {

using Rule = std::tuple<std::string, int, int>;  // subsystem, vendor id, product id

// Every rule line of the shipped rules file; a line that is neither a comment
// nor a rule of the expected form fails the test.
std::set<Rule> shippedRules() {
    // The path comes from a macro that the build has to define.
    std::ifstream file(LUMIVANE_UDEV_RULES);
    EXPECT_TRUE(file.good()) << LUMIVANE_UDEV_RULES;
    const std::regex rule(R"re(SUBSYSTEM=="(tty|hidraw)", )re"
                          R"re(ATTRS\{idVendor\}=="([0-9a-f]{4})", ATTRS\{idProduct\}=="([0-9a-f]{4})", )re"
                          R"re(TAG\+="uaccess")re");
    std::set<Rule> rules;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::smatch match;
        if (!std::regex_match(line, match, rule)) {
            ADD_FAILURE() << "not a rule of the expected form: " << line;
            continue;
        }
        // The ids are hexadecimal in the rules and integers in the table; "0010" becomes 16.
        rules.emplace(match[1], std::stoi(match[2], nullptr, 16), std::stoi(match[3], nullptr, 16));
    }
    return rules;
}

}  // namespace

TEST(UdevRules, EveryInstrumentWithItsOwnSerialOrHidProtocolIsOpenToTheSeatUser) {
    const std::set<Rule> rules = shippedRules();
    const metrova::manager::InstrumentTable table = metrova::manager::makeStandardInstrumentTable();
    int checked = 0;
    for (int type = 1; type <= 22; ++type) {
        const metrova::manager::InstrumentRow* row = table.find(type);
        // Not every number in the range has a row.
        if (row == nullptr) continue;
        const bool isHid = row->transport == metrova::manager::Transport::Hid;
        if (!isHid && row->transport != metrova::manager::Transport::Serial) continue;
        SCOPED_TRACE(type);
        ++checked;
        EXPECT_TRUE(rules.contains(Rule{isHid ? "hidraw" : "tty", row->usbVendorId, row->usbProductId}))
            << std::hex << row->usbVendorId << ":" << row->usbProductId;
    }
    // Keeps the test from passing on an empty loop, and has to be raised when another serial or
    // HID instrument is added.
    EXPECT_EQ(checked, 5) << "CA-410, CR-100, CR-250, the built-in sensor and the maker's calibrator";
}
