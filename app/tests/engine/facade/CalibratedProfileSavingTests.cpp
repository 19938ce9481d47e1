/*
 * Tests how a calibration profile record is put together from the monitor, the calibration result
 * and the targets, and how the handler's answer becomes the result of the save. The fixture
 * supplies each input through a port, mostly backed by one of its own fields, so a test changes a
 * field and then saves. The fake handler keeps the record it was given, and saved() hands that
 * record back. The record's mode follows the hub's mode, whereas the stored average delta depends
 * on the mode in the targets.
 */
#include "facade/CalibratedProfileSaving.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/hub/HubTypes.h"

namespace {

using app::facade::CalibratedProfileSaving;
using app::records::profileData;

// The profile handler as the facade calls it, recording each call.
struct RecordingHandler {
    // One saveProfile call with its four arguments, copied so that a test can look at them after
    // the save has returned.
    struct Call {
        std::string name;
        profileData record;
        std::int32_t kinds = -1;
        std::int32_t type = -1;
    };
    std::vector<Call> calls;
    // What saveProfile returns to the code under test: 0 is success, and the failure test sets
    // other values.
    std::int32_t answer = 0;
};

// The numbers set here are non-zero, so a field that the save leaves out shows up as a zero in the
// record.
MainViewData hdrTargets() {
    MainViewData targets;
    targets.calibrationMode = eCalibrationModeHDR;
    targets.calibratorInfo = 19;
    targets.colorSpace = 3;
    targets.colorGamut = 7;
    targets.PictureMode = 5;
    targets.iInputHDROption = 2;
    targets.fSystemGamma = 1.2F;
    targets.iPeakBrightnessOption = 4;
    targets.i3DLUTTargetOption = 1;
    targets.bManualWhitePoint = true;
    targets.dManualWhitepointX = 0.3127;
    targets.dManualWhitepointY = 0.329;
    targets.iNoOfKneePoints = 3;
    targets.fKneePoints[0] = 0.1F;
    targets.fKneePoints[1] = 0.5F;
    targets.fKneePoints[2] = 0.9F;
    targets.iGammaOption = 2;
    targets.bContrastRatioSelected = true;
    targets.dWhiteContrastRatio = 1000.0;
    return targets;
}

class ProfileSaving : public ::testing::Test {
protected:
    // The ports capture the fixture and read its fields only when called, so whatever a test has
    // set by the time of the save is what gets stored.
    CalibratedProfileSaving saving() {
        CalibratedProfileSaving::Ports ports;
        ports.modelName = [this] { return modelName; };
        ports.serialNumber = [this] { return serialNumber; };
        ports.displayId = [] { return 7u; };
        // Only display 7, the id given by the port above, has a size; a save that asked for
        // another id would store 0 by 0.
        ports.displaySize = [](std::uint32_t id) {
            return id == 7 ? std::pair<std::int32_t, std::int32_t>{2560, 1440} : std::pair<std::int32_t, std::int32_t>{};
        };
        ports.isPictureModeChangePending = [this] { return pending; };
        ports.currentResult = [this] { return current; };
        ports.keptResult = [this] { return kept; };
        ports.currentTargets = [this] { return currentTargets; };
        ports.keptTargets = [this] { return keptTargets; };
        ports.currentCalibrationMode = [this] { return hubMode; };
        ports.isPictureModeMonitor = [this] { return pictureModes; };
        ports.isHDRSupportedMonitor = [this] { return hdr; };
        ports.selectedCaChannel = [] { return 4; };
        ports.profileType = [] { return 2; };
        ports.saveProfile = [this](const std::string& name, const profileData& record, std::int32_t kinds,
                                   std::int32_t type) {
            handler.calls.push_back({name, record, kinds, type});
            return handler.answer;
        };
        // Runs only for a save that succeeded, which the failure test checks by expecting an empty
        // list.
        ports.updateCalibratedProfileName = [this](const std::string& name) { savedNames.push_back(name); };
        return CalibratedProfileSaving(std::move(ports));
    }

    // Performs one save that must succeed and be the only call so far, so a test that saves in a
    // loop clears handler.calls before each round. The reference points into that list and is good
    // only until the list is cleared or grows.
    const profileData& saved() {
        EXPECT_EQ(saving().saveCalibrationProfile("My profile"), 0);
        EXPECT_EQ(handler.calls.size(), 1u);
        return handler.calls.back().record;
    }

