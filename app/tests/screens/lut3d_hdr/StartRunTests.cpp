/*
 * Checks what the calibrate and reserve buttons of the 3D LUT and HDR tabs do to the target
 * record, and what they then pass on. A test sets the flags of a FakeWorld, builds a tab from its
 * ports, calls viewDidLoad, edits the target or the typed fields, and presses a button. Calibrate
 * is observed through the published target, the menu notices and the launched modes; reserve
 * through the saved record and the writer that goes with it. The last test connects the save port
 * to the real preference writer and reads the resulting file back.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <QXmlStreamReader>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TabFixtures.h"
#include "screens/lut3d_hdr/HdrTabState.h"
#include "screens/lut3d_hdr/Lut3dTabState.h"
#include "screens/data/CalibrationDataStore.h"
#include "shell/PreferenceManager.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;
using lut3d_hdr_tests::FakeWorld;
using lut3d_hdr_tests::instrument;

// A slider that stands at 120 in a range of 80 to 210. Setting it hands the brightness back as
// given, so the port itself does not clamp or round.
Lut3dSliderPort fixedSlider() {
    Lut3dSliderPort port;
    port.sliderValue = [] { return 120; };
    port.sliderRange = [] { return std::pair{80, 210}; };
    port.setSliderValue = [](std::int32_t brightness) { return brightness; };
    return port;
}

// Calibrate on the 3D LUT tab: what the target carries into the run, per model and form.
TEST(Screens, TabStart3DLUTCompletesItsTargetTable) {
    const struct {
        const char* name;
        bool gammaOptions;      // the model offers gamma options
        std::int32_t gammaOption;
        bool gamutMapping;
        bool manual;
        const char* x;
        const char* y;
        bool contrastOffered;
        // With gamma options offered, option 1 ends at 3.3 and option 2 at 3.4. Option 0, or a
        // model that does not offer the options, ends at -1.
        float systemGamma;      // expected
        // Without gamut mapping the run is expected to use gamut 1; otherwise the value read just
        // before the press has to survive it.
        std::int32_t gamut;     // expected; 0: the tab's own
        // A manual point needs both texts to be readable: "0.31x" beside a valid "0.3290" leaves
        // the whole pair at the earlier 0.25. With the manual point off, the pair is cleared to 0.
        double manualX;         // expected
        double manualY;
    } rows[] = {
        {"sRGB option", true, 1, true, false, "", "", true, 3.3F, 0, 0.0, 0.0},
        {"BT.1886 option", true, 2, true, false, "", "", true, 3.4F, 0, 0.0, 0.0},
        {"options not offered", false, 2, true, false, "", "", true, -1.0F, 0, 0.0, 0.0},
        {"no gamut mapping", true, 0, false, false, "", "", false, -1.0F, 1, 0.0, 0.0},
        {"manual point", true, 0, true, true, "0.3127", "0.3290", true, -1.0F, 0, 0.3127, 0.3290},
        {"manual point unreadable", true, 0, true, true, "0.31x", "0.3290", true, -1.0F, 0, 0.25, 0.25},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeWorld world;
        world.instruments.push_back(instrument("i1Display Pro"));
        world.model.bIsGammaSelectionSupportedInCalibrationTab = row.gammaOptions;
        world.model.bIsEnablebContrastRatioSelection3DLUTTab = row.contrastOffered;
        world.gamutMapping = row.gamutMapping;
        Lut3dTabState tab(world.ports(), fixedSlider());
        tab.viewDidLoad();
        // Bound by reference, so the checks after the press read the tab's own record as the press
        // left it.
        MainViewData& target = *tab.target();
        target.iGammaOption = row.gammaOption;
        target.fSystemGamma = -1.0F;
        target.bManualWhitePoint = row.manual;
        // The starting values differ from the expected results, so a step that is left out shows
        // up: 0.25 must turn into 0 or the typed number, and the contrast ratio of 1000 must drop
        // to 0 where contrast is not offered.
        target.dManualWhitepointX = 0.25;
        target.dManualWhitepointY = 0.25;
        target.dWhiteContrastRatio = 1000.0;
        tab.whitePointXText = QString::fromLatin1(row.x);
        tab.whitePointYText = QString::fromLatin1(row.y);
        const std::int32_t ownGamut = target.colorGamut;
        // Reset after loading, so that the count checked below covers the press alone.
        world.publications = 0;

        tab.onCalibrationBtnClicked();
        EXPECT_FLOAT_EQ(target.fSystemGamma, row.systemGamma);
        EXPECT_EQ(target.colorGamut, row.gamut == 0 ? ownGamut : row.gamut);
        EXPECT_DOUBLE_EQ(target.dManualWhitepointX, row.manualX);
        EXPECT_DOUBLE_EQ(target.dManualWhitepointY, row.manualY);
        EXPECT_EQ(target.bContrastRatioSelected, row.contrastOffered);
        EXPECT_DOUBLE_EQ(target.dWhiteContrastRatio, row.contrastOffered ? 1000.0 : 0.0);
        EXPECT_EQ(target.calibrationMode, 3);
        EXPECT_EQ(target.calibratorInfo, 9);
        // Compares identity, not contents: the published target has to be the tab's own record.
        EXPECT_EQ(world.published, tab.target());
        EXPECT_GE(world.publications, 1);
        // Comparing whole vectors also fixes the count, so a second menu notice or a second launch
        // would fail.
        EXPECT_EQ(world.previousMenus, std::vector<std::int64_t>{kMenuType3DLUT});
        EXPECT_EQ(world.launchedModes, std::vector<std::int32_t>{3});
    }
}

TEST(Screens, TabStartStartNothingWhileTheEngineStarts) {
    FakeWorld world;
    world.instruments.push_back(instrument("i1Display Pro"));
    world.appInitInProgress = true;
    Lut3dTabState tab(world.ports(), fixedSlider());
    tab.viewDidLoad();
    // Set after loading, so the instrument number that a full start writes, 9 in the table above,
    // would be noticed here. The press must stop before that step.
    tab.target()->calibratorInfo = 0;
    tab.onCalibrationBtnClicked();
    EXPECT_EQ(world.previousMenus, std::vector<std::int64_t>{kMenuType3DLUT}) << "the menu is told first";
    EXPECT_TRUE(world.launchedModes.empty());
    EXPECT_EQ(tab.target()->calibratorInfo, 0);
}

// Calibrate on the HDR tab: the knee fields travel with a PQ option on a knee
// model, and the option the monitor uses lands in the tab's own record.
TEST(Screens, TabStartHDRCarriesKneesAndTheActualOption) {
    const struct {
        const char* name;
        std::int32_t option;
        bool kneeModel;
        // The option after translation by the port below: 1 becomes 3 and 2 becomes 4.
        std::int32_t actual;   // expected option after the start
        // Five knees need both the PQ option and a knee model. In the other rows the count is 0
        // and the knee values are cleared.
        int knees;             // expected count
        float gamma;
    } rows[] = {
        {"PQ clip on a knee model", 1, true, 3, 5, 2.2F},
        {"PQ on a model without knee", 1, false, 3, 0, 2.2F},
        {"HLG", 2, true, 4, 0, 3.2F},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeWorld world;
        world.menuType = kMenuTypeHDR;
        world.instruments.push_back(instrument("i1Display Pro"));
        world.model.bIsSelectKneePointSupported = row.kneeModel;
        world.model.bIsEnablebContrastRatioSelectionHDRTab = false;
        SetupTabPorts ports = world.ports();
        // The results differ from the options passed in, which shows that the record received the
        // port's answer and not the option chosen on the tab. The override has to be in place
        // before the ports are moved into the tab.
        ports.actualHDROption = [](std::int32_t option) { return option == 2 ? 4 : option == 1 ? 3 : option; };
        HdrTabState tab(std::move(ports));
        tab.viewDidLoad();
        tab.kneeFieldValues = [] { return std::array<float, HdrTabState::kKneeRows>{100.0F, 50.0F, 60.0F, 70.0F, 80.0F}; };
        MainViewData& target = *tab.target();
        target.iInputHDROption = row.option;
        // The prefill tells three outcomes apart: 60 at index 2 means the field was copied, 0
        // means it was cleared, and 7 means the entry was left alone.
        for (float& knee : target.fKneePoints) knee = 7.0F;

        tab.onCalibrationBtnClicked();
        EXPECT_EQ(target.iInputHDROption, row.actual);
        EXPECT_FLOAT_EQ(target.gamma, row.gamma);
        EXPECT_EQ(target.iNoOfKneePoints, row.knees);
        EXPECT_FLOAT_EQ(target.fKneePoints[2], row.knees == 5 ? 60.0F : 0.0F);
        EXPECT_FLOAT_EQ(target.fKneePoints[5], 7.0F) << "entries past the fifth are never touched";
        EXPECT_FALSE(target.bContrastRatioSelected);
        EXPECT_EQ(target.calibrationMode, 4);
        EXPECT_EQ(world.previousMenus, std::vector<std::int64_t>{kMenuTypeHDR});
        EXPECT_EQ(world.launchedModes, std::vector<std::int32_t>{4});
    }
}

}  // namespace

namespace {

// The scheduler model alone decides whether the button is shown. Enabling it takes all three
// flags: a scheduler model with the reservation on but no built-in sensor shows a disabled button.
TEST(Screens, TabStartReservationButtonTable) {
    const struct {
        bool schedulerModel;
        bool reservationOn;
        bool builtInSensor;
        bool shown;
        bool enabled;
    } rows[] = {
        {true, true, true, true, true},   {true, false, true, true, false}, {true, false, false, true, false},
        {true, true, false, true, false}, {false, true, true, false, false},
    };
    for (const auto& row : rows) {
        FakeWorld world;
        world.schedulerModel = row.schedulerModel;
        world.reservationOn = row.reservationOn;
        world.builtInSensor = row.builtInSensor;
        Lut3dTabState tab(world.ports(), fixedSlider());
        tab.viewDidLoad();
        tab.updateConfigureReservationButtonState();
        EXPECT_EQ(tab.reservationShown, row.shown) << row.schedulerModel << row.reservationOn << row.builtInSensor;
        EXPECT_EQ(tab.reservationEnabled, row.enabled) << row.schedulerModel << row.reservationOn << row.builtInSensor;
    }
}

// The reservation button stores the target first, then opens the reservation
// view and restarts the scheduler; the writer follows the tab's own queries.
TEST(Screens, TabStartSaveWithTheirOwnQueriesThenReserve) {
    FakeWorld world;
    world.instruments.push_back(instrument("i1Display Pro"));
    // The two contrast flags are set to opposite values, so the writer's flag reveals which tab's
    // query was used.
    world.model.bIsEnablebContrastRatioSelection3DLUTTab = true;
    world.model.bIsEnablebContrastRatioSelectionCalibrationTab = false;
    world.model.bIsGammaSelectionSupportedInCalibrationTab = true;
    world.gamutMapping = true;
    Lut3dTabState tab(world.ports(), fixedSlider());
    tab.viewDidLoad();
    tab.whitePointXText = QStringLiteral("0.3000");
    tab.whitePointYText = QStringLiteral("0.3100");
    tab.onReserveButtonClicked();
    EXPECT_EQ(world.reservationCalls, (std::vector<std::string>{"save", "reservation view", "scheduler"}));
    ASSERT_EQ(world.saves.size(), 1U);
    // A recorded save is a pair of the target and its writer; this takes the writer.
    const CalibrationDataWriter& writer = world.saves.front().second;
    EXPECT_EQ(writer.calibrationMode, 3);
    EXPECT_TRUE(writer.isContrastRatioSupported) << "the 3D LUT tab's query, not the standard tab's";
    EXPECT_TRUE(writer.isGammaOptionsSupported);
    EXPECT_TRUE(writer.isGamutMappingSupportedSRGB);
    EXPECT_TRUE(writer.isWhitePointEditSupported);
    EXPECT_EQ(writer.calibratorType, 9) << "the pop-up's instrument";
    // The typed text reaches the writer as numbers: "0.3000" arrives as 0.3 and "0.3100" as 0.31.
    EXPECT_DOUBLE_EQ(writer.typedWhitePoint.x, 0.3);
    EXPECT_DOUBLE_EQ(writer.typedWhitePoint.y, 0.31);
    // Reserving prepares the same kind of record as calibrating, but must not launch a run.
    EXPECT_TRUE(world.launchedModes.empty());
}

TEST(Screens, TabStartHDRSavesItsKneesAndActualOption) {
    FakeWorld world;
    world.menuType = kMenuTypeHDR;
    world.instruments.push_back(instrument("i1Display Pro"));
    world.model.bIsEnablebContrastRatioSelectionHDRTab = false;
    SetupTabPorts ports = world.ports();
    // Option 1 is translated to 3, so finding 3 in the saved record shows that the translation
    // happens before the save and not only before a run.
    ports.actualHDROption = [](std::int32_t option) { return option == 1 ? 3 : option; };
    HdrTabState tab(std::move(ports));
    tab.viewDidLoad();
    tab.kneeFieldValues = [] { return std::array<float, HdrTabState::kKneeRows>{100.0F, 50.0F, 60.0F, 70.0F, 80.0F}; };
    tab.target()->iInputHDROption = 1;
    tab.onReserveButtonClicked();
    ASSERT_EQ(world.saves.size(), 1U);
    const auto& [stored, writer] = world.saves.front();
    EXPECT_EQ(stored.iInputHDROption, 3);
    EXPECT_EQ(stored.iNoOfKneePoints, 5);
    EXPECT_FLOAT_EQ(stored.fKneePoints[2], 60.0F);
    EXPECT_EQ(writer.calibrationMode, 4);
    EXPECT_FALSE(writer.isContrastRatioSupported);
    EXPECT_FALSE(writer.isGammaOptionsSupported);
}

}  // namespace

namespace {

using namespace app::lut3d_hdr;
using lut3d_hdr_tests::FakeWorld;
using lut3d_hdr_tests::instrument;

// The "CalibrationData" dictionary of a preference file as plistutil prints
// it: key -> property-list element ("integer", "real", "true", "array", ...).
std::map<std::string, std::string> storedTargetTypes(const std::filesystem::path& file) {
    // The tool writes XML to standard output, so the parser below does not depend on the format
    // the preference file is stored in. The quotes keep a path with spaces in one argument.
    const std::string command = std::string(LUMIVANE_PLISTUTIL) + " -f xml -i '" + file.string() + "' -o -";
    // The deleter closes the pipe on return and is not called for a null pointer. If the pipe
    // cannot be opened, the XML stays empty and so does the returned map, which then fails the
    // caller's comparison.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string xml;
    // A line longer than the buffer arrives in several pieces, and appending them joins it again.
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) xml += buffer;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::map<std::string, std::string> types;
    QString key;
    // Depth 1 is the root dictionary; its "CalibrationData" value is at depth 2.
    int depth = 0;
    // True while the reader is within the "CalibrationData" value, so that entries of other
    // dictionaries at the same depth are not collected.
    bool inside = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            // Tested before the decrement: depth is still 2 when the dictionary's own end tag
            // arrives. Its entries do not reach this branch, because their end tags are consumed
            // further down.
            if (inside && depth == 2) inside = false;
            --depth;
            continue;
        }
        // The plist wrapper is not counted, which puts the root dictionary at depth 1. Its end tag
        // does lower the depth, to -1, but no element follows it.
        if (!reader.isStartElement() || reader.name() == QStringLiteral("plist")) continue;
        ++depth;
        if (reader.name() == QStringLiteral("key")) {
            // Reading the text also consumes the key's end tag, so the loop will not see it and
            // the depth has to be lowered by hand. Otherwise the value after the key would be
            // counted one level too deep.
            key = reader.readElementText();
            --depth;
            continue;
        }
        if (depth == 2 && key == QStringLiteral("CalibrationData")) {
            inside = true;
        } else if (inside && depth == 3) {
            // For a brightness entry, the key raises the depth from 2 to 3 and back, then its
            // integer element raises it to 3 again and is stored as "brightness" -> "integer".
            types[key.toStdString()] = reader.name().toString().toStdString();
            // Skips to the element's end tag, taking an array's items with it. The array is
            // therefore recorded as one entry, and the depth is again lowered by hand.
            reader.skipCurrentElement();
            --depth;
        }
    }
    return types;
}

// Reads in binary mode so that two versions of the file can be compared byte for byte. A file that
// cannot be opened gives an empty string, not an error.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// A preference file of the test's own.
class StoredTarget {
public:
    StoredTarget() = default;
    ~StoredTarget() { std::filesystem::remove_all(m_folder); }
    std::filesystem::path file() const { return m_folder / "GlobalPreferences.plist"; }
    // The tab's save goes through the shared writer into this file.
    void connect(SetupTabPorts& ports) {
        // The lambda keeps a pointer to this object, so the StoredTarget must outlive any tab that
        // holds these ports. The test below declares it before the tab for that reason.
        ports.saveCalibrationData = [this](MainViewData& target, const CalibrationDataWriter& writer) {
            return saveCalibrationDataToPreference(target, writer, store);
        };
    }

private:
    static std::filesystem::path freshFolder() {
        // Google Test returns null here when no test is running, so a StoredTarget may only be
        // created inside a test.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep parallel runs and different tests apart. Table
        // rows of one test share the name, so the folder is emptied before use.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("lumivane-tab-save-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    // Must stay declared above store: members are initialised in declaration order, and store's
    // initialiser calls file(), which reads this path.
    std::filesystem::path m_folder = freshFolder();

public:
    app::shell::PreferenceManager store{file()};
};

// The reservation button stores exactly the tab's keys, with their types; the
// contrast key follows the tab's own contrast query; a second press with
// nothing changed leaves the file as it was.
TEST(Screens, TabStartSaveWritesTheTabsDictionary) {
    // Keys expected in each row, whichever tab is used. A property list writes a boolean as an
    // element named after its value, which is why the two drawing flags have the type "true".
    const std::map<std::string, std::string> common{
        {"brightness", "integer"}, {"colorTemp", "integer"},     {"colorSpace", "integer"},     {"gamma", "real"},
        {"colorGamut", "integer"}, {"calibrationMode", "integer"}, {"calibratorInfo", "integer"}, {"bDrawCIE", "true"},
        {"bDrawWhitePoint", "true"}, {"whitePointX", "real"},   {"whitePointY", "real"},       {"RedX1", "real"},
        {"RedY1", "real"},         {"GreenX2", "real"},         {"GreenY2", "real"},           {"BlueX3", "real"},
        {"BlueY3", "real"},        {"PictureMode", "integer"}};
    const std::map<std::string, std::string> lut3d{{"E_3DLUTMode", "integer"}};
    const std::map<std::string, std::string> hdr{{"INPUT_HDR_OPTION_KEY", "integer"}, {"PEAK_BRIGHTNESS_KEY", "integer"},
                                                 {"SYSTEM_GAMMA_KEY", "real"},      {"NO_KNEE_POINTS_KEY", "integer"},
                                                 {"KNEE_POINTS_LIST_KEY", "array"}};
    const struct {
        const char* name;
        bool hdrTab;
        // The two contrast columns are opposite in each row, so asking the wrong tab's query would
        // add or drop the dWhiteContrastRatio key.
        bool ownContrast;       // the tab's own contrast query
        bool standardContrast;  // the standard tab's query
        bool whitePoints;
    } rows[] = {
        {"3D LUT, own contrast", false, true, false, true},
        {"3D LUT, the standard tab's contrast only", false, false, true, false},
        {"HDR, own contrast", true, true, false, false},
        {"HDR, the standard tab's contrast only", true, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StoredTarget stored;
        FakeWorld world;
        world.instruments.push_back(instrument("i1Display Pro"));
        world.gamutMapping = true;
        world.model.bIsEnablebContrastRatioSelection3DLUTTab = row.ownContrast;
        world.model.bIsEnablebContrastRatioSelectionHDRTab = row.ownContrast;
        world.model.bIsEnablebContrastRatioSelectionCalibrationTab = row.standardContrast;
        world.model.bIsEnableWhitepointTextBox3DLUTTab = row.whitePoints;
        world.model.bIsEnableWhitepointTextBoxHDRTab = row.whitePoints;
        if (row.hdrTab) world.menuType = kMenuTypeHDR;
        SetupTabPorts ports = world.ports();
        stored.connect(ports);
        // viewDidLoad is called on the concrete type before the pointer is handed over; after
        // that, the shared base lets the same steps run for both tabs.
        std::unique_ptr<SetupTabState> tab;
        if (row.hdrTab) {
            auto made = std::make_unique<HdrTabState>(std::move(ports));
            made->viewDidLoad();
            tab = std::move(made);
        } else {
            auto made = std::make_unique<Lut3dTabState>(std::move(ports), fixedSlider());
            made->viewDidLoad();
            tab = std::move(made);
        }
        // Both flags are switched on so that their stored type matches the "true" in the expected
        // map; a false flag would be read back as "false".
        tab->target()->bDrawCIE = true;
        tab->target()->bDrawWhitePoint = true;

        tab->onReserveButtonClicked();
        std::map<std::string, std::string> expected = common;
        // Both iterators hang on the same condition, because a range has to begin and end in one
        // map.
        expected.insert(row.hdrTab ? hdr.begin() : lut3d.begin(), row.hdrTab ? hdr.end() : lut3d.end());
        if (row.whitePoints) expected.insert({{"dManualWhitepointX", "real"}, {"dManualWhitepointY", "real"}});
        if (row.ownContrast) expected.insert({"dWhiteContrastRatio", "real"});
        // Comparing whole maps catches a surplus key as well as a missing one or a wrong type.
        EXPECT_EQ(storedTargetTypes(stored.file()), expected);

        const std::string first = bytesOf(stored.file());
        // Without this check, a file that was not written would give two empty strings below and
        // pass as unchanged.
        ASSERT_FALSE(first.empty());
        tab->onReserveButtonClicked();
        EXPECT_EQ(bytesOf(stored.file()), first) << "nothing changed, nothing written";
        // Shows that the equality above has meaning: the same button does rewrite the file once
        // the record differs.
        tab->target()->brightness += 10;
        tab->onReserveButtonClicked();
        EXPECT_NE(bytesOf(stored.file()), first) << "a changed target is stored";
    }
}

}  // namespace
