/*
 * Checks the EDID block built from a lab description, first by its fixed header and byte sum, then
 * by handing it to the external edid-decode tool. The second test writes the block to a temporary
 * file, runs the tool through a shell and searches its report, and it is skipped where the tool
 * cannot be run.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include "../LabTestSupport.h"
#include "lab/monitor/EdidBlock.h"

namespace lab {
namespace {

// Returns what the command prints. The status is -1 if no pipe could be opened, otherwise the
// value from pclose, which is 0 only when the command exited with 0.
std::string runCommand(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    // A line longer than 511 characters arrives in several pieces, which are simply joined again.
    std::array<char, 512> chunk{};
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) output += chunk.data();
    status = pclose(pipe);
    return output;
}

TEST(EdidBlock, HasTheHeaderAndAChecksumThatMakesTheBlockSumToZero) {
    const auto edid = buildEdid(lab::testing::defaultLab());
    const std::array<std::uint8_t, 8> header = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), edid.begin()));
    // The start value 0u makes the sum an unsigned int; a byte-sized one would wrap while adding.
    EXPECT_EQ(std::accumulate(edid.begin(), edid.end(), 0u) % 256u, 0u);
}

// edid-decode is an independent decoder: the block must pass its conformity
// check and carry the panel's chromaticities and serial number.
TEST(EdidBlock, PassesEdidDecodeWithThePanelsChromaticities) {
    int status = 0;
    // The shell itself reports a nonzero status when the program is not found, so this also
    // detects a missing tool.
    runCommand("edid-decode --version >/dev/null 2>&1", status);
    if (status != 0) GTEST_SKIP() << "edid-decode is not installed";

    const LabDescription description = lab::testing::defaultLab();
    const auto edid = buildEdid(description);
    const auto file = std::filesystem::temp_directory_path() / "lumivane-lab-edid-test.bin";
    {
        // The inner scope closes the stream, so the bytes are flushed to the file before the tool
        // reads it.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(edid.data()), static_cast<std::streamsize>(edid.size()));
    }
    const std::string report = runCommand("edid-decode --check " + file.string() + " 2>&1", status);
    std::filesystem::remove(file);
    EXPECT_EQ(status, 0) << report;
    // The default panel (red 0.680, 0.315; green 0.215, 0.705; blue 0.150, 0.055; white 0.306, 0.319)
    // in 10-bit coordinates, as edid-decode prints them (code / 1024, four places, truncated).
    EXPECT_NE(report.find("Red  : 0.6796, 0.3154"), std::string::npos) << report;
    // Green x 0.215 x 1024 is 220.16, stored as 220, and 220 / 1024 = 0.21484 prints as 0.2148.
    EXPECT_NE(report.find("Green: 0.2148, 0.7050"), std::string::npos) << report;
    EXPECT_NE(report.find("Blue : 0.1503, 0.0546"), std::string::npos) << report;
    EXPECT_NE(report.find("White: 0.3056, 0.3193"), std::string::npos) << report;
    EXPECT_NE(report.find(description.serialNumber), std::string::npos) << report;
    EXPECT_NE(report.find("QXR"), std::string::npos) << report;
}

}  // namespace
}  // namespace lab
