/*
 * Runs two measured 3D LUT corrections, multiple interpolation and oscillation, on the lab panel
 * and judges them by the LUT the panel model alone predicts. The tests fill the shared nodes with
 * predictFromTheModel, keep a copy, and let a correction rewrite the nodes in place. One test then
 * measures the grid again and compares colour errors; the others make the instrument fail, from
 * the start or near the end, and compare the output codes the caller is left with.
 */
#include <cstdint>

#include "Lut3DOnTheDistortedPanel.h"
#include "lut3d/MultipleInterpolationAlgorithm.h"
#include "lut3d/OscillationCalibration.h"
#include "lab/harness/LabApplication.h"

// The measured 3D LUT corrections outside the calibration road, each started
// from the panel model's LUT of the distorted lab panel, against that LUT.
namespace {

using namespace tintor;

using MeasuredCorrectionsOnTheLab = Lut3DOnTheDistortedPanel;

TEST_F(MeasuredCorrectionsOnTheLab, EachCorrectionImprovesOnTheModel) {
    predictFromTheModel();
    const Lut3DNodeArray model = *lut;
    ASSERT_NO_FATAL_FAILURE(writeLut());
    const GridErrors modelErrors = gridErrors();
    report("model", modelErrors, 0);

    struct Case {
        const char* what;
        std::int32_t (*run)(Lut3DNodeArray&, const _SMCClrInform&, const _SMCClrInform&);
        // Lower bound on instrument readings, 125 for the first case and 729 + 4913 = 5642 for the
        // second, so a correction that returned 0 without measuring would fail.
        int leastReadings;
    };
    const Case cases[] = {
        {"multiple interpolation",
         [](Lut3DNodeArray& nodes, const _SMCClrInform& panelModel, const _SMCClrInform& wanted) {
             return Kest_VEDU_MultipleInterpolationAlgorithm(nodes.data(), T_E_INITIAL_CUBE_9X9X9, 0, false,
                                                             stAPIColorPatchType{}, panelModel, wanted);
         },
         125},
        {"oscillation",
         [](Lut3DNodeArray& nodes, const _SMCClrInform& panelModel, const _SMCClrInform& wanted) {
             return Kest_VEDU_3DLUT_Calibration_Oscillation(nodes.data(), 0, 0, panelModel, wanted.stWhite, wanted,
                                                            stAPIColorPatchType{});
         },
         729 + 4913},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *lut = model;
        // The algorithms read the bare panel.
        ASSERT_EQ(Kest_VEDU_3DLUTDisable(), 0);
        // The count runs on through the whole test. Taking the difference before writeLut and
        // gridErrors keeps the readings of the final grid check out of it.
        const int before = readings();
        ASSERT_EQ(c.run(*lut, panel, target), 0);
        const int used = readings() - before;
        ASSERT_NO_FATAL_FAILURE(writeLut());
        const GridErrors errors = gridErrors();
        report(c.what, errors, used);
        EXPECT_GE(used, c.leastReadings);
        EXPECT_LT(errors.meanDeltaE94, modelErrors.meanDeltaE94);
        // The mean error has to fall, but a single node may get worse: with a model maximum of
        // 2.0, anything below 3.0 passes.
        EXPECT_LT(errors.maxDeltaE94, modelErrors.maxDeltaE94 * 1.5);
    }
}

TEST_F(MeasuredCorrectionsOnTheLab, AFailedReadingLeavesTheCallersNodesAlone) {
    predictFromTheModel();
    const Lut3DNodeArray model = *lut;
    application->instrument().setFailing(true);
    EXPECT_EQ(Kest_VEDU_3DLUT_Calibration_Oscillation(lut->data(), 0, 0, panel, target.stWhite, target,
                                                      stAPIColorPatchType{}),
              -71);
    for (std::size_t i = 0; i < lut->size(); ++i) ASSERT_TRUE(sameCode((*lut)[i].stOut, model[i].stOut)) << i;
    EXPECT_EQ(Kest_VEDU_MultipleInterpolationAlgorithm(lut->data(), T_E_INITIAL_CUBE_9X9X9, 0, false,
                                                       stAPIColorPatchType{}, panel, target),
              -71);
    application->instrument().setFailing(false);
}

// A validation reading that fails after every point was corrected: the
// replay keeps nothing, so the finished LUT still reaches the caller.
struct FailFromReading {
    // Number of the first reading to fail; 0 switches the hook off. The members are static because
    // the wrapper takes a plain function pointer, which can't carry state.
    static inline int from = 0;
    static inline PFN_MCC_MEASURE measure = nullptr;
    static int failOrMeasure(void* context, CalibratorOutputInformation* reading) {
        auto& lab = *static_cast<lab::LabApplication*>(context);
        // Decided anew before each reading. With from = 5000, a count of 4998 still measures, and
        // a count of 4999 makes the coming reading, the 5000th, fail.
        lab.instrument().setFailing(from > 0 && lab.instrument().measurementCount() + 1 >= from);
        return measure(context, reading);
    }
};

TEST_F(MeasuredCorrectionsOnTheLab, AFailedValidationReadingKeepsTheFinishedLut) {
    predictFromTheModel();
    const Lut3DNodeArray model = *lut;
    const auto oscillate = [&] {
        return Kest_VEDU_3DLUT_Calibration_Oscillation(lut->data(), 0, 0, panel, target.stWhite, target,
                                                       stAPIColorPatchType{});
    };
    // The undisturbed run supplies both the nodes to expect and the number of readings, from which
    // the failing one is chosen below.
    ASSERT_EQ(oscillate(), 0);
    const Lut3DNodeArray finished = *lut;
    const int allReadings = readings();

    // The same lab again: the same readings up to the validation's last ones.
    TearDown();
    SetUp();
    predictFromTheModel();
    FailFromReading::from = allReadings - 10;
    // Saved before the pointer is replaced; in the other order failOrMeasure would call itself
    // without end.
    FailFromReading::measure = wrapper->pfnMeasureDisplayPatch;
    wrapper->pfnMeasureDisplayPatch = &FailFromReading::failOrMeasure;
    ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
    EXPECT_EQ(oscillate(), 0);
    // Cleared before the instrument is repaired, since the hook would otherwise set the failure
    // again at the next reading.
    FailFromReading::from = 0;
    application->instrument().setFailing(false);
    EXPECT_LT(readings(), allReadings) << "the validation stopped at its failed reading";
    // Counts the nodes that differ from the model's. Without it the test would also pass if both
    // runs had left the nodes untouched.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < lut->size(); ++i) {
        ASSERT_TRUE(sameCode((*lut)[i].stOut, finished[i].stOut)) << i;
        changed += sameCode(finished[i].stOut, model[i].stOut) ? 0 : 1;
    }
    EXPECT_GT(changed, 0U) << "the caller's nodes hold the corrected LUT";
}

}  // namespace
