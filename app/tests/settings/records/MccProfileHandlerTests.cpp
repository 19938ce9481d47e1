/*
 * Checks what ProfileManagementHandler keeps on disk and how it builds file names. initWithType
 * makes the folders and two small info files, which the getters read and the update methods write;
 * the getters answer 0 until it has succeeded. The naming tests skip initialisation and use
 * handlers with a fixed clock, so that the names can be compared exactly.
 */
#include <clocale>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "records/ProfileManagementHandler.h"

namespace app::records {
namespace {

namespace fs = std::filesystem;

class MccProfileHandler : public testing::TemporaryDataHomeTest {
protected:
    fs::path modeFile() const { return lumivaneFolder() / "MCCLastCalibrationMode.info"; }
    fs::path calibratorFile() const { return lumivaneFolder() / "MCCLastCalibrator.info"; }

    testing::FakeMonitorSource monitors;
    // Declared after monitors because it takes its address: members are built in order and
    // destroyed in reverse, so the source outlives the handler.
    ProfileManagementHandler handler{&monitors};
};

TEST_F(MccProfileHandler, InitialisingCreatesTheFoldersAndInfoFiles) {
    handler.initWithType(1, "S123", "M1");
    EXPECT_TRUE(handler.isInitialized());
    EXPECT_EQ(handler.handlerType(), 1);
    for (const fs::path& folder : {lumivaneFolder(), lumivaneFolder() / "Profiles", profileFolder(), recordFolder()}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    EXPECT_EQ(handler.readInfoSavePath(), lumivaneFolder());
    EXPECT_EQ(handler.readDefaultProfileSavePath(), lumivaneFolder() / "Profiles");
    EXPECT_EQ(handler.readProfileSavePath(), profileFolder());
    // The two files start out differently, "0" and empty, but both read as 0 below.
    EXPECT_EQ(contentOf(modeFile()), "0");
    EXPECT_EQ(contentOf(calibratorFile()), "");
    for (const fs::path& file : {modeFile(), calibratorFile()}) {
        // The mask drops the file type and keeps the mode bits, which must be exactly 0644: the
        // owner writes, everyone reads.
        const fs::perms permissions = fs::status(file).permissions() & fs::perms::all;
        EXPECT_EQ(permissions, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read)
            << file;
    }
    EXPECT_EQ(handler.getLatestCalibrationMode(""), 0);
    EXPECT_EQ(handler.getLastSelectedCalibrator(), 0);
    EXPECT_EQ(handler.serialNumber(), "S123");
    EXPECT_EQ(handler.modelName(), "M1");
}

TEST_F(MccProfileHandler, InitialisingAgainLeavesInfoFilesAlone) {
    // Written before initWithType, which must create only what is missing. The newline after the 7
    // does no harm, since just the leading integer is read.
    write(modeFile(), "3");
    write(calibratorFile(), "7\n");
    fs::create_directories(profileFolder());
    handler.initWithType(1, "S123", "M1");
    EXPECT_EQ(contentOf(modeFile()), "3");
    EXPECT_EQ(handler.getLatestCalibrationMode("ignored"), 3);
    EXPECT_EQ(handler.getLastSelectedCalibrator(), 7);
}

TEST_F(MccProfileHandler, AProfileFolderThatCannotBeMadeLeavesItUninitialised) {
    // A plain file in the folder's place makes creation fail for any user, while removed
    // permissions would not stop root.
    write(lumivaneFolder() / "Profiles", "a file where the folder belongs");
    handler.initWithType(1, "S123", "M1");
    EXPECT_FALSE(handler.isInitialized());
    EXPECT_FALSE(handler.serialNumber());
    // No mode file appears after the failure, so the info files must be made only once the folders
    // exist.
    EXPECT_FALSE(fs::exists(modeFile()));
}

TEST_F(MccProfileHandler, InfoReadersAnswerOnlyWhenInitialised) {
    write(modeFile(), "1");
    EXPECT_EQ(handler.getLatestCalibrationMode(""), 0);
    handler.initWithType(1, "S123", "M1");
    EXPECT_EQ(handler.getLatestCalibrationMode(""), 1);
    // The file still holds "1" after this call; the getter answers 0 because the handler is no
    // longer initialised.
    handler.unInitializePM();
    EXPECT_EQ(handler.getLatestCalibrationMode(""), 0);
}

TEST_F(MccProfileHandler, InfoFilesReadTheirLeadingInteger) {
    handler.initWithType(1, "S123", "M1");
    struct Case {
        const char* content;
        std::int32_t expected;
    };
    // A number too large for 32 bits is limited to 2147483647, and text without a leading integer
    // reads as 0.
    const Case cases[] = {{"12", 12}, {" -4x", -4}, {"", 0}, {"abc", 0}, {"99999999999", 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        write(calibratorFile(), c.content);
        EXPECT_EQ(handler.getLastSelectedCalibrator(), c.expected);
    }
}

TEST_F(MccProfileHandler, UpdatesWriteTheNumberAlone) {
    // Unlike the getters, the updates work before initWithType, which then leaves the written
    // files as they are.
    EXPECT_TRUE(handler.updateLastSelectedProfile(12));
    EXPECT_TRUE(handler.updateLastSelectedCalibratorType(-3));
    EXPECT_EQ(contentOf(modeFile()), "12");
    EXPECT_EQ(contentOf(calibratorFile()), "-3");
    handler.initWithType(1, "S123", "M1");
    EXPECT_EQ(handler.getLatestCalibrationMode(""), 12);
    EXPECT_EQ(handler.getLastSelectedCalibrator(), -3);
}

// 14:07:09.53
LocalDateTime fixedMoment() {
    // The fields run from year to second and end with the fraction. All parts of the time differ,
    // so a swapped field would show in a name.
    return {2024, 3, 5, 14, 7, 9, 53};
}

TEST_F(MccProfileHandler, DefaultProfileNamesUseAFixedFormat) {
    struct Case {
        const char* model;
        std::optional<std::string> serial;
        std::vector<std::string> existing;
        std::string expected;
    };
    // A missing or empty serial becomes "0", and "/" becomes "_" so that the name stays within one
    // folder. A model of just "/" gives no name at all. If the plain name is taken, numbers are
    // tried from 1: with the plain name and _1 present, the result ends in _2.
    const Case cases[] = {
        {"M1", "S123", {}, "20240305_1407_M1_S123.icc"},
        {"M1", "", {}, "20240305_1407_M1_0.icc"},
        {"M1", std::nullopt, {}, "20240305_1407_M1_0.icc"},
        {"M1", "S123", {"20240305_1407_M1_S123.icc", "20240305_1407_M1_S123_1.icc"}, "20240305_1407_M1_S123_2.icc"},
        // The numbered names drop everything from the last "." on; a numbered
        // name another model took first is skipped, never written over.
        {"M1.5", "S123", {"20240305_1407_M1.5_S123.icc"}, "20240305_1407_M1_1.icc"},
        {"M1.6", "S123", {"20240305_1407_M1.6_S123.icc", "20240305_1407_M1_1.icc"}, "20240305_1407_M1_2.icc"},
        {"a/b..c", "S123", {}, "20240305_1407_a_b..c_S123.icc"},
        {"M.2", "S/1", {}, "20240305_1407_M.2_S_1.icc"},
        {"/", "S123", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Emptied for each case, because files left by an earlier one would change the number that
        // is chosen.
        fs::remove_all(profileFolder());
        fs::create_directories(profileFolder());
        for (const std::string& name : c.existing) write(profileFolder() / name, "icc");
        ProfileManagementHandler named(&monitors, fixedMoment);
        named.setModelName(c.model);
        named.setSerialNumber(c.serial);
        EXPECT_EQ(named.getDefaultProfileSaveName(), c.expected);
    }
}

TEST_F(MccProfileHandler, DefaultProfileNameIgnoresTheUserLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup generates de_DE.UTF-8";
    ProfileManagementHandler named(&monitors, fixedMoment);
    named.setModelName("M1");
    named.setSerialNumber("S123");
    const std::string name = named.getDefaultProfileSaveName();
    // Restored before the check, so the German locale does not stay on for later tests.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(name, "20240305_1407_M1_S123.icc");
}

// The last part is the fraction of the second (53), not the seconds (09).
TEST_F(MccProfileHandler, DefaultReportNameEndsWithTheFractionOfTheSecond) {
    struct Case {
        const char* edidModel;
        const char* expected;
    };
    // The date has no padding gaps: March is 03 and the fifth is 05. A "/" turns into "_", while
    // an empty model or ".." gives an empty name, which callers must expect.
    const Case cases[] = {{"M1", "M1_2024_03_05_14_07_53"}, {"a/b", "a_b_2024_03_05_14_07_53"}, {"", ""}, {"..", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edidModel);
        // The report name takes its model from the monitor source, not from setModelName as the
        // profile name does.
        monitors.edidModelName = c.edidModel;
        ProfileManagementHandler named(&monitors, fixedMoment);
        EXPECT_EQ(named.getDefaultPDFReportName(), c.expected);
    }
}

}  // namespace
}  // namespace app::records
