/*
 * Checks the generation 4 models of the catalogue against tables of expected values. The fixture
 * builds all their definitions, and definitionsOf picks those that share a configuration. Lists,
 * maps and picture mode pages are turned into short texts by describe and page, so that one string
 * comparison covers content and order. Further tests cover the one short-form model, the release
 * years and variant names, and the place of these rows in the full row list.
 */
#include <gtest/gtest.h>

#include "CatalogueTestSupport.h"

namespace app::models {
namespace {

using namespace testing_support;

// Reads the configuration out of the row's generation-specific columns. It is meant for generation
// 4 rows, which is what the fixture collects.
LaterConfiguration configurationOf(const ModelRow& row)
{
    return std::get<LaterGenerationColumns>(row.columns).configuration;
}

// Expected values for all models of one configuration. The list fields hold the text that describe
// produces, such as "1,3,6" for a list and "12:100,13:100" for a map from picture mode to
// brightness. A single defaultGamut stands for the 1D LUT, 3D LUT and HDR defaults, and lutPages
// for both LUT pages, so a configuration in which these differ would need further fields.
struct ConfigurationCase {
    LaterConfiguration configuration;
    int models;
    bool dicom;
    bool threeDLut;
    bool schedulerAndSensor;
    const char* gamuts;
    T_E_GAMUT_TYPE defaultGamut;
    const char* brightness;
    std::int32_t defaultBrightness;
    const char* dicomBrightness;
    const char* lutPages;
    const char* dicomPage;
    const char* pictureModeBrightness;
    const char* oneDTier;  // simple and 1D, then both with a LUT profile
};

// These texts are compared character by character with the output of describe. Order and the
// absence of blanks therefore matter, and reordering a list in the catalogue fails the test even
// if its values stay the same.
constexpr const char* kSlotP3Gamuts = "1,3,6,7,8,14,4";
constexpr const char* kModeLutGamuts = "1,3,12,14,13,4";
constexpr const char* kOffice = "80,120,160,180,200,1000";
constexpr const char* kBright = "140,180,200,300,400,1000";
constexpr const char* kDicom = "250,300,400,500,600,1000";
constexpr const char* kFine = "40,60,80,100,120,140,160,180,200,1000";
constexpr const char* kStandardDicom = "150,160,170,180,190,200";
// The two tiers differ by five minutes. In both, the times with a LUT profile are ten minutes
// longer than those without: 30 becomes 40 here, and 25 becomes 35 in the short tier.
constexpr const char* kLongTier = "00:30:00 00:30:00 00:40:00 00:40:00";
constexpr const char* kShortTier = "00:25:00 00:25:00 00:35:00 00:35:00";

// The model counts add up to 24 (3 + 9 + 1 + 1 + 1 + 1 + 2 + 2 + 4), and the short form supplies
// the 25th model. Some rows are close neighbours: SlotDicom and SlotDicomLate differ only in
// whether picture mode 13 has a brightness, ModeLutA and ModeLutB only in whether mode 1 has one.
// Models without DICOM support still carry the standard DICOM brightness list, but their DICOM
// page is empty.
const ConfigurationCase kFullForms[] = {
    {LaterConfiguration::SlotSrgb, 3, false, false, false, kSlotP3Gamuts, GAMUT_SRGB, kOffice, 100, kStandardDicom,
     "12,13(12)", "(0)", "12:100,13:100", kLongTier},
    {LaterConfiguration::SlotP3, 9, false, false, false, kSlotP3Gamuts, GAMUT_P3_D65, kOffice, 100, kStandardDicom,
     "12,13(12)", "(0)", "12:100", kLongTier},
    {LaterConfiguration::SlotBright, 1, false, false, false, kSlotP3Gamuts, GAMUT_SRGB, kBright, 180,
     kStandardDicom, "12,13(12)", "(0)", "12:180", kLongTier},
    {LaterConfiguration::SlotBrightDci, 1, false, false, false, "1,3,6,7,8,9,4", GAMUT_SRGB, kBright, 180,
     kStandardDicom, "12,13(12)", "(0)", "12:180", kLongTier},
    {LaterConfiguration::SlotDicom, 1, true, false, false, "1,3,6,7,8,4", GAMUT_SRGB, kDicom, 500,
     "250,300,400,500", "12,13(12)", "12,13(12)", "12:500,13:500", kLongTier},
    {LaterConfiguration::SlotDicomLate, 1, true, false, false, "1,3,6,7,8,4", GAMUT_SRGB, kDicom, 500,
     "250,300,400,500", "12,13(12)", "12,13(12)", "12:500", kLongTier},
    {LaterConfiguration::ModeLutA, 2, false, true, false, kModeLutGamuts, GAMUT_P3_D65, kFine, 100, kStandardDicom,
     "1,9,4(1)", "(0)", "4:100,9:100", kShortTier},
    {LaterConfiguration::ModeLutB, 2, false, true, false, kModeLutGamuts, GAMUT_P3_D65, kFine, 100, kStandardDicom,
     "1,9,4(1)", "(0)", "1:100,4:100,9:100", kShortTier},
    {LaterConfiguration::ModeLutScheduled, 4, false, true, true, kModeLutGamuts, GAMUT_P3_D65, kFine, 100,
     kStandardDicom, "1,9,4(1)", "(0)", "1:100,4:100,9:100", kShortTier},
};

// Writes a picture mode page as its modes followed by the default in brackets. Modes 12 and 13
// with default 12 give "12,13(12)", and an empty page whose default is 0 gives "(0)".
std::string page(const std::vector<T_E_PICTUREMODE>& modes, T_E_PICTUREMODE defaultMode)
{
    return describe(modes) + "(" + describe(defaultMode) + ")";
}

// Googletest creates a new fixture object for each test, so every test starts with its own set of
// definitions.
class CatalogueLaterGeneration : public testing::Test {
protected:
    std::vector<Definition> definitions = definitionsOfGeneration(4);

