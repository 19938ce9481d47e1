/*
 * Runs two calibrator classes through one set of parameterized tests against a scripted kit. Each
 * row of the model table supplies a factory, the kit's operation prefix and the class's result
 * codes, so the test bodies name no class and take what they expect from GetParam(). A test opens
 * a calibrator through the fixture, calls it, and then checks the returned code, the script's
 * record of kit calls or the counters of the stepping instrument. Faults and settings go into the
 * script before the call that should meet them.
 */
#include <cstring>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "KitTestBench.h"
#include "devices/CI1Pro3Calibrator.h"
#include "devices/CI1ProCalibrator.h"
#include "manager/CColorimeterDeviceManager.h"

namespace {

struct KitStatusCase {
    int kitStatus;
    int i1Pro3Code;
    int i1ProCode;
};

TEST(I1ProFamilyKitErrors, EachKitStatusHasItsCodeInEachClassesBlock) {
    // The blocks do not lie at a constant distance, so both columns are written out: status 0
    // gives 545 and 279, 266 apart, while status 1 gives 579 and 314, 265 apart. The last four
    // rows, 16, 3, -1 and 1000, share 581 and 316, which no other row uses.
    const KitStatusCase cases[] = {
        {0, 545, 279},   {1, 579, 314},   {2, 580, 315},   {10, 577, 312},  {11, 557, 292},  {12, 559, 294},
        {13, 565, 300},  {14, 576, 311},  {15, 564, 299},  {17, 575, 310},  {18, 567, 302},  {19, 578, 313},
        {51, 555, 290},  {52, 560, 295},  {53, 561, 296},  {54, 562, 297},  {60, 568, 303},  {61, 569, 304},
        {62, 570, 305},  {63, 571, 306},  {64, 572, 307},  {65, 573, 308},  {66, 574, 309},  {67, 556, 291},
        {71, 563, 298},  {72, 553, 288},  {16, 581, 316},  {3, 581, 316},   {-1, 581, 316},  {1000, 581, 316},
    };
    for (const KitStatusCase& testCase : cases) {
        SCOPED_TRACE(testCase.kitStatus);
        EXPECT_EQ(CI1Pro3Calibrator::mapKitStatus(testCase.kitStatus), testCase.i1Pro3Code);
        EXPECT_EQ(CI1ProCalibrator::mapKitStatus(testCase.kitStatus), testCase.i1ProCode);
    }
}

// Both classes through their own framework: the i1Pro3 with mode 23, the i1Pro2 with mode 15.
struct I1ProModel {
    const char* name;
    // A factory and not an object, so each test starts with a calibrator that was never opened.
    std::function<std::unique_ptr<ICalibrator>()> make;
    const char* prefix;      // the framework's operation names
    const char* deviceType;  // the kit's settings in the script
    CalibratorMesurementMode measuringMode;
    int success;
    int refused;
    int notSupported;
    int deviceQueryFailed;
    int severalInstruments;
    // Lets a test state the kit status it injects and derive the expected code; the table test
    // above pins the numbers themselves.
    int (*mapKitStatus)(int);
};

// The rows are filled by position. The int fields after the mode all convert into one another, so
// a field inserted among them in the struct shifts the codes without a compile error.
const I1ProModel kI1ProModels[] = {
    {"i1Pro3", [] { return std::make_unique<CI1Pro3Calibrator>(); }, "I1PRO3_", "i1Pro3", e_MODE_I1PRO3_EMISSION, 545,
     541, 543, 546, 547, CI1Pro3Calibrator::mapKitStatus},
    {"i1Pro2", [] { return std::make_unique<CI1ProCalibrator>(); }, "I1_", "i1Pro2", e_MODE_I1PRO_EMISSION, 279, 282,
     284, 285, 286, CI1ProCalibrator::mapKitStatus},
};

class I1ProFamily : public KitBench, public ::testing::WithParamInterface<I1ProModel> {
protected:
    std::string call(const char* operation) const { return std::string(GetParam().prefix) + operation; }
    // Both models are opened with the same type value, so what differs between calls is the mode.
    int open(ICalibrator& calibrator, CalibratorMesurementMode mode) {
        return calibrator.InitCalibrator(e_CALIBRATOR_I1PRO3, mode, &manager, {});
    }

