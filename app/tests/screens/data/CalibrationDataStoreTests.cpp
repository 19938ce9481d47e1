/*
 * Checks how a calibration target becomes a stored preference dictionary, and when saving is
 * skipped because the same target is already stored. Most tests fill a target with sampleTarget(),
 * choose a mode through writerFor() and save through a PreferenceManager on the fixture's file.
 * They then read the property list back with plistutil, so keys and element types are checked
 * independently of the code that wrote them. Saving can also change the target passed in, so some
 * tests inspect it afterwards. Cases in a table share one file, and those that need an empty store
 * delete it first.
 */
#include "screens/data/CalibrationDataStore.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "PreferenceTestFolder.h"
#include "platform/Logger.h"
#include "screens/data/DictionaryEquality.h"
#include "shell/PreferenceManager.h"

namespace {

using platform::UserInfo;
using platform::Value;

// The "CalibrationData" entries of a preference file as plistutil reads them:
// key -> (element, text).
std::map<std::string, std::pair<std::string, std::string>> storedTargetByPlistutil(const std::filesystem::path& file) {
    // The parsing below goes line by line and relies on the indentation of this output: one tab
    // before a top-level key, two before an entry of the dictionary. If the command can't be run
    // or the key is absent, the returned map is empty.
    const std::string command = std::string(LUMIVANE_PLISTUTIL) + " -f xml -i '" + file.string() + "' -o -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    std::map<std::string, std::pair<std::string, std::string>> entries;
    std::istringstream lines(output);
    std::string line;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (line == "\t<key>CalibrationData</key>") {
            inside = true;
            continue;
        }
        if (inside && line == "\t</dict>") break;
        // Skips array elements and closing tags that belong to an entry's value, since no key
        // element follows their indentation.
        if (!inside || line.rfind("\t\t<key>", 0) != 0) continue;
        // Two tabs and the five-character opening tag make 7. For brightness the closing tag is at
        // 17, so the length is 17 - 7 = 10.
        const std::string key = line.substr(7, line.find("</key>") - 7);
        // The value's element is on the line after its key. This read overwrites the buffer, so
        // the key has to be extracted before it.
        std::getline(lines, line);
        const auto open = line.find('<');
        const auto close = line.find_first_of(">/ ", open + 1);
        const std::string element = line.substr(open + 1, close - open - 1);
        const auto textBegin = line.find('>') + 1;
        const auto textEnd = line.find("</");
        std::string text;
        // Self-closing elements and the opening line of an array have no closing tag on this line,
        // so their text stays empty.
        if (textEnd != std::string::npos && textEnd > textBegin) text = line.substr(textBegin, textEnd - textBegin);
        entries[key] = {element, text};
    }
    return entries;
}

MainViewData sampleTarget() {
    MainViewData target;
    target.brightness = 160;
    target.colorTemp = 6500;
    target.gamma = 2.2F;
    target.targetCoords = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    target.colorGamut = 3;
    target.PictureMode = 9;
    target.whitePoint = {0.3127, 0.329};
    target.E_3DLUTMode = 1;
    target.iInputHDROption = 2;
    target.iPeakBrightnessOption = 3;
    target.fSystemGamma = 1.2F;
    target.iNoOfKneePoints = 3;
    // The loop fills all slots although the count is 3, which lets a test tell the length of the
    // stored list from the count. Slot 4 holds 0.1 * 5 = 0.5.
    for (int i = 0; i < MainViewData::kMaximumKneePoints; ++i) target.fKneePoints[i] = 0.1F * static_cast<float>(i + 1);
    target.dWhiteContrastRatio = 1000.0;
    return target;
}

// Screen tests of the stored target, on a preference file of their own.
// A writer for `mode` with sRGB gamut mapping and nothing else enabled.
CalibrationDataWriter writerFor(std::int32_t mode) {
    CalibrationDataWriter writer;
    writer.calibrationMode = mode;
    // Without this flag saving changes the target's gamut to 1, so the 3 from sampleTarget() would
    // be lost.
    writer.isGamutMappingSupportedSRGB = true;
    return writer;
}

class Screens : public PreferenceTestFolder {
protected:
    std::filesystem::path file() const { return folder() / "GlobalPreferences.plist"; }
    std::string fileText() const { return readText(file()); }
};

const char* const kCommonKeys[] = {"brightness", "colorTemp",   "colorSpace",  "gamma",      "colorGamut",
                                   "calibrationMode", "calibratorInfo", "bDrawCIE", "bDrawWhitePoint",
                                   "whitePointX", "whitePointY", "RedX1", "RedY1", "GreenX2", "GreenY2",
                                   "BlueX3", "BlueY3", "PictureMode"};

