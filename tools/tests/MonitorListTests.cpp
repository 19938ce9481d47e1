/*
 * Checks the text made from a monitor's EDID and the list with one line per monitor. Real EDID
 * files supply the input: the first test compares each with the maker and product in its own file
 * name, the others alter or copy one Philips block. The listing is built by hand, so no monitor is
 * needed.
 */
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MonitorList.h"

namespace {

namespace fs = std::filesystem;
using platform::panelink::DdcResult;
using platform::panelink::ListedMonitor;
using platform::panelink::MonitorListing;
using Edid = std::array<std::uint8_t, platform::panelink::kEdidBaseBlockSize>;

// Real EDIDs, named <kind>_<maker>_<code><product in hex>_<hash>.bin by the collection they come from.
const fs::path kFixtures = fs::path(__FILE__).parent_path().parent_path().parent_path() / "app/tests/edid/fixtures";

// Keeps only the base block: a longer file loses its extension blocks, and a short or missing one
// leaves the remaining bytes zero instead of failing here.
Edid baseBlock(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    Edid edid{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), edid.size()), edid.begin());
    return edid;
}

TEST(MonitorList, TheModelNamesTheMakersCodeAndProductTheEdidCollectionFiledItUnder) {
    int checked = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kFixtures)) {
        if (entry.path().extension() != ".bin") continue;
        const std::string name = entry.path().stem().string();
        // The third field: three letters of the maker's code, then four hexadecimal digits of the product.
        const std::size_t first = name.find('_', name.find('_') + 1) + 1;
        // In Digital_Philips_PHLC253_55A71DF211FB the second underscore is at 15, so first is 16
        // and the id is the seven characters PHLC253.
        const std::string id = name.substr(first, name.find('_', first) - first);
        ASSERT_EQ(id.size(), 7u) << name;
        // The file name has the product in hexadecimal, the model text in decimal: PHLC253 becomes
        // "PHL, product 49747".
        const std::string expected = id.substr(0, 3) + ", product " + std::to_string(std::stoul(id.substr(3), nullptr, 16));
        const std::string model = driver::modelFromEdid(baseBlock(entry.path()));
        EXPECT_NE(model.find(expected), std::string::npos) << name << ": " << model;
        ++checked;
    }
    // Without a minimum, a fixture directory with no .bin files would let the test pass with
    // nothing checked.
    EXPECT_GE(checked, 50);
}

TEST(MonitorList, AMonitorsNameCannotSteerTheTerminalAndANonEdidIsSaidToBeOne) {
    Edid edid = baseBlock(kFixtures / "Digital_Philips_PHLC253_55A71DF211FB.bin");
    const std::string original = driver::modelFromEdid(edid);
    // Put an escape character into the monitor name descriptor (tag 0xFC), then mend the checksum.
    for (std::size_t block = 54; block < 126; block += 18) {
        // The four 18-byte descriptors start at 54, 72, 90 and 108. Two leading zero bytes tell a
        // display descriptor from a detailed timing, and its text starts at byte 5, so this
        // replaces the name's first character.
        if (edid[block] == 0 && edid[block + 1] == 0 && edid[block + 3] == 0xFC) edid[block + 5] = 0x1B;
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < 127; ++i) sum += edid[i];
    // All 128 bytes must add up to a multiple of 256. A sum of 1000 leaves 232 and needs 24; the
    // outer remainder turns 256 into 0 when nothing is left over.
    edid[127] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
    const std::string steered = driver::modelFromEdid(edid);
    EXPECT_EQ(steered.find('\x1b'), std::string::npos);
    // Equal length means the character was replaced one for one, not dropped or written out as an
    // escape sequence.
    EXPECT_EQ(steered.size(), original.size());
    EXPECT_EQ(steered[0], '?');

    EXPECT_EQ(driver::modelFromEdid(Edid{}), "(no readable EDID)");
}

TEST(MonitorList, OneAlignedLinePerMonitorWithItsScalerTypeAnswer) {
    MonitorListing listing;
    ListedMonitor maker;
    maker.busNumber = 12;
    maker.edid = baseBlock(kFixtures / "Digital_Philips_PHLC253_55A71DF211FB.bin");
    maker.answersDdc = true;
    maker.scalerRead = DdcResult::Ok;
    maker.scalerType = 9;
    ListedMonitor other = maker;
    other.busNumber = 3;
    other.scalerType.reset();
    other.scalerRead = DdcResult::Unsupported;
    ListedMonitor silent = maker;
    silent.busNumber = 4;
    // The copied type 9 and Ok result stay in place, so the line must follow answersDdc rather
    // than those leftovers.
    silent.answersDdc = false;
    silent.edid = Edid{};
    listing.monitors = {other, silent, maker};

    const std::string text = driver::formatMonitorList(listing);
    std::vector<std::string> lines;
    // Only text closed by a newline becomes a line, so a last line without one would fail the
    // count below.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 3u);
    // The trailing space keeps /dev/i2c-30 from matching.
    EXPECT_EQ(lines[0].rfind("/dev/i2c-3 ", 0), 0u);
    EXPECT_NE(lines[0].find("scaler-type register: not supported by the monitor"), std::string::npos);
    EXPECT_NE(lines[1].find("(no readable EDID)"), std::string::npos);
    EXPECT_NE(lines[1].find("no DDC/CI"), std::string::npos);
    EXPECT_NE(lines[2].find("scaler type 9"), std::string::npos);
    // The columns line up: the answer starts at the same place on every line.
    EXPECT_EQ(lines[0].find("scaler"), lines[2].find("scaler"));
    // Bus numbers of one and two digits and model texts of different length make this hold only
    // with padding.
    EXPECT_EQ(lines[1].find("no DDC/CI"), lines[2].find("scaler"));
}

}  // namespace