    // Its address goes to InitCalibrator. As a fixture member it outlives the calibrators, which
    // are locals of the test bodies.
    CColorimeterDeviceManager manager;  // the event sink
};

INSTANTIATE_TEST_SUITE_P(Models, I1ProFamily, ::testing::ValuesIn(kI1ProModels),
                         [](const auto& model) { return std::string(model.param.name); });

TEST_P(I1ProFamily, IdleAndDefaultModesAreRefusedWithoutTouchingTheKit) {
    const auto calibrator = GetParam().make();
    // The same object is tried with both modes, so the first refusal must not change the answer to
    // the second.
    for (CalibratorMesurementMode mode : {e_MODE_DEFAULT, e_MODE_I1PRO_IDLE}) {
        EXPECT_EQ(open(*calibrator, mode), GetParam().refused);
    }
    EXPECT_TRUE(script().calls().empty());
    CalibratorOutputInformation output;
    EXPECT_NE(calibrator->GetValue(output), GetParam().success) << "still closed";
}

TEST_P(I1ProFamily, WithoutAnInstrumentTheDeviceQueryFails) {
    // Has to stand before the opening, since it takes the place of the instrument the fixture
    // installed.
    platform::kits::ScopedKitInstrument none{nullptr};
    const auto calibrator = GetParam().make();
    EXPECT_EQ(open(*calibrator, GetParam().measuringMode), GetParam().deviceQueryFailed);
    EXPECT_EQ(script().countOf(call("OpenDevice")), 0u);
}

TEST_P(I1ProFamily, TwoAttachedInstrumentsOpenNothing) {
    // The key starts with the model's device type, for example "i1Pro3.attached", and must be set
    // before the opening queries the kit.
    script().setNumber(std::string(GetParam().deviceType) + ".attached", 2);
    const auto calibrator = GetParam().make();
    EXPECT_EQ(open(*calibrator, GetParam().measuringMode), GetParam().severalInstruments);
    EXPECT_EQ(script().countOf(call("OpenDevice")), 0u);
    EXPECT_NE(calibrator->IsActive(), GetParam().success);
}

TEST_P(I1ProFamily, AReadingIsTheInstrumentsOwnEvenBeforeSelfCalibration) {
    const auto calibrator = GetParam().make();
    ASSERT_EQ(open(*calibrator, GetParam().measuringMode), GetParam().success);
    CalibratorOutputInformation output;
    ASSERT_EQ(calibrator->GetValue(output), GetParam().success);
    // Expecting reading number 1, which is 95.25, 100.25 and 108.25, also proves that opening took
    // no measurement of its own.
    const auto expected = SteppingInstrument::readingNumber(1);
    EXPECT_NEAR(output.X, expected.X, 1e-4);  // the kit hands out floats
    EXPECT_NEAR(output.Y, expected.Y, 1e-4);
    EXPECT_NEAR(output.Z, expected.Z, 1e-4);
    EXPECT_EQ(instrument->calibrations(), 0);
}

TEST_P(I1ProFamily, OnlyTheEmissionModeMeasuresAndCalibrates) {
    const auto calibrator = GetParam().make();
    // This mode opens successfully, so the refusals below come from the operations and not from a
    // closed object. The zero measurement count shows that the refusal comes before any reading is
    // taken.
    ASSERT_EQ(open(*calibrator, e_MODE_STUDIO_EMISSION), GetParam().success);
    CalibratorOutputInformation output;
    EXPECT_EQ(calibrator->GetValue(output), GetParam().notSupported);
    EXPECT_EQ(calibrator->CalibrateCalibrator(), GetParam().notSupported);
    EXPECT_EQ(instrument->measurements(), 0);
}

TEST_P(I1ProFamily, SelfCalibrationRunsOncePerOpen) {
    const auto calibrator = GetParam().make();
    ASSERT_EQ(open(*calibrator, GetParam().measuringMode), GetParam().success);
    // Marks the end of the opening's calls, so the comparison covers what the self-calibration
    // adds and does not depend on how opening talks to the kit.
    const std::size_t before = script().calls().size();
    ASSERT_EQ(calibrator->CalibrateCalibrator(), GetParam().success);
    // The whole tail is compared, so a changed order or an extra call fails too: the measurement
    // mode is set before calibrating and the colour space afterwards.
    const std::vector<std::string> expected = {call("SetOption") + "(MeasurementMode=EmissionSpot)",
                                               call("Calibrate") + "(4096)",
                                               call("SetOption") + "(ColorSpaceDescription.Type=CIEXYZ)"};
    const std::vector<std::string> calls = script().calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()), expected);

    EXPECT_EQ(calibrator->CalibrateCalibrator(), GetParam().success);
    EXPECT_EQ(instrument->calibrations(), 1) << "the second asks nothing of the kit";

    // Closing forgets that the calibration was done, which is why the count reaches 2 after the
    // next opening.
    ASSERT_EQ(calibrator->UnInitCalibrator(), GetParam().success);
    ASSERT_EQ(open(*calibrator, GetParam().measuringMode), GetParam().success);
    EXPECT_EQ(calibrator->CalibrateCalibrator(), GetParam().success);
    EXPECT_EQ(instrument->calibrations(), 2);
}

