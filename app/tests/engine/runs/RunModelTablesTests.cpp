/*
 * Checks the per-model tables of run control from two sides: the shipped product data must load
 * with the expected counts and look-ups, and product data with a faulty section must be refused
 * with an error that names the fault. The faulty data has to get through ProductData::parse first,
 * so the refusal under test is the one from RunModelTables::fromProductData.
 */
#include <gtest/gtest.h>

#include "RunsTestBench.h"

namespace runstest {
namespace {

using lumivane::manager::RunModelTables;
using lumivane::productdata::ProductData;

TEST(RunModelTables, TheShippedTablesHoldEveryModelTheyNeed) {
    const RunModelTables tables = shippedRunModelTables();
    EXPECT_EQ(tables.pictureModeModelCount(), 33u);
    EXPECT_EQ(tables.panelTypeModelCount(e_CALIBRATOR_I1DISPLAY_PRO), 1u);
    EXPECT_EQ(tables.panelTypeModelCount(e_CALIBRATOR_KEST), 32u);
    EXPECT_EQ(tables.panelTypeFor(e_CALIBRATOR_I1DISPLAY_PRO, "27LVP01"), 3);
    // The model is listed for the other calibrator only: a look-up needs the calibrator and the
    // model to match, or it gives no value.
    EXPECT_EQ(tables.panelTypeFor(e_CALIBRATOR_SPYDERX, "27LVP01"), std::nullopt);
    EXPECT_FALSE(tables.showsCalibrationStatesAsPictureModes("27LVM07"));
}

TEST(RunModelTables, AMalformedSectionIsAClearError) {
    // The panel type half alone. Three cases put a picture mode section in front of it; the last
    // uses it as it is, to leave that section out.
    const char* valid = R"("backLightPanelTypes": {"i1DisplayPro": [], "makersCalibrator": []})";
    const struct {
        std::string body;
        // Text that the error must contain.
        const char* named;
    } cases[] = {
        {std::string(R"("calibrationStatePictureModeModels": {"models": ["A", "A"]}, )") + valid, "repeats \"A\""},
        {std::string(R"("calibrationStatePictureModeModels": {"models": [3]}, )") + valid, "entry 0"},
        {std::string(R"("calibrationStatePictureModeModels": {}, )") + valid, "\"models\""},
        {R"("calibrationStatePictureModeModels": {"models": []}, "backLightPanelTypes": {"i1DisplayPro": [{"model": "X", "panelType": 256}], "makersCalibrator": []})",
         "i1DisplayPro"},
        {R"("calibrationStatePictureModeModels": {"models": []}, "backLightPanelTypes": {"i1DisplayPro": []})",
         "makersCalibrator"},
        {valid, "calibrationStatePictureModeModels\": missing"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.body);
        const auto data = ProductData::parse(QByteArray::fromStdString("{\"format\": 1, " + testCase.body + "}"),
                                             QStringLiteral("test"));
        ASSERT_TRUE(data) << data.error.toStdString();
        const auto loaded = RunModelTables::fromProductData(*data.data);
        EXPECT_FALSE(loaded.tables.has_value());
        EXPECT_NE(loaded.error.toStdString().find(testCase.named), std::string::npos) << loaded.error.toStdString();
    }
}

}  // namespace
}  // namespace runstest