    // Padded on purpose with spaces, a tab and line ends: the record must hold the trimmed LV27Q
    // and SN0001.
    std::string modelName = "  LV27Q \r\n";
    std::string serialNumber = "\tSN0001  \n";
    bool pending = false;
    // The target brightness tells the two results apart in a saved record: 160 is the current one,
    // 400 the kept one.
    CalibrationResultInfo current = [] {
        CalibrationResultInfo result;
        result.iTargetBrightness = 160;
        result.dAverageDeltaEITP = 2.25;
        result.dTargetBlackBrightness = 0.05;
        return result;
    }();
    CalibrationResultInfo kept = [] {
        CalibrationResultInfo result;
        result.iTargetBrightness = 400;
        return result;
    }();
    std::shared_ptr<const MainViewData> currentTargets = std::make_shared<MainViewData>(hdrTargets());
    // Null until a test fills it; it matters only while a picture mode change is pending.
    std::shared_ptr<const MainViewData> keptTargets;
    std::int32_t hubMode = eCalibrationModeHDR;
    bool pictureModes = true;
    bool hdr = true;
    RecordingHandler handler;
    std::vector<std::string> savedNames;
};

TEST_F(ProfileSaving, EveryFieldComesFromItsSource) {
    const profileData& record = saved();
    EXPECT_EQ(handler.calls[0].name, "My profile");
    EXPECT_EQ(handler.calls[0].kinds, 0);
    EXPECT_EQ(handler.calls[0].type, 2);
    EXPECT_EQ(record.stCalibrationResult.iTargetBrightness, 160);
    EXPECT_EQ(record.calibrationMode, 12);
    EXPECT_EQ(record.calibratorType, 19);
    // The names cross over here: targetGamut takes the targets' colorSpace (3), and
    // targetColorGamut takes their colorGamut (7).
    EXPECT_EQ(record.targetGamut, 3);
    EXPECT_EQ(record.targetColorGamut, 7);
    EXPECT_EQ(record.pictureMode, 5);
    EXPECT_EQ(record.res_X, 2560);
    EXPECT_EQ(record.res_Y, 1440);
    EXPECT_EQ(record.monitorTechType, 1);
    EXPECT_EQ(record.monitorModelName, "LV27Q");
    EXPECT_EQ(record.monitorSerialName, "SN0001");
    EXPECT_EQ(record.calibratedHDROption, 2);
    EXPECT_FLOAT_EQ(record.calibratedSystemGamma, 1.2F);
    EXPECT_EQ(record.peakBrightnessOption, 4);
    EXPECT_EQ(record.lut3DOption, 1);
    EXPECT_EQ(record.caSelectedChannelNum, 4);
    EXPECT_TRUE(record.isManualWhitePoint);
    EXPECT_DOUBLE_EQ(record.whitePointX, 0.3127);
    EXPECT_DOUBLE_EQ(record.whitePointY, 0.329);
    EXPECT_EQ(record.numberOfKneePoints, 3);
    EXPECT_FLOAT_EQ(record.kneePoints[2], 0.9F);
    // Three points were given, in slots 0 to 2, so the fourth slot stays zero.
    EXPECT_EQ(record.kneePoints[3], 0.0F);
    EXPECT_EQ(record.gammaOption, 2);
    // Stored because the targets' mode is HDR; with a 1D LUT target the same result gives 0.
    EXPECT_FLOAT_EQ(record.fAverageDeltaEITP, 2.25F);
    EXPECT_DOUBLE_EQ(record.dTargetBlackLevel, 0.05);
    EXPECT_TRUE(record.bIsContrastRatioTarget);
    EXPECT_DOUBLE_EQ(record.dTargetWhiteContrastRatio, 1000.0);
    EXPECT_EQ(savedNames, std::vector<std::string>{"My profile"});
}

TEST_F(ProfileSaving, TheHubsModeNamesTheRecordsMode) {
    // Hub mode on the left, stored mode on the right. DICOM, 3D LUT and HDR have numbers of their
    // own; the 1D LUT mode, no mode and an unknown value such as 77 all store 9.
    const std::pair<std::int32_t, std::int32_t> modes[] = {
        {eCalibrationModeDICOM, 11}, {eCalibrationMode3DLUT, 10}, {eCalibrationModeHDR, 12},
        {eCalibrationMode1DLUT, 9},  {eCalibrationModeNone, 9},   {77, 9}};
    for (const auto& [hub, stored] : modes) {
        SCOPED_TRACE(hub);
        hubMode = hub;
        handler.calls.clear();
        EXPECT_EQ(saved().calibrationMode, stored);
    }
}

// The targets still carry 5, 2, 1.2 and 4 for these fields, so the zeros come from what the
// monitor can do and not from the targets.
TEST_F(ProfileSaving, MonitorsWithoutPictureModesOrHdrStoreZeroForThoseFields) {
    pictureModes = false;
    hdr = false;
    const profileData& record = saved();
    EXPECT_EQ(record.pictureMode, 0);
    EXPECT_EQ(record.calibratedHDROption, 0);
    EXPECT_EQ(record.calibratedSystemGamma, 0.0F);
    EXPECT_EQ(record.peakBrightnessOption, 0);
}

// The targets keep their white point and their ratio of 1000 while the switches are off, so the
// save itself must drop them. hubMode stays HDR, which shows that the average delta goes by the
// targets' mode.
TEST_F(ProfileSaving, ChoicesThatAreOffStoreZeroInTheirValues) {
    auto targets = hdrTargets();
    targets.calibrationMode = eCalibrationMode1DLUT;
    targets.bManualWhitePoint = false;
    targets.bContrastRatioSelected = false;
    currentTargets = std::make_shared<MainViewData>(targets);
    const profileData& record = saved();
    EXPECT_EQ(record.whitePointX, 0.0);
    EXPECT_EQ(record.whitePointY, 0.0);
    EXPECT_EQ(record.dTargetWhiteContrastRatio, 0.0);
    EXPECT_EQ(record.fAverageDeltaEITP, 0.0F);  // only an HDR target stores it
}

TEST_F(ProfileSaving, TheKneePointCountIsAlwaysTheNumberOfPointsStored) {
    struct Case {
        std::int32_t count;
        std::int32_t stored;
    };
    // The stored count is held between 0 and 10: 11 becomes 10, and -3 becomes 0.
    for (const Case c : {Case{11, 10}, Case{10, 10}, Case{0, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(c.count);
        auto targets = hdrTargets();
        targets.iNoOfKneePoints = c.count;
        // Fills the slots past the count too, so a copy that ignored the count would be noticed.
        // With a count of 0, slot 0 holds 0.05 in the targets but must be 0 in the record.
        for (int i = 0; i < MainViewData::kMaximumKneePoints; ++i) targets.fKneePoints[i] = 0.05F * static_cast<float>(i + 1);
        currentTargets = std::make_shared<MainViewData>(targets);
        handler.calls.clear();
        const profileData& record = saved();
        EXPECT_EQ(record.numberOfKneePoints, c.stored);
        for (int i = 0; i < MainViewData::kMaximumKneePoints; ++i) {
            EXPECT_FLOAT_EQ(record.kneePoints[static_cast<std::size_t>(i)], i < c.stored ? 0.05F * static_cast<float>(i + 1) : 0.0F);
        }
    }
}

TEST_F(ProfileSaving, APendingMultiEdidChangeSavesTheKeptResultAndTargets) {
    pending = true;
    auto targets = hdrTargets();
    // Differs from the 7 in the current targets, so a 12 in the record can only come from the kept
    // ones.
    targets.colorGamut = 12;
    keptTargets = std::make_shared<MainViewData>(targets);
    const profileData& record = saved();
    EXPECT_EQ(record.stCalibrationResult.iTargetBrightness, 400);
    EXPECT_EQ(record.targetColorGamut, 12);
}

TEST_F(ProfileSaving, HandlerFailuresAreOneOrFourAndNoNameIsRecorded) {
    // Handler answer on the left, result of the save on the right: 1 is passed on, and the other
    // failures tried, negative ones included, become 4.
    const std::pair<std::int32_t, std::int32_t> answers[] = {{1, 1}, {2, 4}, {-1, 4}, {4, 4}};
    for (const auto& [answer, result] : answers) {
        SCOPED_TRACE(answer);
        handler.answer = answer;
        // Saves directly, since saved() expects a result of 0.
        EXPECT_EQ(saving().saveCalibrationProfile("name"), result);
    }
    EXPECT_TRUE(savedNames.empty());
}

TEST_F(ProfileSaving, NoTargetsSaveAnAllZeroTargetPart) {
    // Null targets do not stop the save: the target fields stay zero, while the calibration result
    // comes through its own port and is stored as usual.
    currentTargets = nullptr;
    const profileData& record = saved();
    EXPECT_EQ(record.calibratorType, 0);
    EXPECT_EQ(record.numberOfKneePoints, 0);
    EXPECT_EQ(record.stCalibrationResult.iTargetBrightness, 160);
}

}  // namespace