TEST_P(I1ProFamily, AKitErrorEndsTheStepWithItsMappedCode) {
    struct Case {
        const char* operation;
        int status;
        bool isReading;
    } cases[] = {
        {"TriggerMeasurement", 52, true}, {"GetTriStimulus", 60, true}, {"Calibrate", 14, false},
        {"SetOption", 11, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.operation);
        // A new object for each case keeps the once-per-open calibration from being skipped
        // because of an earlier case.
        const auto calibrator = GetParam().make();
        ASSERT_EQ(open(*calibrator, GetParam().measuringMode), GetParam().success);
        // Armed after the opening, so no call made while opening can use up the failure. With
        // status 52 on TriggerMeasurement, the expected answers are 560 and 295.
        script().failNext(call(testCase.operation), testCase.status);
        CalibratorOutputInformation output;
        const int answer = testCase.isReading ? calibrator->GetValue(output) : calibrator->CalibrateCalibrator();
        EXPECT_EQ(answer, GetParam().mapKitStatus(testCase.status));
        EXPECT_EQ(output.Y, 0.0);
        ASSERT_EQ(calibrator->UnInitCalibrator(), GetParam().success);
    }
}

TEST_P(I1ProFamily, DeviceInformationIsBoundedAndKeepsWhatTheKitDoesNotAnswer) {
    const std::string longRevision(40, 'R');
    script().setText(std::string(GetParam().deviceType) + ".option.HWRevision", longRevision);
    script().setText(std::string(GetParam().deviceType) + ".option.SerialNumber", std::string(300, 'S'));
    const auto calibrator = GetParam().make();
    ASSERT_EQ(open(*calibrator, GetParam().measuringMode), GetParam().success);
    CalibratorInformation information;
    std::strcpy(information.deviceType, "kept");
    // The count of 3 spreads the zero answer over the option queries of the next call, so the text
    // placed in deviceType has to survive it.
    script().failNext(call("GetOption"), 0, 3);
    ASSERT_EQ(calibrator->GetDeviceInformation(information), GetParam().success);
    EXPECT_STREQ(information.deviceType, "kept") << "the kit answered 0 for every key";

    ASSERT_EQ(calibrator->GetDeviceInformation(information), GetParam().success);
    // Overlong texts are treated in two ways: the 40-character revision is cut to its first 15
    // characters, while the 300-character serial number is left empty and not shortened.
    EXPECT_EQ(std::string(information.hardwareRevision), longRevision.substr(0, 15));
    EXPECT_STREQ(information.deviceType, GetParam().deviceType);
    EXPECT_STREQ(information.serialNumber, "") << "a serial number longer than the kit's buffer is not handed out";
}

}  // namespace
