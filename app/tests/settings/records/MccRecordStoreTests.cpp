/*
 * Drives a ProfileManagementHandler against real files in a temporary data home and checks what it
 * writes, replaces, sets aside and reads back. The fixture wires the handler to a fake monitor
 * whose names decide the record path, so a test switches monitor by assigning the fake's fields
 * between calls. Results are read through the handler's getters or by parsing the file text with
 * MCCJSONHelper, which also shows the order on disk. Where a test needs an earlier state, it
 * writes the file by hand before saving.
 */
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "records/MCCJSONHelper.h"
#include "records/ProfileManagementHandler.h"
#include "platform/Logger.h"

namespace app::records {
namespace {

namespace fs = std::filesystem;

// The members are constructed before SetUp points XDG_DATA_HOME at the temporary folder. The tests
// therefore rely on the handler working out its folder when it is called, not when it is built.
class MccRecordStore : public testing::TemporaryDataHomeTest {
protected:
    // Follows from the fake's default names M1 and S123; a test that changes them has to build its
    // own expected path.
    std::filesystem::path recordFile() const { return recordFolder() / "M1_S123.mcc"; }

    // Varies just the two values the tests tell apart: the picture mode is the key by which a save
    // replaces a record, and the brightness marks which save a record came from.
    static profileData recordOf(std::int32_t pictureMode, std::int32_t brightness) {
        profileData record = testing::exampleRecord();
        record.pictureMode = pictureMode;
        record.stCalibrationResult.iTargetBrightness = brightness;
        return record;
    }

    // The picture modes of the records in the file, in file order.
    std::vector<std::int32_t> pictureModesInFile() const {
        // EXPECT is used because an ASSERT needs a function that returns void; a failed parse is
        // reported and the caller still gets a list to compare.
        ProfileDataList records;
        EXPECT_EQ(MCCJSONHelper::parseJSON(contentOf(recordFile()), &records), 0);
        std::vector<std::int32_t> modes;
        for (const profileData& record : records) modes.push_back(record.pictureMode);
        return modes;
    }

