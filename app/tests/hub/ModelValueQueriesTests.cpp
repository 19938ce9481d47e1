/*
 * Checks the queries that turn a monitor model's profile and the facade's answers into HDR
 * options, peak brightness options, gamuts, primaries and brightness presets. Each test sets the
 * fake facade first and then calls hub_queries on the hub. The expected numbers rest on the two
 * models that the fixture's SetUp adds, so changing those entries changes the results here.
 */
#include "shell/hub/ModelValueQueries.h"

#include "HubTestSupport.h"
#include "engine/values/GamutTable.h"

namespace {

using ModelValueQueries = HubTest;

TEST_F(ModelValueQueries, WritesTheSupportedHDROptionIntoTheCurrentTarget) {
    struct Case {
        const char* model;
        std::int32_t requested;
        std::int32_t used;
    };
    // The same request can end differently per model: 2 becomes 4 on the plain model but stays 2
    // on the combined one.
    const Case cases[] = {
        {kPlainModel, 2, 4},        // feature 5
        {kPlainModel, 1, 0},
        {kCombinedLutModel, 1, 3},  // feature 1
        {kCombinedLutModel, 2, 2},
        {kPlainModel, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.requested);
        m_engine->modelName = c.model;
        // A new target for each case keeps the option written by the previous case from showing up
        // in the zero check below.
        auto target = std::make_shared<MainViewData>();
        m_hub->updateCurrentCalibrationData(target);
        EXPECT_EQ(hub_queries::actualHDROptionFor(*m_hub, c.requested), c.used);
        EXPECT_EQ(target->iInputHDROption, 0) << "the read-only query writes nothing";
        // Must follow the zero check, since this query returns the same option but also stores it
        // in the target.
        EXPECT_EQ(hub_queries::readActualHDROptionBasedOnMonitorProfile(*m_hub, c.requested), c.used);
        EXPECT_EQ(target->iInputHDROption, c.used);
    }
    // With no target there is nowhere to store the option, yet the answer must still come back.
    // The last case left the plain model selected, so 2 gives 4 again.
    m_hub->updateCurrentCalibrationData(nullptr);
    EXPECT_EQ(hub_queries::readActualHDROptionBasedOnMonitorProfile(*m_hub, 2), 4);
}

TEST_F(ModelValueQueries, MapsThePeakBrightnessTheMonitorReports) {
    // The raw values are codes with gaps, not a range: 1 gives 2 and 256 gives 3. A value outside
    // the table, such as 300, gives 0.
    const std::pair<std::uint16_t, std::int32_t> cases[] = {{0, 1}, {1, 2}, {256, 3}, {257, 4}, {258, 5}, {300, 0}};
    for (const auto& [raw, option] : cases) {
        m_engine->rawPeakBrightness = raw;
        EXPECT_EQ(hub_queries::findPeakBrightnessOption(*m_hub, 5), option) << raw;
    }
}

TEST_F(ModelValueQueries, TakesTheModelDefaultGamutForCalibrationPictureModes) {
    m_engine->modelName = kPlainModel;
    m_hub->readCurrentMonitorProfileInfo();
    EXPECT_EQ(hub_queries::findGamutForPictureMode(*m_hub, 1), 3);
    // Turned on after the profile was read, with no second read. Mode 12 then expects 14 while
    // mode 9 still expects 3, so the flag alone does not decide the gamut.
    m_engine->supports3DLUT = true;
    EXPECT_EQ(hub_queries::findGamutForPictureMode(*m_hub, 12), 14);
    EXPECT_EQ(hub_queries::findGamutForPictureMode(*m_hub, 9), 3);
}

TEST_F(ModelValueQueries, PrefersTheCataloguePrimariesToTheFallbackRows) {
    // Counts catalogue hits, because with an empty catalogue every gamut would take the fallback
    // branch and the loop would still pass.
    int fromCatalogue = 0;
    for (std::int32_t gamut = 1; gamut <= 14; ++gamut) {
        SCOPED_TRACE(gamut);
        const ClrSpaceTraiangleCoords answer = hub_queries::findRGBForColorGamut(*m_hub, gamut);
        app::models::T_S_GAMUT_INFORMATION record;
        if (m_hub->readProfileManager().GetGamutInformation(static_cast<app::models::T_E_GAMUT_TYPE>(gamut), record)) {
            ++fromCatalogue;
            EXPECT_EQ(answer.RedX1, record.dRedX);
            EXPECT_EQ(answer.RedY1, record.dRedY);
            EXPECT_EQ(answer.GreenX2, record.dGreenX);
            EXPECT_EQ(answer.GreenY2, record.dGreenY);
            EXPECT_EQ(answer.BlueX3, record.dBlueX);
            EXPECT_EQ(answer.BlueY3, record.dBlueY);
        } else {
            const ClrSpaceTraiangleCoords fallback = app::values::fallbackPrimaries(gamut);
            EXPECT_EQ(answer.RedX1, fallback.RedX1);
            EXPECT_EQ(answer.GreenY2, fallback.GreenY2);
            EXPECT_EQ(answer.BlueY3, fallback.BlueY3);
        }
    }
    // At least one gamut comes from the catalogue.
    EXPECT_GT(fromCatalogue, 0);
}

TEST_F(ModelValueQueries, TakesBrightnessPresetsFromTheConnectedModel) {
    app::values::BrightnessModelLists lists;
    // The model has to be in a preset list as well as connected. Its profile holds a brightness
    // for sRGB only, so that mode gives 90, while AdobeRGB keeps the 400 passed in.
    lists.pictureModePresets[app::values::BrightnessModelLists::R] = {kPlainModel};
    m_engine->modelName = kPlainModel;
    EXPECT_EQ(hub_queries::findBrightnessValueForPictureMode(*m_hub, lists, 400, kPlainModel, false, "sRGB"), 90);
    EXPECT_EQ(hub_queries::findBrightnessValueForPictureMode(*m_hub, lists, 400, kPlainModel, false, "AdobeRGB"), 400);
}

}  // namespace
