/*
 * Runs the EDID parser over a folder of real monitor EDIDs and checks three things: that its
 * identity fields agree with the edid-decode tool, that shortened copies are refused or still give
 * the base block's identity, and that damaged copies are parsed with a warning. The fixture lists
 * the files before each test and turns off the log echo, which it turns on again afterwards. Each
 * test then reads a file into bytes and hands them, whole or altered, to the parser. Only the
 * comparison with the tool needs it installed; the other two tests depend on the files alone.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edid/EDID.h"
#include "platform/Logger.h"

namespace {

namespace fs = std::filesystem;
using app::edid::EDID;
using app::edid::EdidParseResult;
using app::edid::EdidParseStatus;

// Real EDIDs kept beside this file, with their licence note.
const fs::path kFixtureFolder = fs::path(__FILE__).parent_path() / "fixtures";
const std::string kEdidDecode{LUMIVANE_EDID_DECODE};

// A missing folder gives an empty list, which the count check in SetUp then reports. Directory
// order is unspecified, so the list is sorted; this also makes the seeded random test pair the
// same damage with the same file on each run.
std::vector<fs::path> fixtureFiles() {
    std::vector<fs::path> files;
    if (!fs::is_directory(kFixtureFolder)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(kFixtureFolder)) {
        if (entry.path().extension() == ".bin") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> readBytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// What edid-decode reports for the base block.
struct DecodedIdentity {
    std::string manufacturer;
    std::string model;
    std::string version;
    // Empty when the tool prints no such line: the test then expects the fallback name, or a
    // serial number of 0.
    std::optional<std::string> productName;
    std::optional<std::string> serialNumber;
};

// The label must occur in the line, which callers test first. "    Model: 4660" with the label
// "Model: " gives "4660"; the line end that fgets keeps is dropped.
std::string valueAfter(const std::string& line, const std::string& label) {
    std::string value = line.substr(line.find(label) + label.size());
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// Runs the tool through the shell and picks the identity out of its text output. Only a failed
// popen gives nullopt; a tool that prints nothing usable leaves the strings empty, so the caller
// also checks the manufacturer.
std::optional<DecodedIdentity> runEdidDecode(const fs::path& file) {
    const std::string command = "'" + kEdidDecode + "' '" + file.string() + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    DecodedIdentity identity;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        const std::string line(buffer);
        if (line.rfind("Block 1,", 0) == 0) break;  // only the base block
        if (line.find("EDID Structure Version & Revision: ") != std::string::npos) {
            identity.version = valueAfter(line, "Revision: ");
        } else if (line.find("    Manufacturer: ") == 0) {
            identity.manufacturer = valueAfter(line, "Manufacturer: ");
        } else if (line.find("    Model: ") == 0) {
            identity.model = valueAfter(line, "Model: ");
        } else if (line.find("    Serial Number: ") == 0) {
            // Matching from the start of the line, indent included, keeps out longer labels that
            // merely end in the same words.
            identity.serialNumber = valueAfter(line, "Serial Number: ");
        } else if (line.find("Display Product Name: '") != std::string::npos && !identity.productName) {
            std::string quoted = valueAfter(line, "Display Product Name: '");
            // Cutting at the last quote keeps an apostrophe inside the name. The first name found
            // is kept, as the parser does with several name descriptors.
            identity.productName = quoted.substr(0, quoted.rfind('\''));
        }
    }
    pclose(pipe);
    return identity;
}

// Reverses the four bytes: 0x01020304 becomes 0x04030201.
std::uint32_t byteSwapped(std::uint32_t value) {
    return ((value & 0xFFU) << 24) | ((value & 0xFF00U) << 8) | ((value >> 8) & 0xFF00U) | (value >> 24);
}

class EdidFixtures : public testing::Test {
protected:
    void SetUp() override {
        files = fixtureFiles();
        // A fatal failure here skips the test body. Without the count, the loops below would pass
        // over an empty folder without checking anything.
        ASSERT_EQ(files.size(), 70U) << "EDID fixtures in " << kFixtureFolder;
        platform::log::setEchoToStandardError(false);
    }
    void TearDown() override { platform::log::setEchoToStandardError(true); }

    std::vector<fs::path> files;
};

// The names agree also where a monitor ends its name with a NUL and spaces
// ("C32C3Q\0      " in Digital_CHL_CHLFFFF_78C6D6A2ED95.bin), which a parser
// stopping at the line feed alone takes whole.
TEST_F(EdidFixtures, IdentityAgreesWithEdidDecode) {
    if (kEdidDecode.empty()) GTEST_SKIP() << "edid-decode is not installed";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::optional<DecodedIdentity> decoded = runEdidDecode(file);
        ASSERT_TRUE(decoded);
        ASSERT_FALSE(decoded->manufacturer.empty());

        const EdidParseResult result = EDID::parsedDictionaryForEDID(readBytes(file));
        ASSERT_EQ(result.status, EdidParseStatus::Parsed);
        const app::edid::EdidDictionary& ours = *result.dictionary;
        EXPECT_EQ(ours.vendorName, decoded->manufacturer);
        EXPECT_EQ(ours.productID, decoded->model);
        EXPECT_EQ(std::to_string(ours.edidVersion) + "." + std::to_string(ours.edidRevision), decoded->version);
        if (decoded->productName) {
            EXPECT_EQ(ours.modelName, *decoded->productName);
        } else {
            // Without a product name the parser builds one from the vendor and the two product
            // bytes, low byte first. Model 4660 is 0x1234, so the suffix is ":34:12".
            char suffix[16];
            const unsigned product = static_cast<unsigned>(std::stoul(decoded->model));
            std::snprintf(suffix, sizeof suffix, ":%02x:%02x", product & 0xFFU, (product >> 8) & 0xFFU);
            EXPECT_EQ(ours.modelName, decoded->manufacturer + suffix);
        }
        // The serial is kept in reverse byte order; edid-decode shows the standard one.
        const std::uint32_t standardSerial =
            decoded->serialNumber ? static_cast<std::uint32_t>(std::stoul(*decoded->serialNumber)) : 0U;
        // A standard serial of 1 is expected here as 16777216, which is 0x01000000.
        EXPECT_EQ(ours.serialNumber, std::to_string(byteSwapped(standardSerial)));
    }
}

// A copy shorter than a block is refused; any longer one, its extension
// blocks cut short or not, gives the identity of its base block.
TEST_F(EdidFixtures, TruncatedCopiesGiveTheBaseBlocksIdentityNeverOverread) {
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<std::uint8_t> bytes = readBytes(file);
        const EdidParseResult whole = EDID::parsedDictionaryForEDID(bytes);
        ASSERT_TRUE(whole.dictionary);
        // Tries each length below one block, then steps of 61 bytes, so that cuts fall inside
        // extension blocks as well. A 256-byte file is cut at 128, 189 and 250; its full length is
        // already covered by the uncut parse.
        for (std::size_t size = 0; size < bytes.size(); size += (size < 128 ? 1 : 61)) {
            // An exact-size copy, so that a read past its end is caught under AddressSanitizer.
            const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
            const EdidParseResult result = EDID::parsedDictionaryForEDID(cut);
            if (size < 128) {
                ASSERT_EQ(result.status, EdidParseStatus::TooShort) << size;
                ASSERT_FALSE(result.dictionary.has_value());
                continue;
            }
            ASSERT_EQ(result.status, EdidParseStatus::Parsed) << size;
            ASSERT_TRUE(result.dictionary.has_value());
            EXPECT_EQ(result.dictionary->modelName, whole.dictionary->modelName) << size;
            EXPECT_EQ(result.dictionary->serialNumber, whole.dictionary->serialNumber) << size;
        }
    }
}

TEST_F(EdidFixtures, CorruptedCopiesAreWarnedAboutAndStillParsed) {
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::vector<std::uint8_t> bytes = readBytes(file);
        bytes.resize(128);  // the base block alone
        for (int round = 0; round < 20; ++round) {
            std::vector<std::uint8_t> corrupted = bytes;
            // Offsets run from 0 to 125, leaving the extension count at 126 and the checksum at
            // 127 as they were.
            const std::size_t offset = random() % 126;
            // The XOR value is 1 to 255, never 0, so the byte really changes. One changed byte
            // shifts the sum modulo 256, so a block that was valid before must now fail its
            // checksum.
            corrupted[offset] = static_cast<std::uint8_t>(corrupted[offset] ^ (1U + random() % 255U));
            std::vector<std::string> lines;
            platform::log::setObserver([&](std::string_view line) { lines.emplace_back(line); });
            const EdidParseResult result = EDID::parsedDictionaryForEDID(corrupted);
            // The observer refers to the local list, so it is removed before the list goes out of
            // scope and before an assertion can leave the test.
            platform::log::setObserver({});
            ASSERT_EQ(result.status, EdidParseStatus::Parsed);
            ASSERT_EQ(result.dictionary->vendorName.size(), 3U);
            const bool warned = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
                return line.find("EDID> checksum failed.") != std::string::npos;
            });
            EXPECT_TRUE(warned) << "byte " << offset;
        }
    }
}

}  // namespace
