/*
 * Runs whole validations on the virtual lab and checks the statuses, the delivered record, the
 * patches shown and the menu's locking. The fixture puts its own callback in front of the lab's
 * measuring one, which stores each successful reading with the patch then on screen. The tests
 * find readings by position: two of the position check, white, three primaries, the patch list, a
 * closing white. Colour differences are worked out again from these readings against a separately
 * built target and compared with the engine's record.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "../LabFixture.h"
#include "color/ColorDifferences.h"
#include "color/LabConversions.h"
#include "color/PrimariesMatrix.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "tintor/ValidationPatches.h"

namespace {

// What the lab showed and what its instrument read, at every reading the engine took.
struct Sample {
    lab::HostPatch shown;
    lab::Xyz reading;
};

// The measuring callback is a plain function pointer with the lab application as context, so its
// samples are kept here and not in the fixture. They outlive a closed lab until recordReadings
// empties them.
std::vector<Sample>& samples() {
    static std::vector<Sample> taken;
    return taken;
}

PFN_MCC_MEASURE& labMeasure() {
    static PFN_MCC_MEASURE measure = nullptr;
    return measure;
}

// The reading with this number (0 the first of the run) fails; -1 none.
int& failingReading() {
    static int number = -1;
    return number;
}

int measureAndRecord(void* context, CalibratorOutputInformation* reading) {
    // The count of stored samples is the number of the coming reading. A failed reading stores
    // nothing, so the count stands still and all further readings of the run fail too.
    if (static_cast<int>(samples().size()) == failingReading()) return lab::kInstrumentReadFailed;
    const int result = labMeasure()(context, reading);
    if (result == 0 && reading != nullptr) {
        // The host patch is taken before control returns to the engine, so that colour and reading
        // belong together.
        auto& application = *static_cast<lab::LabApplication*>(context);
        samples().push_back({application.monitor().hostPatch(), {reading->X, reading->Y, reading->Z}});
    }
    return result;
}

// The colours a validation without gamut mapping aims at, worked out here: the
// panel's own primaries (as measured), a D65 white of the target luminance and
// a pure power response.
class NativeTarget {
public:
    // Only the chromaticity of each primary counts, not its luminance, and its Y must not be zero.
    // The white is turned from xyY into XYZ: for 120 cd/m2, X is 0.3127 / 0.329 * 120 = 114.05 and
    // Z is 130.69.
    NativeTarget(const std::array<lab::Xyz, 3>& primaries, double luminance, double gamma)
        : m_gamma(gamma), m_white{0.3127 / 0.329 * luminance, luminance, 0.3583 / 0.329 * luminance} {
        tintor::Matrix3x3 chromaticities{};
        for (int c = 0; c < 3; ++c) {
            const double sum = primaries[c].X + primaries[c].Y + primaries[c].Z;
            const double x = primaries[c].X / sum, y = primaries[c].Y / sum;
            chromaticities[c] = x / y;
            chromaticities[3 + c] = 1.0;
            chromaticities[6 + c] = (1.0 - x - y) / y;
        }
        // Without an inverse the zero matrix makes every target colour black, which shows as large
        // colour differences.
        const tintor::Matrix3x3 inv = tintor::invertMatrix(chromaticities).value_or(tintor::Matrix3x3{});
        for (int c = 0; c < 3; ++c) {
            // Solves for the luminance each primary contributes so that the three add up to the
            // white; code 255 in all channels then gives m_white.
            const double scale = inv[3 * c] * m_white.X + inv[3 * c + 1] * m_white.Y + inv[3 * c + 2] * m_white.Z;
            for (int row = 0; row < 3; ++row) m_matrix[3 * row + c] = chromaticities[3 * row + c] * scale;
        }
    }
    // Assumes no black level, so code 0 gives no light. Grey 127 gives (127 / 255)^2.2 = 0.2158 of
    // the white, about 25.9 of 120 cd/m2.
    lab::Xyz colorOf(const ValidationPatchCode& code) const {
        const double drive[3] = {std::pow(code.iRed / 255.0, m_gamma), std::pow(code.iGreen / 255.0, m_gamma),
                                 std::pow(code.iBlue / 255.0, m_gamma)};
        lab::Xyz xyz;
        double* out[3] = {&xyz.X, &xyz.Y, &xyz.Z};
        for (int row = 0; row < 3; ++row) {
            *out[row] =
                m_matrix[3 * row] * drive[0] + m_matrix[3 * row + 1] * drive[1] + m_matrix[3 * row + 2] * drive[2];
        }
        return xyz;
    }
    // Measured and target colours share the target white as reference, so a wrong white luminance
    // counts as a difference and is not normalised away.
    tintor::ColorTriple labOf(const lab::Xyz& xyz) const {
        tintor::ColorTriple lab;
        tintor::XYZ2Lab(lab, {xyz.X, xyz.Y, xyz.Z, 0.0, 0.0}, {m_white.X, m_white.Y, m_white.Z, 0.0, 0.0});
        return lab;
    }

private:
    double m_gamma;
    lab::Xyz m_white;
    tintor::Matrix3x3 m_matrix{};
};

class ValidationOnTheLab : public LabFixture {
protected:
    // Records what the lab shows and reads for every reading from now on.
    void recordReadings() {
        samples().clear();
        failingReading() = -1;
        // Swaps once per lab: on a second validation the wrapper already holds measureAndRecord,
        // and saving that as the lab's callback would make it call itself without end.
        if (wrapper->pfnMeasureDisplayPatch != &measureAndRecord) {
            labMeasure() = wrapper->pfnMeasureDisplayPatch;
            wrapper->pfnMeasureDisplayPatch = &measureAndRecord;
            // The application passed here is the context measureAndRecord casts back. A failed
            // assertion leaves only this helper, not the calling test.
            ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
        }
    }
    // The order matters: recordReadings resets the failing number, so it is set afterwards, and
    // the statuses are counted before the run so that earlier ones can be cut off.
    void validate(T_E_VALIDATION_METHOD method, const AlgorithmInput& input = labCalibrationTarget(),
                  int failing = -1) {
        recordReadings();
        failingReading() = failing;
        statusesBefore = application->statuses().size();
        runValidation(input, method);
    }
    // Lets the next case of a table start from a fresh lab.
    void closeLab() {
        TearDown();
        application.reset();
        wrapper = nullptr;
    }
    std::vector<int> validationStatuses() const {
        const auto all = application->statuses();
        return {all.begin() + static_cast<long>(statusesBefore), all.end()};
    }

    // The samples of the validation's list: after the position check (white,
    // black), white and the primaries; before the closing white.
    std::vector<Sample> listSamples(std::size_t length) const {
        // A list of 45 makes 52 samples, of which 6 to 50 are the list. ASSERT macros need a void
        // function, so a wrong count is reported by EXPECT and gives an empty vector.
        const auto& taken = samples();
        EXPECT_EQ(taken.size(), 2 + 4 + length + 1);
        if (taken.size() != 2 + 4 + length + 1) return {};
        return {taken.begin() + 6, taken.begin() + 6 + static_cast<long>(length)};
    }

    struct Independent {
        double meanDeltaE2000 = 0.0;
        double largestPatchDisagreement = 0.0;  // with the record's per-patch ΔE2000
        double midGreyGamma = 0.0;              // of grey 127 over black and white
    };
    // The list's colour differences worked out from the lab's readings alone.
    Independent judgeIndependently(std::span<const ValidationPatchCode> list, const ValidationResultInfo& record) {
        // Samples 3 to 5 are indexed before listSamples checks the count, so the caller must have
        // checked it. Luminance and gamma here must match the validation's target.
        const auto& taken = samples();
        const NativeTarget aim({taken[3].reading, taken[4].reading, taken[5].reading}, 120.0, 2.2);
        const auto measured = listSamples(list.size());
        Independent result;
        if (measured.empty()) return result;
        double sum = 0.0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const double difference =
                tintor::CalculateDeltaE2000(aim.labOf(measured[i].reading), aim.labOf(aim.colorOf(list[i])));
            // Entry 0 is still compared with the record below. If the other 44 of 45 entries each
            // differed by 0.9, the mean would be 39.6 / 45 = 0.88.
            if (i > 0) sum += difference;
            result.largestPatchDisagreement =
                std::max(result.largestPatchDisagreement,
                         std::fabs(difference - record.stValidationColorPatchesInfo[i].fdE2000));
        }
        // Black is left out of the sum, not out of the count.
        result.meanDeltaE2000 = sum / static_cast<double>(list.size());
        const double black = measured[0].reading.Y;
        const double white = measured[20].reading.Y;
        // Taking black off both luminances keeps the screen's residual light out of the exponent.
        // A ratio of 0.2158 gives ln 0.2158 / ln 0.498 = 2.2. A grey no brighter than black gives
        // infinity or NaN, which fails the caller's tolerance check.
        result.midGreyGamma = std::log((measured[10].reading.Y - black) / (white - black)) / std::log(127.0 / 255.0);
        return result;
    }

    std::size_t statusesBefore = 0;
};

TEST_F(ValidationOnTheLab, ACalibratedMonitorPassesBothListsAndAnUncalibratedOneDoesNot) {
    struct Case {
        const char* what;
        bool calibrated;
        T_E_VALIDATION_METHOD method;
        std::span<const ValidationPatchCode> list;
    };
    const Case cases[] = {
        {"calibrated, basic list", true, eValidationMethodBasic, tintor::kBasicValidationPatches},
        {"calibrated, ISO 12646 list", true, eValidationMethodISO12646, tintor::kIsoValidationPatches},
        {"uncalibrated, basic list", false, eValidationMethodBasic, tintor::kBasicValidationPatches},
        {"uncalibrated, ISO 12646 list", false, eValidationMethodISO12646, tintor::kIsoValidationPatches},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openLab();
        if (c.calibrated) runCalibration(labCalibrationTarget());
        validate(c.method);
        EXPECT_EQ(validationStatuses(), (std::vector<int>{356, 355}));
        const auto results = application->validationResults();
        ASSERT_EQ(results.size(), 1u);
        const ValidationResultInfo& record = results.back();

        // The lab showed the list in its order; the record lists the same patches.
        const auto measured = listSamples(c.list.size());
        ASSERT_EQ(measured.size(), c.list.size());
        for (std::size_t i = 0; i < c.list.size(); ++i) {
            const lab::HostPatch& shown = measured[i].shown;
            ASSERT_EQ((ValidationPatchCode{shown.red, shown.green, shown.blue}), c.list[i]) << "entry " << i;
            const RGBValue& entry = record.stValidationColorPatchesInfo[i];
            ASSERT_EQ((ValidationPatchCode{entry.iRed, entry.iGreen, entry.iBlue}), c.list[i]) << "entry " << i;
        }
        // The record has room for the longer list, so the entries after a shorter one must be
        // blank; for the full length the loop does nothing.
        for (std::size_t i = c.list.size(); i < tintor::kIsoValidationPatchCount; ++i) {
            EXPECT_EQ(record.stValidationColorPatchesInfo[i].iBlue, 0);
        }

        const Independent independent = judgeIndependently(c.list, record);
        // This ties the record to the lab's readings, patch by patch and on the mean; how good the
        // monitor is gets judged separately below.
        EXPECT_LT(independent.largestPatchDisagreement, 0.01);
        EXPECT_NEAR(record.fAvgDeltaE2000, independent.meanDeltaE2000, 0.01);
        EXPECT_STREQ(record.ucarrTargetColorSpace, "sRGB") << "whatever the target space (native here)";
        const bool passes = record.fAvgDeltaE2000 < 1.0F && record.fGammaDeviation < 2.0F;
        EXPECT_EQ(passes, c.calibrated) << "mean ΔE2000 " << record.fAvgDeltaE2000 << ", gamma "
                                        << record.fResultGamma << " (" << record.fGammaDeviation << " %)";
        // The same limits on the test's own figures: 2 % of 2.2 is 0.044, so the gamma must lie
        // between 2.156 and 2.244.
        const bool passesIndependently =
            independent.meanDeltaE2000 < 1.0 && std::fabs(independent.midGreyGamma - 2.2) < 0.02 * 2.2;
        EXPECT_EQ(passesIndependently, c.calibrated)
            << "mean ΔE2000 " << independent.meanDeltaE2000 << ", mid-grey gamma " << independent.midGreyGamma;
        closeLab();
    }
}

TEST_F(ValidationOnTheLab, ValidationMethodTwoMeasuresTheIsoListAndEveryOtherMethodTheBasicList) {
    // The lengths make 52 or 148 readings in all. Methods 0 and 5 must fall back to the same list
    // as method 1.
    const struct {
        int method;
        std::size_t length;
    } cases[] = {{1, 45}, {2, 141}, {0, 45}, {5, 45}};
    openLab();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        validate(static_cast<T_E_VALIDATION_METHOD>(c.method));
        EXPECT_EQ(samples().size(), 2 + 4 + c.length + 1);
        const auto results = application->validationResults();
        ASSERT_FALSE(results.empty());
        // Blue of entry 21 differs between the lists, 63 in the ISO one and 127 in the basic one,
        // so it tells which list filled the record.
        const RGBValue& entry21 = results.back().stValidationColorPatchesInfo[21];
        EXPECT_EQ(entry21.iBlue, c.length == 141 ? 63 : 127);
    }
}

TEST_F(ValidationOnTheLab, ASensorOffTheScreenEndsBeforeTheMonitorIsTouched) {
    auto load = lab::loadLabDescription(lab::labDataFolder() / "default.json");
    ASSERT_TRUE(load) << load.error;
    load.description->instrument.ambientLuminance = 20.0;  // enough light to pass as a reading
    openLab(*load.description);
    application->instrument().setOffScreen(true);
    validate(eValidationMethodBasic);
    // Failed readings are not stored, so both readings succeeded and their values ended the run,
    // before the 356 that runs getting further report first.
    EXPECT_EQ(validationStatuses(), (std::vector<int>{357}));
    EXPECT_TRUE(application->validationResults().empty());
    EXPECT_EQ(samples().size(), 2u) << "only the position check measured";
    EXPECT_EQ(application->callCount("MCCEngUnInitKestCalibrator"), 1);
}

// The OSD and validation-state values the monitor received, in order.
std::vector<int> osdStates(const lab::VirtualMonitor& monitor) {
    std::vector<int> states;
    for (const auto& write : monitor.writeLog()) {
        // Writes the monitor did not accept are left out, so the list holds just the states it
        // took.
        if (write.opcode == 0xEB && write.answer == lab::MonitorAnswer::Ok) states.push_back(write.value);
    }
    return states;
}

TEST_F(ValidationOnTheLab, AMonitorWhoseScalerCannotBeReadIsNotValidated) {
    openLab();
    application->monitor().faults().failReads(0xC8);
    validate(eValidationMethodBasic);
    EXPECT_EQ(validationStatuses(), (std::vector<int>{356, 408}));
    EXPECT_TRUE(application->validationResults().empty());
    EXPECT_EQ(samples().size(), 2u);
    EXPECT_TRUE(osdStates(application->monitor()).empty()) << "the menu was never unlocked";
}

// Whether the final status reached the application before the maker's calibrator was released.
bool finalStatusBeforeRelease(const lab::LabApplication& application) {
    const std::vector<lab::RecordedCall> calls = application.calls();
    // Gives the one-based position of the callback's last call, or 0 if it was never called. For
    // the calls status, other, release the positions are 1 and 3. A missing status would also
    // count as earlier, so the statuses need their own check.
    const auto last = [&](const char* callback) {
        const auto found = std::find_if(calls.rbegin(), calls.rend(),
                                        [&](const lab::RecordedCall& call) { return call.callback == callback; });
        return calls.rend() - found;
    };
    return last("OnMCCEngError") < last("MCCEngUnInitKestCalibrator");
}

TEST_F(ValidationOnTheLab, APictureModeMonitorIsValidatedInItsValidationDisplayAndLeftLocked) {
    // The rows also differ in how they end: 355 arrives after the calibrator's release, 407 before
    // it.
    const struct {
        const char* what;
        bool refusesTargets;
        std::vector<int> statuses;
        std::size_t readings;  // after the two of the position check
        bool statusBeforeRelease;
    } cases[] = {
        {"accepting the validation targets", false, {356, 355}, 4 + 45 + 1, false},
        {"refusing them", true, {356, 407}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openLab();
        // The refusal does not affect the 0xEB writes: both rows expect the same four states, so
        // validation is stopped and the menu locked after a refusal too.
        if (c.refusesTargets) application->monitor().faults().failTransfers();
        AlgorithmInput input = labCalibrationTarget();
        input.bIsPictureModeMonitor = true;
        validate(eValidationMethodBasic, input);
        EXPECT_EQ(validationStatuses(), c.statuses);
        EXPECT_EQ(application->validationResults().size(), c.refusesTargets ? 0u : 1u);
        EXPECT_EQ(samples().size(), 2 + c.readings);
        EXPECT_EQ(finalStatusBeforeRelease(*application), c.statusBeforeRelease);
        EXPECT_EQ(osdStates(application->monitor()), (std::vector<int>{1, 2, 3, 0}))
            << "unlocked, validation started and stopped, locked again";
        if (c.refusesTargets) {
            const lab::HostPatch last = application->monitor().hostPatch();
            EXPECT_EQ(last.red + last.green + last.blue, 0) << "black on the screen";
        }
        closeLab();
    }
}

TEST_F(ValidationOnTheLab, FailuresWhileMeasuringEndTheRunWithTheirStatusAndTheMenuLocked) {
    // Readings count from 0 over the whole run: 2 is the white after the position check, and 20 is
    // list entry 20 - 6 = 14. With -1 the silent monitor alone ends the run.
    const struct {
        const char* what;
        int failingReading;  // after the two of the position check
        bool monitorSilent;
        int status;
    } cases[] = {
        {"a failed reading of white", 2, false, 407},
        {"a failed reading of a list patch", 20, false, 407},
        {"a monitor that stops answering", -1, true, 408},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openLab();
        if (c.monitorSilent) application->monitor().faults().failReads(0x10);
        validate(eValidationMethodBasic, labCalibrationTarget(), c.failingReading);
        EXPECT_EQ(validationStatuses(), (std::vector<int>{356, c.status}));
        EXPECT_TRUE(application->validationResults().empty());
        // The menu must be locked again even when the monitor no longer answers reads of 0x10.
        EXPECT_EQ(osdStates(application->monitor()), (std::vector<int>{1, 0})) << "unlocked, then locked again";
        closeLab();
    }
}

}  // namespace
