/*
 * Corrects a 3D LUT by measurement, first on a coarse grid and then on the points of a finer grid
 * that are still expected to be off. Each stage ends by interpolating all nodes from its grid, so
 * the second stage starts from the result of the first. The stages work on the same LUT in place,
 * and a failed correction stops the run with the LUT half done. The exported function wraps this
 * for a raw node pointer by working on a copy and writing it back.
 */
#include "lut3d/MultipleInterpolationAlgorithm.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <vector>

#include "color/RgbXyzConversions.h"
#include "lut3d/InitialPoints.h"
#include "lut3d/InterpolatedData.h"
#include "lut3d/IterativeCorrection.h"
#include "lut3d/Lut3DResultCodes.h"
#include "lut3d/NodeColorDifference.h"
#include "lut3d/PanelStartCode.h"

namespace tintor {

namespace {

// The last step is 63, not 64, because the top code is 255; the grid still counts as spacing 64.
constexpr std::array<std::int32_t, 5> kFirstGridLevels = {0, 64, 128, 192, 255};
constexpr std::int32_t kFirstGridSpacing = 64;
constexpr std::int32_t kSecondGridSpacing = 32;

// Every node's output code becomes the interpolation of the grid of `spacing`.
bool interpolateOutputs(Lut3DNodeArray& lut, std::int32_t spacing) {
    // Interpolation works on a copy of the output codes, so a refusal leaves the LUT's own outputs
    // unchanged. A failed allocation throws here and is caught in runMultipleInterpolation.
    const auto codes = std::make_unique<Lut3DNodeCodes>();
    for (std::size_t i = 0; i < lut.size(); ++i) (*codes)[i] = lut[i].stOut;
    if (!interpolateNodeCodes(*codes, INTERPOLATE_TRILINEAR, spacing)) return false;
    for (std::size_t i = 0; i < lut.size(); ++i) lut[i].stOut = (*codes)[i];
    return true;
}

// Called after each of the two interpolations, so that the stored differences go with the outputs
// just filled in.
void setExpectedDeltaE(Lut3DNodeArray& lut, bool useNativeCurve, const _SMCClrInform& panel,
                       const _SMCClrInform& target) {
    for (S_3DLUT_NODE& node : lut) node.dExpectedDeltaE = expectedDeltaE(node, useNativeCurve, panel, target);
}

// Holds references to the LUT, patch and colour data, so these must outlive the object;
// runMultipleInterpolation keeps it within a single call.
class MultipleInterpolationRun {
public:
    MultipleInterpolationRun(Lut3DNodeArray& lut, bool useNativeCurve, const stAPIColorPatchType& patch,
                             const _SMCClrInform& panel, const _SMCClrInform& target)
        : m_lut(lut), m_useNativeCurve(useNativeCurve), m_patch(patch), m_panel(panel), m_target(target) {}

    std::int32_t run() {
        // One record per point of the first grid, 5 · 5 · 5 = 125; `slot` moves on with each
        // correction.
        std::vector<_SMCPanelCharacteristic> firstRecords(kFirstGridLevels.size() * kFirstGridLevels.size() *
                                                          kFirstGridLevels.size());
        std::size_t slot = 0;
        for (const std::int32_t r : kFirstGridLevels) {
            for (const std::int32_t g : kFirstGridLevels) {
                for (const std::int32_t b : kFirstGridLevels) {
                    if (const std::int32_t result = correct({r, g, b}, firstRecords[slot++]); result != 0) {
                        return result;
                    }
                }
            }
        }
        // Must come before the expected differences are set: until now the corrections have dealt
        // with 125 of the 4,913 nodes.
        if (!interpolateOutputs(m_lut, kFirstGridSpacing)) return kLut3DCalibrationFailed;

        PointList second;
        std::vector<S_SUB_CUBE> subCubes;
        SingleInterpolationSettings settings;
        Kest_VEDU_InitializeAlgorithm(T_E_INITIAL_CUBE_9X9X9, second, subCubes, settings);
        setExpectedDeltaE(m_lut, m_useNativeCurve, m_panel, m_target);
        for (std::size_t i = 0; i < second.size(); ++i) {
            const _SMCColorRGB& code = second.points[i];
            // The negated comparison also skips a NaN. A point expected at exactly 0.9 is skipped
            // and keeps its code from the first interpolation; one at 0.91 is corrected.
            if (!(findExpectedDeltaEfrom3DLUT(code, m_lut) > kMultipleInterpolationResetDeltaE)) continue;
            _sMCColorXYZ wanted;
            RGB2XYZ(wanted, code, m_target);
            // The start code goes into the LUT before the correction, which receives that same LUT
            // and so begins from the panel's code for the wanted colour rather than the
            // interpolated one.
            setNewRGBtoTarget3DLUT(code, panelStartCode(wanted, m_panel), m_lut);
            if (const std::int32_t result = correct(code, second.records[i]); result != 0) return result;
        }
        // The finer grid mixes newly corrected points with skipped ones, whose first-stage codes
        // serve as its corners unchanged.
        if (!interpolateOutputs(m_lut, kSecondGridSpacing)) return kLut3DCalibrationFailed;
        setExpectedDeltaE(m_lut, m_useNativeCurve, m_panel, m_target);
        return 0;
    }

private:
    std::int32_t correct(const _SMCColorRGB& code, _SMCPanelCharacteristic& record) {
        return Kest_VEDU_RGB_IterativeCorrection(m_lut, code, &record, m_patch, kInterpolationCorrectionTarget, m_panel,
                                                 m_target, m_target.stWhite);
    }

    Lut3DNodeArray& m_lut;
    bool m_useNativeCurve;
    const stAPIColorPatchType& m_patch;
    const _SMCClrInform& m_panel;
    const _SMCClrInform& m_target;
};

}  // namespace

std::int32_t runMultipleInterpolation(Lut3DNodeArray& lut, bool useNativeCurve, stAPIColorPatchType patch,
                                      const _SMCClrInform& panel, const _SMCClrInform& target) {
    try {
        MultipleInterpolationRun run(lut, useNativeCurve, patch, panel, target);
        return run.run();
    } catch (const std::bad_alloc&) {
        // Turns a failed allocation anywhere in the run into a result code, so it does not pass
        // through the exported C function.
        return kLut3DCalibrationFailed;
    }
}

extern "C" std::int32_t Kest_VEDU_MultipleInterpolationAlgorithm(S_3DLUT_NODE* lut,
                                                                 _T_E_INITIAL_CUBE_SIZE /*cubeOption*/,
                                                                 std::int32_t /*monitorId*/, bool useNativeCurve,
                                                                 stAPIColorPatchType patch, _SMCClrInform panel,
                                                                 _SMCClrInform target) {
    if (lut == nullptr) return kLut3DCalibrationFailed;
    const std::unique_ptr<Lut3DNodeArray> working(new (std::nothrow) Lut3DNodeArray);
    if (!working) return kLut3DCalibrationFailed;
    std::copy(lut, lut + lut3d::kNodeCount, working->begin());
    const std::int32_t result = runMultipleInterpolation(*working, useNativeCurve, patch, panel, target);
    // Copied back after a failure as well, so the caller's nodes may then hold a partly corrected
    // LUT; check the result before using them.
    std::copy(working->begin(), working->end(), lut);
    return result;
}

}  // namespace tintor
