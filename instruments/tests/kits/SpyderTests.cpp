/*
 * Runs three calibrator classes with a common base through the same tests, each row of the model
 * table giving the factory, the library's call prefix and the codes of that class. Opening starts
 * the library, and each reading then chooses a calibration and asks for XYZ with a cycle count.
 * The tests follow this path through the script's call log and inject failures at each of its
 * steps. The last test covers LED and ambient-light values of one class and therefore uses literal
 * codes.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "KitTestBench.h"
#include "devices/CSpyder5.h"
#include "devices/CSpyderX.h"
#include "devices/CSpyderX2.h"

namespace {

struct SpyderModel {
    const char* name;
    std::function<std::unique_ptr<metrova::devices::SpyderCalibrator>()> make;
    const char* prefix;
    const char* kitName;
    int success;
    int notOpen;
    int kitFailure;
    int startupFailed;
    int alreadyOpen;
    int calibrationIndex;
    std::uint16_t startupValue;
    // Chooses what the first two bytes of the serial number are overwritten with: the start-up
    // record's serial bytes if true, the start-up value if false.
    bool identifiesBySerialBytes;
};

// The rows are filled by position. The code blocks lie 12 apart, so success is 66, 78 and 90, and
// the other codes keep the same distance.
const SpyderModel kSpyderModels[] = {
    {"Spyder5", [] { return std::make_unique<CSpyder5>(); }, "DC_", "Spyder5", 66, 69, 65, 74, 73, 4, 0x0500, false},
    {"SpyderX", [] { return std::make_unique<CSpyderX>(); }, "DCX_", "SpyderX", 78, 81, 77, 86, 85, 2, 0x0A00, true},
    {"SpyderX2", [] { return std::make_unique<CSpyderX2>(); }, "DCX2_", "SpyderX2", 90, 93, 89, 98, 97, 2, 0x0A0A, true},
};

class Spyder : public KitBench, public ::testing::WithParamInterface<SpyderModel> {
protected:
    std::string call(const char* operation) const { return std::string(GetParam().prefix) + operation; }
    std::unique_ptr<metrova::devices::SpyderCalibrator> opened() {
        auto calibrator = GetParam().make();
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
        // returns void. A failed opening is reported, but the caller still gets the object.
        EXPECT_EQ(calibrator->InitCalibrator(e_CALIBRATOR_SPYDER5, e_MODE_DEFAULT, nullptr, {}), GetParam().success);
        return calibrator;
    }
    // The cycle count the library was asked for by the last reading.
    std::string lastXyzRequest() const {
        std::string last;
        for (const std::string& entry : platform::kits::script().calls()) {
            // Including the parenthesis keeps longer operation names from matching. The loop runs
            // to the end so that the latest match wins, and the result is empty if there was none.
            if (entry.rfind(call("GetXYZ") + "(", 0) == 0) last = entry;
        }
        return last;
    }
};

INSTANTIATE_TEST_SUITE_P(Models, Spyder, ::testing::ValuesIn(kSpyderModels),
                         [](const auto& model) { return std::string(model.param.name); });

TEST_P(Spyder, TheCycleCountIsTheWholeSecondsTimesTheRefreshRate) {
    const auto calibrator = opened();
    // The fraction is dropped before multiplying, so 2.9 s gives 2 * 60 = 120 and not 174.
    // Negative times give 0, and 2000 s, which would be 120000 cycles, is held at 65535, the
    // largest 16-bit value.
    const std::pair<float, int> cases[] = {{5.0F, 300}, {2.9F, 120}, {1.0F, 60}, {0.0F, 0}, {-3.0F, 0}, {2000.0F, 65535}};
    CalibratorOutputInformation output;
    ASSERT_EQ(calibrator->GetValue(output), GetParam().success);
    EXPECT_EQ(lastXyzRequest(), call("GetXYZ") + "(300)") << "5 s at 60 Hz before any setting";
    for (const auto& [seconds, cycles] : cases) {
        SCOPED_TRACE(seconds);
        ASSERT_EQ(calibrator->SetMeasurementTime(seconds), GetParam().success);
        ASSERT_EQ(calibrator->GetValue(output), GetParam().success);
        EXPECT_EQ(lastXyzRequest(), call("GetXYZ") + "(" + std::to_string(cycles) + ")");
    }
    // Seven is the reading before any setting plus one for each of the six cases, so the
    // calibration is chosen anew for each reading.
    EXPECT_EQ(script().countOf(call("UseCalibration")), 7u);
    // Index 1 means that opening left exactly one call in the log before the first reading chose
    // its calibration.
    EXPECT_EQ(script().calls()[1], call("UseCalibration") + "(" + std::to_string(GetParam().calibrationIndex) + ")");
}

TEST_P(Spyder, AReadingIsTheInstrumentsInThousandths) {
    const auto calibrator = opened();
    CalibratorOutputInformation output;
    ASSERT_EQ(calibrator->GetValue(output), GetParam().success);
    const auto expected = SteppingInstrument::readingNumber(1);
    EXPECT_NEAR(output.X, expected.X, 1e-3);
    EXPECT_NEAR(output.Y, expected.Y, 1e-3);
    EXPECT_NEAR(output.Z, expected.Z, 1e-3);
}

TEST_P(Spyder, LibraryFailuresHaveTheirCodes) {
    struct Case {
        const char* operation;
        bool whenOpening;
        // A pointer to member names the code's field, so one table serves all models and each
        // looks up its own number.
        int SpyderModel::*code;
        bool closes;
    } cases[] = {
        {"Startup", true, &SpyderModel::startupFailed, true},
        {"UseCalibration", false, &SpyderModel::startupFailed, true},
        {"GetXYZ", false, &SpyderModel::kitFailure, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.operation);
        auto calibrator = GetParam().make();
        // A start-up failure must be armed before InitCalibrator. The other failures are armed
        // after a successful opening, because they belong to the reading.
        if (testCase.whenOpening) script().failNext(call(testCase.operation), 0);
        const int opening = calibrator->InitCalibrator(e_CALIBRATOR_SPYDER5, e_MODE_DEFAULT, nullptr, {});
        CalibratorOutputInformation output;
        if (testCase.whenOpening) {
            EXPECT_EQ(opening, GetParam().*testCase.code);
        } else {
            ASSERT_EQ(opening, GetParam().success);
            script().failNext(call(testCase.operation), 0);
            EXPECT_EQ(calibrator->GetValue(output), GetParam().*testCase.code);
        }
        // A closed object answers IsActive with the kit failure code and not with notOpen. A
        // failed GetXYZ leaves the object open, so it can be read again.
        EXPECT_EQ(calibrator->IsActive(), testCase.closes ? GetParam().kitFailure : GetParam().success);
        // The result is not checked, since in two of the cases the object is already closed.
        calibrator->UnInitCalibrator();
    }
}

TEST_P(Spyder, AFailedCalibrationChoiceClosesTheObjectSoTheNextOpenStartsTheLibraryAgain) {
    const auto calibrator = opened();
    script().failNext(call("UseCalibration"), 0);
    CalibratorOutputInformation output;
    EXPECT_EQ(calibrator->GetValue(output), GetParam().startupFailed);
    EXPECT_EQ(script().countOf(call("Shutdown")), 0u) << "the library is not shut down";
    // The second reading answers notOpen although nobody closed the object, which shows that the
    // failed choice did.
    EXPECT_EQ(calibrator->GetValue(output), GetParam().notOpen);
    EXPECT_EQ(calibrator->InitCalibrator(e_CALIBRATOR_SPYDER5, e_MODE_DEFAULT, nullptr, {}), GetParam().success);
    // The log now holds two starts, with no shutdown before the second.
    EXPECT_EQ(script().countOf(call("Startup")), 2u);
    EXPECT_EQ(calibrator->GetValue(output), GetParam().success);
}

TEST_P(Spyder, TheLedControlOfAClosedObjectAnswersNotOpen) {
    const auto calibrator = GetParam().make();
    // Checked before the first opening and again after closing, since both states must answer
    // alike.
    EXPECT_EQ(calibrator->SetLEDControl(1), GetParam().notOpen);
    ASSERT_EQ(calibrator->InitCalibrator(e_CALIBRATOR_SPYDER5, e_MODE_DEFAULT, nullptr, {}), GetParam().success);
    EXPECT_EQ(calibrator->SetLEDControl(1), GetParam().success);
    calibrator->UnInitCalibrator();
    EXPECT_EQ(calibrator->SetLEDControl(1), GetParam().notOpen);
}

TEST_P(Spyder, WithoutAnInstrumentTheLibraryDoesNotStart) {
    platform::kits::ScopedKitInstrument none{nullptr};
    const auto calibrator = GetParam().make();
    EXPECT_EQ(calibrator->InitCalibrator(e_CALIBRATOR_SPYDER5, e_MODE_DEFAULT, nullptr, {}), GetParam().startupFailed);
}

TEST_P(Spyder, TheAmbientLevelIsReportedAsMedium) {
    const auto calibrator = opened();
    std::string level;
    EXPECT_EQ(calibrator->ReadAmbientLightLevel(level), GetParam().success);
    EXPECT_EQ(level, "Medium");
}

TEST_P(Spyder, TheIdentificationGoesOverTheSerialNumbersFirstBytes) {
    const auto calibrator = opened();
    CalibratorInformation information;
    // A known text makes visible which bytes the call replaces.
    std::strcpy(information.serialNumber, "abcdefgh");
    ASSERT_EQ(calibrator->GetDeviceInformation(information), GetParam().success);
    // The kit's start-up record holds the start-up value and the serial bytes "00000001".
    EXPECT_EQ(information.identification1, GetParam().startupValue);
    std::uint16_t firstBytes = 0;
    // Both sides are copied as raw bytes into 16-bit numbers, so the comparison does not depend on
    // the machine's byte order.
    std::memcpy(&firstBytes, information.serialNumber, sizeof firstBytes);
    std::uint16_t serialBytes = 0;
    std::memcpy(&serialBytes, "00", sizeof serialBytes);
    EXPECT_EQ(firstBytes, GetParam().identifiesBySerialBytes ? serialBytes : GetParam().startupValue);
    // Starts at the third character, because the first two were replaced and may contain a zero
    // byte, as with 0x0500, which would end the string early. The rest must be untouched.
    EXPECT_STREQ(information.serialNumber + 2, "cdefgh");
}

TEST(Spyder5Controls, LedValuesOutsideTheThreeKnownFailWithoutSettingAnyLed) {
    platform::kits::ScopedKitScript freshScript;
    auto instrument = std::make_shared<SteppingInstrument>();
    platform::kits::ScopedKitInstrument installed{instrument};
    CSpyder5 spyder;
    ASSERT_EQ(spyder.InitCalibrator(e_CALIBRATOR_SPYDER5, e_MODE_DEFAULT, nullptr, {}), 66);
    // The control value is not the LED number handed to the library: 2 becomes LED 1 and 0 becomes
    // LED 2, both at 255, while 1 becomes a call with two zeros.
    const std::pair<int, std::string> cases[] = {{2, "DC_SetLED(1,255)"}, {0, "DC_SetLED(2,255)"}, {1, "DC_SetLED(0,0)"}};
    for (const auto& [value, kitCall] : cases) {
        EXPECT_EQ(spyder.SetLEDControl(value), 66);
        EXPECT_EQ(platform::kits::script().calls().back(), kitCall);
    }
    // Taken after the three valid values, so an unchanged count proves that 7 was refused before
    // any library call.
    const std::size_t ledCalls = platform::kits::script().countOf("DC_SetLED");
    EXPECT_EQ(spyder.SetLEDControl(7), 65);
    EXPECT_EQ(platform::kits::script().countOf("DC_SetLED"), ledCalls);

    EXPECT_EQ(spyder.SetAmbientLightControlReg(0), 66);
    EXPECT_EQ(platform::kits::script().calls().back(), "DC_WriteAmbientLightControlRegVal(3)");
    // The value 5 also answers success but writes nothing, so the count stays at the single write
    // made for 0, which reached the library as 3.
    EXPECT_EQ(spyder.SetAmbientLightControlReg(5), 66);
    EXPECT_EQ(platform::kits::script().countOf("DC_WriteAmbientLightControlRegVal"), 1u);
    spyder.UnInitCalibrator();
}

}  // namespace
