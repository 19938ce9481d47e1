/*
 * Checks CXRiteEyeOneDisplay3 and CXRiteEyeOneDisplay3L against their scripted kits, along with
 * the technology names they rely on. A panel index becomes a technology name, the name is looked
 * up among the names built for the kit's calibration list when the device opens, and the
 * calibration step selects the entry found. Entries without a text of their own get one from a
 * technology file in the fixtures folder. The calibration list is held outside the devices, so the
 * fixture fills it before each test and empties it afterwards.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KitTestBench.h"
#include "platform/kits/i1d3/I1d3Types.h"
#include "devices/CXRiteEyeOneDisplay3.h"
#include "devices/CXRiteEyeOneDisplay3L.h"
#include "devices/Display3Technology.h"

namespace {

using platform::kits::i1d3::Kit;
using platform::kits::i1d3::makeCalibrationEntry;

// The build supplies this folder; the devices and the text lookups are given it as the place of
// the technology file.
const std::filesystem::path kFixtures = METROVA_KIT_TEST_FIXTURES;

// One kit status has a different code in each class: -504 is 184 in one and 236 in the other. A
// status a class does not map answers the first code of its block, 180 or 230, which is also its
// success code. Statuses 16 to 129 in the table are told apart by the first class only.
TEST(Display3KitErrors, EachKitStatusHasItsCodeInEachClassesBlock) {
    struct Case {
        int kitStatus;
        int display3Code;
        int display3LCode;
    } cases[] = {
        {0, 180, 230},    {-100, 181, 231}, {-101, 182, 232}, {-102, 183, 233}, {-504, 184, 236}, {-505, 185, 230},
        {-508, 186, 230}, {-509, 187, 230}, {-510, 189, 230}, {-511, 180, 230}, {-512, 189, 230}, {-513, 190, 230},
        {-517, 191, 240}, {-519, 192, 230}, {-523, 196, 230}, {-600, 197, 246}, {-603, 200, 249}, {-604, 201, 230},
        {-605, 202, 251}, {-606, 203, 252}, {-607, 180, 230}, {-700, 204, 230}, {-702, 206, 255}, {-714, 218, 230},
        {-715, 180, 230}, {16, 219, 230},   {80, 220, 230},   {81, 221, 230},   {96, 222, 230},   {128, 223, 230},
        {129, 224, 230},  {130, 180, 230},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.kitStatus);
        EXPECT_EQ(CXRiteEyeOneDisplay3::mapKitStatus(testCase.kitStatus), testCase.display3Code);
        EXPECT_EQ(CXRiteEyeOneDisplay3L::mapKitStatus(testCase.kitStatus), testCase.display3LCode);
    }
}

// Panel indexes count from 0 while the ids in the technology file count from 1, so index 2 and id
// 3 are both "White LED". Indexes 12 and -1 lie just outside the range and get the name of index
// 0.
TEST(Display3Technology, NamesByIndexFallBackToCcfl) {
    const std::pair<int, const char*> cases[] = {{0, "CCFL"},       {2, "White LED"},  {4, "OLED"},
                                                 {11, "Projector"}, {12, "CCFL"},      {-1, "CCFL"}};
    for (const auto& [index, name] : cases) EXPECT_STREQ(metrova::devices::display3::technologyName(index), name);
}

// Reading stops at the first line of another form, so an id listed below it counts as not found
// and gets a generic text built from its number.
TEST(Display3Technology, TextsComeFromTheFileUpToItsFirstLineOfAnotherForm) {
    const auto file = kFixtures / "i1d3SupportFiles" / "TechnologyStrings.txt";
    const std::pair<int, std::string> cases[] = {
        {1, "CCFL"},  {3, "White LED"}, {5, "OLED"},
        {9, "Generic display Type 9"},  // after the line of another form
        {4, "Generic display Type 4"},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(metrova::devices::display3::technologyText(file, id), text);
    // A missing file gives "Generic Display Type", with a capital D, while an id not found in a
    // readable file gives "Generic display Type". The two spellings are distinct strings wherever
    // names are compared.
    EXPECT_EQ(metrova::devices::display3::technologyText(kFixtures / "missing.txt", 3), "Generic Display Type 3");
}

TEST(Display3Technology, AnOverlongTextIsCut) {
    const auto file = std::filesystem::temp_directory_path() / "display3-long-technology.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "7," << std::string(10000, 'L') << "\n";
    }
    EXPECT_EQ(metrova::devices::display3::technologyText(file, 7), std::string(255, 'L'));
    std::filesystem::remove(file);
}

class Display3 : public KitBench {
protected:
    void SetUp() override {
        // The entries of source 3 have no text and are named by their display type: 1 becomes
        // "CCFL", 3 "White LED" and 9 a generic name. "Factory" and "RGB LED" keep the text they
        // have.
        platform::kits::i1d3::setCalibrationList(Kit::Framework, {
                                                                     makeCalibrationEntry(0, "Factory"),
                                                                     makeCalibrationEntry(3, "", 1),
                                                                     makeCalibrationEntry(3, "", 3),
                                                                     makeCalibrationEntry(3, "", 9),
                                                                     makeCalibrationEntry(1, "RGB LED", 0),
                                                                 });
    }
    // The list belongs to the kit, not to this fixture, so it would otherwise still be there for
    // the next test.
    void TearDown() override { platform::kits::i1d3::setCalibrationList(Kit::Framework, {}); }
};

TEST_F(Display3, ModesOtherThanDisplayAndAmbientAreRefusedWithAnInstrumentAttached) {
    CXRiteEyeOneDisplay3 display3(kFixtures);
    CXRiteEyeOneDisplay3L display3L(kFixtures);
    for (CalibratorMesurementMode mode : {e_MODE_DEFAULT, e_MODE_I1PRO_IDLE, e_MODE_STUDIO_EMISSION}) {
        EXPECT_EQ(display3.InitCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, mode, nullptr, {}),
                  CXRiteEyeOneDisplay3::kModeRefused);
        EXPECT_EQ(display3L.InitCalibrator(e_CALIBRATOR_I1D3L, mode, nullptr, {}), CXRiteEyeOneDisplay3L::kModeRefused);
    }
    // The counts are unsigned, so a sum of 0 means that neither kit was even asked for its
    // devices: the mode is checked first.
    EXPECT_EQ(script().countOf("i1d3GetNumberOfDevices") + script().countOf("i1d3LGetNumberOfDevices"), 0u);
}

TEST_F(Display3, WithoutAnInstrumentNoDeviceIsFound) {
    platform::kits::ScopedKitInstrument none{nullptr};
    CXRiteEyeOneDisplay3 display3(kFixtures);
    EXPECT_EQ(display3.InitCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_DISPLAY3_DISPLAY, nullptr, {}),
              CXRiteEyeOneDisplay3::kNoDevice);
}

TEST_F(Display3, ThePanelTechnologySelectsTheCalibrationOfTheSameName) {
    CXRiteEyeOneDisplay3 display3(kFixtures);
    ASSERT_EQ(display3.InitCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_DISPLAY3_DISPLAY, nullptr, {}),
              CXRiteEyeOneDisplay3::kSuccess);
    // The names stand in the order of the kit's list, one for each entry.
    EXPECT_EQ(display3.calibrationNames(),
              (std::vector<std::string>{"Factory", "CCFL", "White LED", "Generic display Type 9", "RGB LED"}));
    struct Case {
        eCalibratorType type;
        int panel;
        int answer;
        int selectedSource;
        int selectedTechnology;
    } cases[] = {
        {e_CALIBRATOR_I1DISPLAY_PRO, 2, 180, 3, 3},   // "White LED": the generic display type 3
        {e_CALIBRATOR_I1DISPLAY_PRO, 3, 180, 1, 0},   // "RGB LED": the named entry
        {e_CALIBRATOR_I1DISPLAY_PRO, 12, 180, 3, 1},  // any other index is "CCFL"
        {e_CALIBRATOR_I1D3L, 2, 181, 3, 1},           // another type: back to "CCFL"
    };
    // Panel 2 gives "White LED", which is the name built for the entry of source 3 and type 3, so
    // that entry must be the kit's selection. Each case starts from the selection the last one
    // made.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.panel);
        // This call only sets which technology is wanted; the kit's calibration is selected by
        // CalibrateCalibrator. An instrument type of the other class answers 181, yet calibrating
        // afterwards still works.
        EXPECT_EQ(display3.SetBackLightPanelType(testCase.type, static_cast<eBackLightPanelType>(testCase.panel)),
                  testCase.answer);
        ASSERT_EQ(display3.CalibrateCalibrator(), CXRiteEyeOneDisplay3::kSuccess);
        const auto selected = platform::kits::i1d3::selectedCalibration(Kit::Framework);
        // The optional is dereferenced below, so the test has to stop here if nothing was
        // selected.
        ASSERT_TRUE(selected.has_value());
        EXPECT_EQ(selected->calSource, testCase.selectedSource);
        EXPECT_EQ(selected->edrDisplayType, testCase.selectedTechnology);
        EXPECT_TRUE(display3.isCalibrationSelected());
    }
}

TEST_F(Display3, NoMatchingNameSelectsNothingAndAFailedSelectionIsReported) {
    CXRiteEyeOneDisplay3 display3(kFixtures);
    ASSERT_EQ(display3.InitCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_DISPLAY3_DISPLAY, nullptr, {}),
              CXRiteEyeOneDisplay3::kSuccess);
    ASSERT_EQ(display3.SetBackLightPanelType(e_CALIBRATOR_I1DISPLAY_PRO, static_cast<eBackLightPanelType>(4)), 180);
    EXPECT_EQ(display3.CalibrateCalibrator(), CXRiteEyeOneDisplay3::kSuccess) << "no \"OLED\" in the list";
    EXPECT_EQ(script().countOf("i1d3SetCalibration"), 0u);
    // The flag is true although the kit was given no calibration: a name that is not in the list
    // counts as success. It turns false below, when the kit refuses a selection.
    EXPECT_TRUE(display3.isCalibrationSelected());

    ASSERT_EQ(display3.SetBackLightPanelType(e_CALIBRATOR_I1DISPLAY_PRO, static_cast<eBackLightPanelType>(0)), 180);
    // Panel 0 is "CCFL", which is in the list, so this time the kit is called and its refusal
    // comes back as 198.
    script().failNext("i1d3SetCalibration", -601);
    EXPECT_EQ(display3.CalibrateCalibrator(), 198);
    EXPECT_FALSE(display3.isCalibrationSelected());
}

TEST_F(Display3, WithoutTheTechnologyFileGenericTypesHaveGenericNames) {
    CXRiteEyeOneDisplay3 display3(kFixtures / "nowhere");
    ASSERT_EQ(display3.InitCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_DISPLAY3_DISPLAY, nullptr, {}),
              CXRiteEyeOneDisplay3::kSuccess);
    // Position 1 is the unnamed entry of type 1, which would be "CCFL" if the file were there.
    EXPECT_EQ(display3.calibrationNames()[1], "Generic Display Type 1");
}

TEST_F(Display3, NamesAreRebuiltAtEachOpenToMatchTheKitsList) {
    CXRiteEyeOneDisplay3 display3(kFixtures);
    ASSERT_EQ(display3.InitCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_DISPLAY3_DISPLAY, nullptr, {}), 180);
    ASSERT_EQ(display3.UnInitCalibrator(), 180);
    // "White LED" moves from position 2 to position 0 of a list with one entry. Names kept from
    // the first open would no longer match the kit's positions.
    platform::kits::i1d3::setCalibrationList(Kit::Framework, {makeCalibrationEntry(3, "", 3)});
    ASSERT_EQ(display3.InitCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_DISPLAY3_DISPLAY, nullptr, {}), 180);
    EXPECT_EQ(display3.calibrationNames(), std::vector<std::string>{"White LED"});
    ASSERT_EQ(display3.SetBackLightPanelType(e_CALIBRATOR_I1DISPLAY_PRO, static_cast<eBackLightPanelType>(2)), 180);
    EXPECT_EQ(display3.CalibrateCalibrator(), 180);
    EXPECT_EQ(platform::kits::i1d3::selectedCalibration(Kit::Framework)->edrDisplayType, 3);
}

TEST_F(Display3, AReadingIsTheInstrumentsOverTheIntegrationTimeAndSurvivesTheActiveCheck) {
    CXRiteEyeOneDisplay3 display3(kFixtures);
    ASSERT_EQ(display3.InitCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_DISPLAY3_DISPLAY, nullptr, {}), 180);
    ASSERT_EQ(display3.SetMeasurementTime(2.5F), 180);
    // The active check between setting the time and reading must leave the time alone. It must not
    // measure either, since the instrument lists exactly one measurement, of 2.5.
    EXPECT_EQ(display3.IsActive(), 180);
    CalibratorOutputInformation output;
    ASSERT_EQ(display3.GetValue(output), 180);
    EXPECT_EQ(output.Y, SteppingInstrument::readingNumber(1).Y);
    EXPECT_EQ(instrument->measuringTimes(), std::vector<double>{2.5});

    // The failure comes when the result is fetched, after the measurement itself. Status -702
    // answers 206, and the Y of the good reading before it must not remain.
    script().failNext("i1d3GetLastMeasurement", -702);
    EXPECT_EQ(display3.GetValue(output), 206);
    EXPECT_EQ(output.Y, 0.0) << "a failed reading zeroes the record";
}

TEST_F(Display3, TheDiffuserByteGivesThePosition) {
    CXRiteEyeOneDisplay3 display3(kFixtures);
    ASSERT_EQ(display3.InitCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_DISPLAY3_DISPLAY, nullptr, {}), 180);
    // Byte 1 is position 1 and byte 0 is position 2; 7 stands for other values and gives position
    // 3.
    const std::pair<double, std::uint16_t> cases[] = {{1, 1}, {0, 2}, {7, 3}};
    for (const auto& [byte, position] : cases) {
        script().setNumber("i1Display3.diffuser", byte);
        std::uint16_t reported = 0;
        EXPECT_EQ(display3.ReadDiffuserPosition(9, &reported), 180);
        EXPECT_EQ(reported, position);
    }
    script().failNext("i1d3ReadDiffuserPosition", -504);
    // Starts at 0, so the 3 found below was written by the failed call. Byte 7 gives the same
    // position, and only the answer tells the two apart.
    std::uint16_t reported = 0;
    EXPECT_EQ(display3.ReadDiffuserPosition(9, &reported), CXRiteEyeOneDisplay3::kDiffuserReadFailed);
    EXPECT_EQ(reported, 3);
}

TEST_F(Display3, TheLClassMeasuresThroughItsKitAndTakesNoAmbientReading) {
    CXRiteEyeOneDisplay3L display3L(kFixtures);
    ASSERT_EQ(display3L.InitCalibrator(e_CALIBRATOR_I1D3L, e_MODE_DISPLAY3_DISPLAY, nullptr, {}), 230);
    const std::size_t before = script().calls().size();
    CalibratorOutputInformation output;
    ASSERT_EQ(display3L.GetValue(output), 230);
    EXPECT_EQ(callNamesSince(before), (std::vector<std::string>{"i1d3LMeasureXYZ", "i1d3LGetLastMeasurement"}));
    EXPECT_EQ(output.Z, SteppingInstrument::readingNumber(1).Z);
    // Status -517 answers 240 in this class, where the other one has 191.
    script().failNext("i1d3LMeasureXYZ", -517);
    EXPECT_EQ(display3L.GetValue(output), 240);
    EXPECT_EQ(output.Z, 0.0);
    ASSERT_EQ(display3L.UnInitCalibrator(), 230);

    // The mode is chosen at opening, so the device is closed and opened again to change it. In
    // ambient mode a reading answers success and leaves the record as it was, while a failed
    // display reading zeroes it.
    ASSERT_EQ(display3L.InitCalibrator(e_CALIBRATOR_I1D3L, e_MODE_DISPLAY3_AMBIENT, nullptr, {}), 230);
    output.Z = 5.0;
    EXPECT_EQ(display3L.GetValue(output), 230);
    EXPECT_EQ(output.Z, 5.0);
    EXPECT_EQ(display3L.SetLEDControl(4), 230);
    // The instrument type belongs to the other class, so the answer is 231, the counterpart of 181
    // there.
    EXPECT_EQ(display3L.SetBackLightPanelType(e_CALIBRATOR_I1DISPLAY_PRO, static_cast<eBackLightPanelType>(1)), 231);
}

}  // namespace