// Keys and their property-list types per tab, read back with plistutil.
TEST_F(Screens, TargetsKeysAndTypesPerTab) {
    struct Case {
        const char* tab;
        std::int32_t mode;
        std::map<std::string, std::string> extraKeys;  // beyond the common ones
    };
    const Case cases[] = {
        {"standard", 2, {}},
        {"DICOM", 1, {}},
        {"3D LUT", 3, {{"E_3DLUTMode", "integer"}}},
        {"HDR", 4,
         {{"INPUT_HDR_OPTION_KEY", "integer"}, {"PEAK_BRIGHTNESS_KEY", "integer"}, {"SYSTEM_GAMMA_KEY", "real"},
          {"NO_KNEE_POINTS_KEY", "integer"}, {"KNEE_POINTS_LIST_KEY", "array"}}},
    };
    // A property list writes a boolean as an element named true or false, so "false" here checks
    // the value as well as the type.
    const std::map<std::string, std::string> commonTypes{
        {"brightness", "integer"}, {"colorTemp", "integer"},     {"colorSpace", "integer"},     {"gamma", "real"},
        {"colorGamut", "integer"}, {"calibrationMode", "integer"}, {"calibratorInfo", "integer"}, {"bDrawCIE", "false"},
        {"bDrawWhitePoint", "false"}, {"whitePointX", "real"},  {"whitePointY", "real"},       {"RedX1", "real"},
        {"RedY1", "real"},         {"GreenX2", "real"},         {"GreenY2", "real"},           {"BlueX3", "real"},
        {"BlueY3", "real"},        {"PictureMode", "integer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Has to come before the store is opened: a record left by the previous tab could
        // otherwise be compared with this one or leave its keys behind.
        std::filesystem::remove(file());
        app::shell::PreferenceManager store(file());
        MainViewData target = sampleTarget();
        CalibrationDataWriter writer = writerFor(c.mode);
        writer.calibratorType = 18;
        ASSERT_TRUE(saveCalibrationDataToPreference(target, writer, store));
        const auto stored = storedTargetByPlistutil(file());
        std::map<std::string, std::string> expected = commonTypes;
        expected.insert(c.extraKeys.begin(), c.extraKeys.end());
        std::map<std::string, std::string> types;
        for (const auto& [key, entry] : stored) types[key] = entry.first;
        // Comparing whole maps makes an unexpected key fail as well as a missing one, so a newly
        // stored key has to be added to commonTypes or extraKeys.
        EXPECT_EQ(types, expected);
        EXPECT_EQ(stored.at("calibrationMode").second, std::to_string(c.mode));
        EXPECT_EQ(stored.at("calibratorInfo").second, "18");
        EXPECT_EQ(stored.at("brightness").second, "160");
        EXPECT_EQ(target.calibrationMode, c.mode);
    }
}

TEST_F(Screens, TargetsHDRKneeListHoldsFiveEntriesOrNone) {
    for (const std::int32_t count : {0, 1, 3, 10, 11}) {
        SCOPED_TRACE(count);
        MainViewData target = sampleTarget();
        target.iNoOfKneePoints = count;
        const UserInfo dictionary = calibrationDataDictionary(target, writerFor(4));
        const auto& list = dictionary.at("KNEE_POINTS_LIST_KEY").toArray();
        // The count decides whether there is a list, not how long it is: 1, 3 and 10 each give
        // five entries, 0 and 11 give none.
        EXPECT_EQ(list.size(), count >= 1 && count <= 10 ? 5U : 0U);
        if (!list.empty()) {
            EXPECT_EQ(list[4].toReal(), static_cast<double>(0.5F));
        }
    }
}

// The manual white point and contrast keys appear only where the model enables them.
TEST_F(Screens, TargetsManualWhitePointAndContrastOnlyWhereEnabled) {
    struct Case {
        const char* name;
        bool whitePointEdit;
        bool contrast;
        bool manual;
        ChromaticityPoint typed;
        const char* storedX;  // nullptr: key absent
        const char* contrastText;
    };
    // NaN stands for typed text that could not be read as a number.
    const double nan = std::nan("");
    // With editing supported, both coordinate keys are stored even when the switch is off, with x
    // then 0. In the last case the typed x is NaN, so the 0.3 set on the target beforehand is
    // stored instead.
    const Case cases[] = {
        {"neither enabled", false, false, true, {0.31, 0.32}, nullptr, nullptr},
        {"switch off stores zero", true, false, false, {0.31, 0.32}, "0.0", nullptr},
        {"switch on stores the typed point", true, true, true, {0.3125, 0.32}, "0.3125", "1000.0"},
        {"unreadable text keeps the earlier point", true, false, true, {nan, 0.32}, "0.3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file());
        app::shell::PreferenceManager store(file());
        MainViewData target = sampleTarget();
        target.bManualWhitePoint = c.manual;
        target.dManualWhitepointX = 0.3;
        target.dManualWhitepointY = 0.31;
        CalibrationDataWriter writer = writerFor(2);
        writer.isWhitePointEditSupported = c.whitePointEdit;
        writer.isContrastRatioSupported = c.contrast;
        writer.typedWhitePoint = c.typed;
        ASSERT_TRUE(saveCalibrationDataToPreference(target, writer, store));
        const auto stored = storedTargetByPlistutil(file());
        EXPECT_EQ(stored.count("dManualWhitepointX"), c.storedX ? 1U : 0U);
        EXPECT_EQ(stored.count("dManualWhitepointY"), c.storedX ? 1U : 0U);
        if (c.storedX) {
            EXPECT_DOUBLE_EQ(std::stod(stored.at("dManualWhitepointX").second), std::stod(c.storedX));
        }
        EXPECT_EQ(stored.count("dWhiteContrastRatio"), c.contrastText ? 1U : 0U);
        if (c.contrastText) {
            EXPECT_DOUBLE_EQ(std::stod(stored.at("dWhiteContrastRatio").second), 1000.0);
        }
    }
}

// The steps change the tab's own record too: forced gamut, tone-curve code.
TEST_F(Screens, TargetsForcedGamutAndToneCurveCodeReachTheRecord) {
    struct Case {
        const char* name;
        std::int32_t mode;
        bool gamutMapping;
        std::int32_t gammaOption;
        std::int32_t gamut;
        // 1.2 is the value from sampleTarget() and means the field was left alone; 3.3 and 3.4 are
        // tone-curve codes placed in the same field.
        float systemGamma;
    };
    const Case cases[] = {
        {"no sRGB gamut mapping forces Native", 2, false, 0, 1, 1.2F},
        {"sRGB option", 2, true, 1, 3, 3.3F},
        {"BT.1886 option", 2, true, 2, 3, 3.4F},
        {"power law keeps the earlier value", 2, true, 0, 3, 1.2F},
        {"DICOM never writes the code", 1, true, 1, 3, 1.2F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::shell::PreferenceManager store(file());
        MainViewData target = sampleTarget();
        target.iGammaOption = c.gammaOption;
        CalibrationDataWriter writer = writerFor(c.mode);
        writer.isGamutMappingSupportedSRGB = c.gamutMapping;
        writer.isGammaOptionsSupported = true;
        // The result is ignored because the file stays in place between cases and a case can equal
        // the stored record, for example when only the gamma option differs. The changes to the
        // target are expected either way.
        saveCalibrationDataToPreference(target, writer, store);
        EXPECT_EQ(target.colorGamut, c.gamut);
        EXPECT_EQ(target.fSystemGamma, c.systemGamma);
        EXPECT_EQ(calibrationDataDictionary(target, writer).count("SYSTEM_GAMMA_KEY"), 0U);
    }
}

// A stored dictionary that holds the same numbers in other kinds (2.0 for 2,
// 1 for true) is a duplicate: the file stays as it is and the log says so.
TEST_F(Screens, TargetsDuplicateLeavesTheFileUntouched) {
    MainViewData target = sampleTarget();
    target.bDrawCIE = true;
    CalibrationDataWriter writer = writerFor(2);
    writer.calibratorType = 18;
    {
        // The block ends this store's life before the file is edited, and the copy keeps target
        // free of changes made by saving.
        app::shell::PreferenceManager store(file());
        MainViewData copy = target;
        ASSERT_TRUE(saveCalibrationDataToPreference(copy, writer, store));
    }
    // Rewrite the stored numbers in other kinds, as another writer may have stored them.
    std::string text = fileText();
    // An ASSERT_ inside a lambda leaves only the lambda, so after a missed match the test goes on
    // with the text unreplaced.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("<key>calibrationMode</key>\n\t\t<integer>2</integer>", "<key>calibrationMode</key>\n\t\t<real>2.0</real>");
    replace("<key>bDrawCIE</key>\n\t\t<true/>", "<key>bDrawCIE</key>\n\t\t<integer>1</integer>");
    writeText(file(), text);
    // Read after the rewrite and before the next store opens. Together with the text comparison it
    // also catches a save that writes identical bytes.
    const auto before = std::filesystem::last_write_time(file());

    std::vector<std::string> logged;
    platform::log::setObserver([&](std::string_view line) { logged.emplace_back(line); });
    // A fresh store is needed so that it compares with the edited file and not with a record held
    // since the first save.
    app::shell::PreferenceManager store(file());
    MainViewData again = target;
    EXPECT_FALSE(saveCalibrationDataToPreference(again, writer, store));
    // The observer refers to the local vector, so it has to be removed before the test returns.
    platform::log::setObserver(nullptr);

    EXPECT_EQ(fileText(), text);
    EXPECT_EQ(std::filesystem::last_write_time(file()), before);
    bool isLogged = false;
    for (const auto& line : logged) isLogged |= line.find("Duplicate Calibration Data") != std::string::npos;
    EXPECT_TRUE(isLogged);

    // A changed target is stored.
    again.brightness = 170;
    EXPECT_TRUE(saveCalibrationDataToPreference(again, writer, store));
    EXPECT_EQ(storedTargetByPlistutil(file()).at("brightness").second, "170");
}

TEST(DictionaryEquality, ComparesNumbersByValueAndKeysExactly) {
    struct Case {
        const char* name;
        UserInfo first;
        UserInfo second;
        bool equal;
    };
    // 2.2F widened to double is about 2.20000005, so it equals its own widened value but not 2.2.
    // The number 1 and the text "1" differ, and arrays need the same length.
    const Case cases[] = {
        {"integer and real", {{"a", Value(std::int32_t{2})}}, {{"a", Value(2.0)}}, true},
        {"true and one", {{"a", Value(true)}}, {{"a", Value(std::int64_t{1})}}, true},
        {"float read back", {{"a", Value(2.2F)}}, {{"a", Value(static_cast<double>(2.2F))}}, true},
        {"float and its decimal", {{"a", Value(2.2F)}}, {{"a", Value(2.2)}}, false},
        {"other value", {{"a", Value(std::int32_t{2})}}, {{"a", Value(2.5)}}, false},
        {"extra key", {{"a", Value(1.0)}}, {{"a", Value(1.0)}, {"b", Value(0.0)}}, false},
        {"number and text", {{"a", Value(std::int32_t{1})}}, {{"a", Value("1")}}, false},
        {"arrays by value", {{"a", Value(Value::Array{Value(1.0)})}}, {{"a", Value(Value::Array{Value(std::int32_t{1})})}}, true},
        {"arrays of other length", {{"a", Value(Value::Array{})}}, {{"a", Value(Value::Array{Value(1.0)})}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numericallyEqual(c.first, c.second), c.equal);
        // Both orders are checked because a comparison that walks only the first dictionary's keys
        // would miss the extra key in one direction.
        EXPECT_EQ(numericallyEqual(c.second, c.first), c.equal);
    }
}

}  // namespace

namespace {

// The DICOM tab compares with the record in memory, and reloads the file only
// before it writes: what another writer stored meanwhile is kept.
TEST_F(Screens, TargetsDICOMComparesInMemoryAndKeepsOtherWriters) {
    app::shell::PreferenceManager tab(file());
    MainViewData target = sampleTarget();
    const CalibrationDataWriter writer = writerFor(1);
    ASSERT_TRUE(saveCalibrationDataToPreference(target, writer, tab));

    // Opened after the tab's first save, so this writer starts from a file that holds the target.
    // Its own change then reaches the file without the tab's record in memory knowing of it.
    app::shell::PreferenceManager other(file());
    other.updateValidationMethod(2);
    other.saveUserPreference();

    EXPECT_FALSE(saveCalibrationDataToPreference(target, writer, tab)) << "equal to the record in memory";
    target.brightness = 170;
    // If the tab wrote its memory without reloading, the validation type 2 stored by the other
    // writer would be overwritten.
    ASSERT_TRUE(saveCalibrationDataToPreference(target, writer, tab));
    app::shell::PreferenceManager reader(file());
    EXPECT_EQ(reader.getValidationType(), 2) << "the other writer's value survives";
    EXPECT_EQ((*reader.getUserPreference().calibrationData).at("brightness").toInteger(), 170);
}

}  // namespace
