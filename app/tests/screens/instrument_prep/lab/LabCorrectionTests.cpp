#include "LabTestBench.h"

#include "screens/instrument_prep/ReferenceSensorCorrection.h"

namespace {

using app::prep::CorrectionOutcome;
using app::prep::S_MEASURED_VALUE_LIST;

constexpr int kPatches[12][3] = {{0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {0, 0, 255},
                                 {32, 32, 32},    {64, 64, 64},    {128, 128, 128}, {192, 192, 192},
                                 {255, 255, 255}, {255, 255, 0},   {255, 0, 255},   {0, 255, 255}};

// What a reference instrument on the sensor's spot reads for a patch.
lab::Xyz reference(lab::LabApplication& lab, int red, int green, int blue) {
    lab.showHostPatch(red, green, blue);
    return lab.monitor().emissionAt(lab::VirtualMonitor::kBuiltInSensorPosition);
}

}  // namespace

// The correction measured through the manager on the lab (reference values
// from a table measured on the sensor's spot): its file appears under the
// history folder, and readings through the built-in sensor then match the
// reference instrument.
TEST_F(Screens, PreparationLabCorrectionMakesTheSensorReadLikeTheReference) {
    placeBuiltInSensor();
    ASSERT_EQ(connect(), 0);
    ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_BUILT_IN_SENSOR, e_MODE_GENERIC, {}), 0);
    S_MEASURED_VALUE_LIST table;
    for (int i = 0; i < 12; ++i) {
        const lab::Xyz xyz = reference(*lab, kPatches[i][0], kPatches[i][1], kPatches[i][2]);
        table.entries[i] = {kPatches[i][0], kPatches[i][1], kPatches[i][2], xyz.X, xyz.Y, xyz.Z};
    }
    app::prep::CorrectionPorts ports = app::prep::managerCorrectionPorts(
        managerSource(), [] { return std::string("LAB/27"); }, [] { return true; },
        [] { return std::int32_t{19}; });
    ports.monitorStoresReferenceValues = [] { return false; };
    ports.isTableModel = [](const std::string& model) { return model == "LAB/27"; };
    ports.fillTableReference = [&table](const std::string&, S_MEASURED_VALUE_LIST& list, int count) {
        if (count != 12) return false;
        std::copy(table.entries.begin(), table.entries.begin() + 12, list.entries.begin());
        return true;
    };
    app::prep::ReferenceSensorCorrection correction(ports);
    ASSERT_TRUE(correction.isRequired());
    ASSERT_EQ(correction.measure({}), CorrectionOutcome::Stored);

    const auto history = m_data / "Lumivane" / "Calibration History";
    ASSERT_TRUE(std::filesystem::exists(history));
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(history)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(entry.path().parent_path().parent_path(), history) << "one folder inside the history";
        EXPECT_EQ(entry.path().filename().string().rfind("COLOR_CALIBRATION_SENSOR_CorrectionMatrix_", 0), 0U);
    }
    EXPECT_EQ(files, 1);

    for (const lab::HostPatch patch : {lab::HostPatch{255, 255, 255}, lab::HostPatch{200, 40, 90}}) {
        SCOPED_TRACE(std::to_string(patch.red) + "," + std::to_string(patch.green) + "," + std::to_string(patch.blue));
        const lab::Xyz truth = reference(*lab, patch.red, patch.green, patch.blue);
        CalibratorOutputInformation reading;
        ASSERT_EQ(manager->MCCEngMeasureDisplayPatch(&reading), 0);
        EXPECT_NEAR(reading.X, truth.X, 0.01 * std::max(1.0, truth.X));
        EXPECT_NEAR(reading.Y, truth.Y, 0.01 * std::max(1.0, truth.Y));
        EXPECT_NEAR(reading.Z, truth.Z, 0.01 * std::max(1.0, truth.Z));
    }

    // A later decision finds the stored file: nothing is measured again.
    app::prep::ReferenceSensorCorrection later(ports);
    EXPECT_FALSE(later.isRequired());
}

// The manager's correction ports take the reference values of the six table
// models from the catalogue: levels and X, Y, Z of entries 0 to 11 for a count
// of 12 only; any other count, or another model, writes nothing.
TEST_F(Screens, PreparationTableModelsFillTheReferenceListForTwelvePatchesOnly) {
    const app::prep::CorrectionPorts ports = app::prep::managerCorrectionPorts(
        managerSource(), [] { return std::string("27LVX03"); }, [] { return true; },
        [] { return std::int32_t{19}; });
    EXPECT_TRUE(ports.isTableModel("27LVX03"));
    EXPECT_FALSE(ports.isTableModel("27LVX01")) << "the lab's sensor model reads the monitor's own values";

    S_MEASURED_VALUE_LIST filled;
    ASSERT_TRUE(ports.fillTableReference("27LVX03", filled, 12));
    for (int i = 0; i < 12; ++i) {
        const auto& entry = filled.entries[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.iRed, kPatches[i][0]) << i;
        EXPECT_EQ(entry.iGreen, kPatches[i][1]) << i;
        EXPECT_EQ(entry.iBlue, kPatches[i][2]) << i;
        EXPECT_GT(entry.dReferenceY, 0.0) << i;
    }
    EXPECT_NEAR(filled.entries[8].dReferenceY, 480.28, 0.01) << "the table's white";
    EXPECT_EQ(filled.entries[12].iRed, S_MEASURED_VALUE_LIST().entries[12].iRed) << "entry 12 is not the table's";

    for (const auto& [model, count] : {std::pair<const char*, int>{"27LVX03", 11}, {"27LVX03", 13}, {"27LVX01", 12}}) {
        S_MEASURED_VALUE_LIST untouched;
        EXPECT_FALSE(ports.fillTableReference(model, untouched, count)) << model << " " << count;
        EXPECT_EQ(untouched.entries[8].iRed, S_MEASURED_VALUE_LIST().entries[8].iRed) << model << " " << count;
    }
}