    // Declared before the handler, which keeps its address: members are built in this order and
    // destroyed in reverse, so the source outlives the handler.
    testing::FakeMonitorSource monitors;
    ProfileManagementHandler handler{&monitors};
};

TEST_F(MccRecordStore, NamesTheFileAfterModelAndSerial) {
    // No initWithType has run yet, so the names can only come from the monitor source.
    EXPECT_EQ(handler.readMCCProfilePath(), recordFile());
    // With the folder gone, the directory check at the end proves that it is made again.
    fs::remove_all(recordFolder());
    handler.initWithType(1, "S123", "M1");
    EXPECT_EQ(handler.readMCCProfilePath(), recordFile());
    EXPECT_TRUE(std::filesystem::is_directory(recordFolder()));
}

// Before the handler is set up (a fresh home) the record operations ask for
// the path over and over: the first makes the record folder with its parents,
// and none logs a folder it could not make.
TEST_F(MccRecordStore, TheFirstAskMakesTheRecordFolderWithItsParents) {
    int failures = 0;
    platform::log::setObserver([&failures](std::string_view line) {
        if (line.find("Unable to Create directory") != std::string_view::npos) ++failures;
    });
    // An ASSERT, because with the folder already there the rest would show nothing about creating
    // it.
    ASSERT_FALSE(fs::exists(lumivaneFolder()));
    EXPECT_EQ(handler.readMCCProfilePath(), recordFile());
    EXPECT_TRUE(fs::is_directory(recordFolder()));
    EXPECT_FALSE(handler.isLastCalibratedDataAvailable());
    // A monitor without a record file still gives an engaged result; it is empty only when no
    // monitor is current.
    EXPECT_TRUE(handler.getAllCalibratedPictureModes());
    platform::log::setObserver({});
    EXPECT_EQ(failures, 0);
}

// A record folder that cannot be made (a file stands where its parent would
// be) is logged once, however often the path is asked for.
TEST_F(MccRecordStore, ARecordFolderThatCannotBeMadeIsLoggedOnce) {
    // A regular file in the parent's place makes creating the folder fail whatever rights the test
    // runs with.
    write(lumivaneFolder(), "not a folder");
    int failures = 0;
    platform::log::setObserver([&failures](std::string_view line) {
        if (line.find("Unable to Create directory") != std::string_view::npos) ++failures;
    });
    // The path depends on the names alone, so it is returned each time although the folder cannot
    // exist. Five asks must still add up to one log line.
    for (int ask = 0; ask < 5; ++ask) EXPECT_EQ(handler.readMCCProfilePath(), recordFile());
    // Cleared while the counter is in scope, since the observer holds a reference to it.
    platform::log::setObserver({});
    EXPECT_FALSE(fs::is_directory(recordFolder()));
    EXPECT_EQ(failures, 1);
}

TEST_F(MccRecordStore, ReducesOutsideNamesToOneFileNameOrRefuses) {
    struct Case {
        const char* model;
        const char* serial;
        std::optional<std::string> fileName;
    };
    // Slashes become underscores and one more underscore joins the two names: "a/b..c" and "S/1"
    // give "a_b..c_S_1.mcc". Dots inside a name stay, and an empty serial leaves the joining
    // underscore at the end. The model ".." and the serial "/" give no path at all.
    const Case cases[] = {
        {"a/b..c", "S/1", "a_b..c_S_1.mcc"},
        {"M.2", "", "M.2_.mcc"},
        {"..", "S123", std::nullopt},
        {"M1", "/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // One handler serves all the cases, so each round also shows that it follows a changed
        // monitor instead of keeping the first path.
        monitors.names = IHandlerMonitorSource::MonitorNames{c.model, c.serial};
        const auto path = handler.readMCCProfilePath();
        if (c.fileName) {
            ASSERT_TRUE(path);
            EXPECT_EQ(*path, recordFolder() / *c.fileName);
            EXPECT_EQ(handler.saveCalibrationProfile("p.icc", recordOf(1, 100)), kHandlerDone);
        } else {
            EXPECT_FALSE(path);
            EXPECT_EQ(handler.saveCalibrationProfile("p.icc", recordOf(1, 100)), kHandlerFailed);
        }
    }
    // Each of the two accepted cases leaves one entry; anything a refused name had written into
    // this folder would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(recordFolder()), {}), 2);
}

TEST_F(MccRecordStore, WithoutACurrentMonitorNothingIsStored) {
    // An empty optional means no current monitor. Without names there is no path, so saving fails
    // and the list of modes is absent rather than empty.
    monitors.names.reset();
    EXPECT_FALSE(handler.readMCCProfilePath());
    EXPECT_EQ(handler.saveCalibrationProfile("p.icc", recordOf(0, 100)), kHandlerFailed);
    EXPECT_FALSE(handler.getAllCalibratedPictureModes());
    EXPECT_FALSE(handler.isLastCalibratedDataAvailable());
}

TEST_F(MccRecordStore, FirstSaveCreatesAFileOfOneRecord) {
    EXPECT_FALSE(handler.isLastCalibratedDataAvailable());
    ASSERT_EQ(handler.saveCalibrationProfile("p.icc", recordOf(0, 120)), kHandlerDone);
    EXPECT_TRUE(handler.isLastCalibratedDataAvailable());
    ProfileDataList records;
    ASSERT_EQ(MCCJSONHelper::parseJSON(contentOf(recordFile()), &records), 0);
    ASSERT_EQ(records.size(), 1U);
    // The example record already carries the number 1, so this alone does not prove numbering;
    // SavingAModeMovesItLastWithTheNewValues does.
    EXPECT_EQ(records[0].jsonID, 1);
    EXPECT_EQ(records[0].stCalibrationResult.iTargetBrightness, 120);
    // Only the record file: no temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(recordFolder()), {}), 1);
}

TEST_F(MccRecordStore, SavingAModeMovesItLastWithTheNewValues) {
    for (const std::int32_t mode : {4, 2, 7}) ASSERT_EQ(handler.saveCalibrationProfile("", recordOf(mode, 100)), 0);
    // The file holds modes 4, 2, 7. Saving 4 again takes the old record out and appends the new
    // one, which gives 2, 7, 4 and not a fourth record.
    ASSERT_EQ(handler.saveCalibrationProfile("", recordOf(4, 250)), 0);
    EXPECT_EQ(pictureModesInFile(), (std::vector<std::int32_t>{2, 7, 4}));
    ProfileDataList records;
    MCCJSONHelper::parseJSON(contentOf(recordFile()), &records);
    // Every record goes in with jsonID 1, so the numbers 1, 2, 3 found here come from saving and
    // follow the position in the file, also after a move.
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].jsonID, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(handler.getSavedTargetData(4).stCalibrationResult.iTargetBrightness, 250);
}

TEST_F(MccRecordStore, ListsPictureModesInSavingOrder) {
    // The third save moves mode 3 behind 5, so the list is 5, 3 with no mode twice.
    for (const std::int32_t mode : {3, 5, 3}) ASSERT_EQ(handler.saveCalibrationProfile("", recordOf(mode, 100)), 0);
    EXPECT_EQ(handler.getAllCalibratedPictureModes(), (std::vector<std::int32_t>{5, 3}));
}

TEST_F(MccRecordStore, KeepsAnUnreadableFileAsideBeforeSaving) {
    // A file from an earlier rescue already has the name, so the test also shows that the newer
    // damaged text overwrites it.
    write(recordFile().string() + ".unreadable", "older");
    // The object is complete but the array never closes, so the text as a whole cannot be parsed.
    write(recordFile(), "[{\"jsonID\":1,\"pictureMode\":2} damaged");
    ASSERT_EQ(handler.saveCalibrationProfile("", recordOf(4, 100)), kHandlerDone);
    EXPECT_EQ(contentOf(recordFile().string() + ".unreadable"), "[{\"jsonID\":1,\"pictureMode\":2} damaged");
    // The mode 2 record in the damaged text is not salvaged: it lives on in the file set aside,
    // and the new file starts with mode 4 alone.
    EXPECT_EQ(pictureModesInFile(), (std::vector<std::int32_t>{4}));
}

TEST_F(MccRecordStore, EmptyFilesAreNotSetAside) {
    // None of these texts holds a record that could be lost, so there is nothing to set aside.
    // Each write truncates the record saved in the round before.
    for (const char* empty : {"", "[]", " [ ]\n"}) {
        SCOPED_TRACE(empty);
        write(recordFile(), empty);
        ASSERT_EQ(handler.saveCalibrationProfile("", recordOf(1, 100)), kHandlerDone);
        EXPECT_FALSE(std::filesystem::exists(recordFile().string() + ".unreadable"));
    }
}

TEST_F(MccRecordStore, ASaveReplacesEveryOldRecordOfItsMode) {
    // In this text form "::" parts the fields and "#" the records. The first two records stop
    // after 13 fields, name no picture mode and count as mode 0; the third goes on to 21 fields
    // and ends in its mode, 5. Saving mode 0 must remove both short records, which leaves 5, 0.
    write(recordFile(), "3::7::2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2#"
                        "3::7::2560::1440::130::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2#"
                        "3::7::2560::1440::140::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2::0::0::1::0::0::0::9::5");
    ASSERT_EQ(handler.saveCalibrationProfile("", recordOf(0, 200)), kHandlerDone);
    EXPECT_EQ(pictureModesInFile(), (std::vector<std::int32_t>{5, 0}));
    EXPECT_EQ(handler.getSavedTargetData(0).stCalibrationResult.iTargetBrightness, 200);
    EXPECT_EQ(handler.getSavedTargetData(5).stCalibrationResult.iTargetBrightness, 140);
}

TEST_F(MccRecordStore, KeepsNonAsciiNamesAsUtf8) {
    profileData record = recordOf(0, 100);
    // The serial holds a two-byte character and also "::", the field separator of the other text
    // form, which must survive as plain text.
    record.monitorSerialName = "S\xC3\xBC::1";
    // The file does not keep null apart from empty: an absent name comes back as an empty string.
    record.monitorModelName = std::nullopt;
    ASSERT_EQ(handler.saveCalibrationProfile("", record), kHandlerDone);
    const profileData read = handler.getSavedTargetData(0);
    EXPECT_EQ(read.monitorSerialName, "S\xC3\xBC::1");
    EXPECT_EQ(read.monitorModelName, "");
}

TEST_F(MccRecordStore, GivesTheDefaultTargetOnlyWithoutARecordFile) {
    struct Case {
        const char* name;
        std::int32_t handlerType;  // -1: never initialised
        std::int32_t profileType;
        std::int32_t brightness;
        ClrSpaceTraiangleCoords primaries;
    };
    const ClrSpaceTraiangleCoords srgb{0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    const ClrSpaceTraiangleCoords adobe{0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
    // The profile type matters for handler type 1 alone: 1 gives the adobe triangle, 0 the srgb
    // one and 3 an empty target. A handler of type 2, or one never initialised, gives srgb even
    // for profile type 1.
    const Case cases[] = {
        {"AdobeForType1", 1, 1, 180, adobe},      {"SrgbForType0", 1, 0, 180, srgb},
        {"NothingForType3", 1, 3, 0, {}},         {"UninitialisedAlwaysSrgb", -1, 1, 180, srgb},
        {"HandlerType2AlwaysSrgb", 2, 1, 180, srgb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileManagementHandler fresh(&monitors);
        if (c.handlerType >= 0) fresh.initWithType(c.handlerType, "S123", "M1");
        const profileData target = fresh.getICMProfileData(1, c.profileType, 0);
        // The mark -1 is set even for the empty target of type 3, which tells it from the plain
        // empty records below, where the channel is 0.
        EXPECT_EQ(target.caSelectedChannelNum, -1);
        EXPECT_EQ(target.stCalibrationResult.iTargetBrightness, c.brightness);
        // A case with brightness 0 stands for an empty target, so its temperature and gamma are
        // expected to be 0 as well.
        EXPECT_EQ(target.stCalibrationResult.iTargetColorTemp, c.brightness ? 6500 : 0);
        EXPECT_EQ(target.stCalibrationResult.fTargetGamma, c.brightness ? 2.2F : 0.0F);
        // The two triangles differ in the green corner only; the blue value tells either of them
        // from the empty one.
        EXPECT_EQ(target.stCalibrationResult.stPrimaries.GreenX2, c.primaries.GreenX2);
        EXPECT_EQ(target.stCalibrationResult.stPrimaries.GreenY2, c.primaries.GreenY2);
        EXPECT_EQ(target.stCalibrationResult.stPrimaries.BlueX3, c.primaries.BlueX3);
    }
    EXPECT_EQ(handler.getICMProfileData(0, 1, 0).caSelectedChannelNum, 0) << "flag 0 asks for an empty record";

    // From here a record file exists, holding mode 2 alone. Asking for mode 3 must give an empty
    // record with channel 0 and not the default of brightness 180, while mode 2 gives its own 100.
    ASSERT_EQ(handler.saveCalibrationProfile("", recordOf(2, 100)), 0);
    const profileData missingMode = handler.getICMProfileData(1, 1, 3);
    EXPECT_EQ(missingMode.caSelectedChannelNum, 0);
    EXPECT_EQ(missingMode.stCalibrationResult.iTargetBrightness, 0);
    EXPECT_EQ(handler.getICMProfileData(1, 1, 2).stCalibrationResult.iTargetBrightness, 100);
}

TEST_F(MccRecordStore, LastRecordFollowsThePictureModeSupport) {
    // Mode 6 is saved before mode 3, so the record saved last and the one with the highest mode
    // differ.
    ASSERT_EQ(handler.saveCalibrationProfile("", recordOf(6, 160)), 0);
    ASSERT_EQ(handler.saveCalibrationProfile("", recordOf(3, 130)), 0);
    EXPECT_EQ(handler.getLastCalibratedData(1, 1).pictureMode, 3);
    EXPECT_EQ(handler.getLastCalibratedData(1, 1).stCalibrationResult.iTargetBrightness, 130);
    // A monitor without picture modes is looked up under mode 0, whatever was saved last.
    monitors.hasPictureModes = false;
    const profileData modeZero = handler.getLastCalibratedData(1, 1);
    EXPECT_EQ(modeZero.pictureMode, 0);
    EXPECT_EQ(modeZero.stCalibrationResult.iTargetBrightness, 0) << "the file holds no record of mode 0";
}

TEST_F(MccRecordStore, ReportsTheFileMetadata) {
    EXPECT_FALSE(handler.getLastCalibratedFileMetaData().creationDate);
    // Five seconds of slack, because a file time can be coarser than the system clock and so fall
    // just before it.
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(5);
    ASSERT_EQ(handler.saveCalibrationProfile("", recordOf(0, 100)), 0);
    const profileMetaData metaData = handler.getLastCalibratedFileMetaData();
    EXPECT_EQ(metaData.fileSize, std::filesystem::file_size(recordFile()));
    EXPECT_EQ(metaData.fileType, "NSFileTypeRegular");
    ASSERT_TRUE(metaData.creationDate);
    EXPECT_GE(*metaData.creationDate, before);
}

TEST(MccZeroTriangle, OnlyAllZeroCoordinatesCount) {
    EXPECT_TRUE(ProfileManagementHandler::isRGBSetToZero({}));
    // NaN compares unequal to zero, so one NaN is enough to make the triangle count as set, just
    // as one 0.01 is.
    EXPECT_FALSE(ProfileManagementHandler::isRGBSetToZero({0, 0, 0, 0, 0, std::numeric_limits<double>::quiet_NaN()}));
    EXPECT_FALSE(ProfileManagementHandler::isRGBSetToZero({0, 0, 0, 0.01, 0, 0}));
}

}  // namespace
}  // namespace app::records