    // Returns the matching definitions in catalogue order. The pointers lead into the definitions
    // member, so they hold only while the fixture lives and that vector is not resized. The result
    // is empty when no model has the configuration, so callers check its size.
    std::vector<const Definition*> definitionsOf(LaterConfiguration configuration) const
    {
        std::vector<const Definition*> found;
        for (const Definition& definition : definitions) {
            if (configurationOf(*definition.row) == configuration) {
                found.push_back(&definition);
            }
        }
        return found;
    }
};

// Walks the expected configurations and compares every model of each one with its row, so models
// that share a configuration must agree in all these values.
TEST_F(CatalogueLaterGeneration, EachFullFormConfigurationHoldsItsValues)
{
    for (const ConfigurationCase& expected : kFullForms) {
        SCOPED_TRACE(static_cast<int>(expected.configuration));
        const auto models = definitionsOf(expected.configuration);
        // Without this count a configuration that matched no model would skip the inner loop and
        // pass unnoticed.
        EXPECT_EQ(static_cast<int>(models.size()), expected.models);
        for (const Definition* definition : models) {
            const Record& r = definition->record;
            SCOPED_TRACE(std::string(definition->row->modelKey));
            EXPECT_EQ(r.bDicomSupport, expected.dicom);
            EXPECT_EQ(r.b3DLUTSupport, expected.threeDLut);
            // The scheduler and the reference sensor go together in these configurations, so one
            // expected flag serves both checks.
            EXPECT_EQ(r.bIsAutoSchedulerSupported, expected.schedulerAndSensor);
            EXPECT_EQ(r.bIsSupportedMeasuredValueOfReferenceSensor, expected.schedulerAndSensor);
            EXPECT_EQ(describe(r.stGamutInfo.listSupportedProfiles), expected.gamuts);
            EXPECT_EQ(r.stGamutInfo.e1DLUTDefaultGamut, expected.defaultGamut);
            EXPECT_EQ(r.stGamutInfo.e3DLUTDefaultGamut, expected.defaultGamut);
            EXPECT_EQ(r.stGamutInfo.eHDRDefaultGamut, expected.defaultGamut);
            EXPECT_EQ(describe(r.stBrightnessInfo.listBrightness), expected.brightness);
            EXPECT_EQ(r.stBrightnessInfo.iDefaultBrightness, expected.defaultBrightness);
            EXPECT_EQ(describe(r.stBrightnessInfo.listDICOMBrightness), expected.dicomBrightness);
            // The 1D and 3D LUT pages are compared with the same text, whether or not the model
            // supports a 3D LUT.
            EXPECT_EQ(page(r.st1DLUTPictureModeInfo.list1DLUTSupportedPictureModes,
                           r.st1DLUTPictureModeInfo.e1DLUTDefaultPictureMode),
                      expected.lutPages);
            EXPECT_EQ(page(r.st3DLUTPictureModeInfo.list3DLUTSupportedPictureModes,
                           r.st3DLUTPictureModeInfo.e3DLUTDefaultPictureMode),
                      expected.lutPages);
            EXPECT_EQ(page(r.stDICOMPictureModeInfo.listDICOMSupportedPictureModes,
                           r.stDICOMPictureModeInfo.eDICOMDefaultPictureMode),
                      expected.dicomPage);
            EXPECT_EQ(describe(r.mapPictureModeBrightness), expected.pictureModeBrightness);
            // The four durations are joined in the order of the tier texts: simple, 1D, simple
            // with LUT profile, 1D with LUT profile.
            EXPECT_EQ(r.strMaxSimpleCalibrationTime + " " + r.strMax1DCalibrationTime + " " +
                          r.strMaxSimpleCalibrationTimeWithLUTProfile + " " + r.str1DMaxCalibrationTimeWithLUTProfile,
                      expected.oneDTier);
            // What every full form shares, HDR pages included although HDR stays off.
            EXPECT_TRUE(r.bIsSelectPictureModeSupported && r.bIsScalerInternalPatternSupported);
            // Joined with "or", so either flag being set fails the check, whereas the line above
            // needs both of its flags set.
            EXPECT_FALSE(r.bIsHDRCalibrationSupported || r.bIsPeakBrightnessSupported);
            EXPECT_EQ(page(r.stHDRPictureModeInfo.listHDRSupportedPictureModes,
                           r.stHDRPictureModeInfo.eHDRDefaultPictureMode),
                      "5,6(5)");
            EXPECT_EQ(r.strMaxAccurate3DCalibrationTime, "02:00:02");
            EXPECT_EQ(r.strHDRPQCalibrationTime, "00:40:00");
            // The lookup uses at, which throws when the key is absent. The entry must therefore
            // exist and hold -1; an empty map would not do.
            EXPECT_EQ(r.stPeakBrightnessInfo.dTargetPeakBrightness.at(PEAK_BRIGHTNESS_NONE), -1);
            EXPECT_EQ(r.vectorKneeClipInfoHigh.size(), 3u);
            EXPECT_EQ(describe(r.stMaxCLLInfo.listMaxCLLValues), "500,1000,2000,4000,10000");
            EXPECT_EQ(r.eBackLightPanel, 31);
            EXPECT_EQ(r.e3DLUTUIType, 2);
        }
    }
}

// Pins the one model whose record is only partly filled. Its gamuts, 1D default and contrast
// ratios are set, while the pages and lists checked here stay as in a default record.
TEST_F(CatalogueLaterGeneration, TheShortFormLeavesItsPagesEmpty)
{
    const auto models = definitionsOf(LaterConfiguration::ShortForm);
    // Must stop the test on a wrong count, because front on an empty vector is undefined.
    ASSERT_EQ(models.size(), 1u);
    const Record& r = models.front()->record;
    EXPECT_FALSE(r.bIsSelectPictureModeSupported || r.bIsScalerInternalPatternSupported ||
                 r.bIsHDRCalibrationSupported || r.bIsPeakBrightnessSupported || r.bIs1DLUTwith3DLUTSupported);
    EXPECT_EQ(r.strMaxAccurate3DCalibrationTime, "02:00:00");
    EXPECT_EQ(r.strHDRPQCalibrationTime, "00:00:00");
    EXPECT_EQ(r.strHDRHLGCalibrationTimeWithLUTProfile, "00:00:00");
    EXPECT_EQ(describe(r.stGamutInfo.listSupportedProfiles), "1,3,6,7,8,4");
    EXPECT_EQ(r.stGamutInfo.e1DLUTDefaultGamut, GAMUT_SRGB);
    EXPECT_EQ(r.stGamutInfo.e3DLUTDefaultGamut, GAMUT_NONE);
    EXPECT_EQ(r.stGamutInfo.eHDRDefaultGamut, GAMUT_NONE);
    EXPECT_TRUE(r.stBrightnessInfo.listDICOMBrightness.empty());
    // Comparing with a value-initialised struct covers the default picture mode as well as the
    // list, which a check for an empty list would miss.
    EXPECT_EQ(r.st1DLUTPictureModeInfo, T_S_MODEL_1DLUT_PAGE_PICTURE_MODE_INFO{});
    EXPECT_EQ(r.stHDRPictureModeInfo, T_S_MODEL_HDR_PAGE_PICTURE_MODE_INFO{});
    EXPECT_EQ(r.stPeakBrightnessInfo, T_S_PEAKBRIGHTNESS_INFO{});
    EXPECT_TRUE(r.stMaxCLLInfo.listMaxCLLValues.empty());
    EXPECT_TRUE(r.vectorKneeClipInfoHigh.empty());
    EXPECT_TRUE(r.mapPictureModeBrightness.empty());
    EXPECT_EQ(r.eBackLightPanel, 26);
    EXPECT_EQ(r.e3DLUTUIType, 1);
    // The contrast ratios are not among the values left out: they equal those of the first SlotP3
    // model.
    EXPECT_EQ(r.stContrastRatioInfo, definitionsOf(LaterConfiguration::SlotP3).front()->record.stContrastRatioInfo);
}

// Counts the models by year and checks the rules for the exceptions: the 2022 model and the
// variants with a suffix are SlotP3, and the 2024 model is SlotDicomLate.
TEST_F(CatalogueLaterGeneration, YearsAndVariantNames)
{
    ASSERT_EQ(definitions.size(), 25u);
    std::map<std::string, int> years;
    int variants = 0;
    for (const Definition& definition : definitions) {
        const std::string_view key = definition.row->modelKey;
        const std::string& year = definition.record.strMonitorReleaseDate;
        ++years[year];
        if (year == "2022") {
            EXPECT_EQ(configurationOf(*definition.row), LaterConfiguration::SlotP3);
        }
        if (year == "2024") {
            EXPECT_EQ(configurationOf(*definition.row), LaterConfiguration::SlotDicomLate);
        }
        // An underscore in the key marks a variant. Keys without one are finished at this point,
        // so the lines below run for variants only.
        const auto underscore = key.find('_');
        if (underscore == std::string_view::npos) continue;
        ++variants;
        SCOPED_TRACE(std::string(key));
        EXPECT_EQ(configurationOf(*definition.row), LaterConfiguration::SlotP3);
        T_S_MONITOR_MODEL_INFORMATION bare;
        // The part before the underscore must not be a catalogue key itself. For a key ending in
        // "_EMI", the name without that ending has to miss, so a variant cannot be mistaken for an
        // extra form of a listed model.
        EXPECT_FALSE(builtCatalogue().GetMonitorProfileInformation(std::string(key.substr(0, underscore)), bare));
    }
    EXPECT_EQ(variants, 2);
    // Comparing the whole map also rejects any other year. The counts 1 + 23 + 1 give the 25
    // definitions asserted at the start.
    EXPECT_EQ(years, (std::map<std::string, int>{{"2022", 1}, {"2023", 23}, {"2024", 1}}));
}

// Checks the position of these rows in the full list, then that looking each one up by key returns
// the record built from its own row.
TEST_F(CatalogueLaterGeneration, AreSentLastAndEachOnce)
{
    const auto rows = catalogueModelRows();
    ASSERT_EQ(rows.size(), 100u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Works in both directions: a generation 4 row before index 75 fails, and so does an
        // earlier generation at or after it. Indices 75 to 99 are the 25 models of this
        // generation.
        EXPECT_EQ(generationOf(rows[i]) == 4, i >= 75) << rows[i].modelKey;
    }
    for (const Definition& definition : definitions) {
        T_S_MONITOR_MODEL_INFORMATION stored;
        ASSERT_TRUE(builtCatalogue().GetMonitorProfileInformation(std::string(definition.row->modelKey), stored));
        // The registry keeps the first record added under a key. If an earlier row used the same
        // key with other values, the stored record would differ from this definition.
        EXPECT_EQ(stored, definition.record) << definition.row->modelKey;
    }
}

}  // namespace
}  // namespace app::models
