/*
 * Takes a 3D LUT through measured correction, interpolation and further correction, with one
 * object per call that holds references to the caller's LUT and colour data. Point lists carry the
 * work: each is sorted against the LUT, then its leading points are corrected. Two node sets link
 * the stages, since the bad points leave out nodes already listed as initial or extra points. The
 * order matters: marking reads the records filled by the first correction, and interpolation
 * starts from the output codes that correction left. The exported function at the end turns a
 * failed allocation into a result code.
 */
#include "lut3d/SingleInterpolationAlgorithm.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <new>
#include <vector>

#include "lut3d/InitialPoints.h"
#include "lut3d/InterpolatedData.h"
#include "lut3d/IterativeCorrection.h"
#include "lut3d/Lut3DResultCodes.h"
#include "lut3d/NodeColorDifference.h"
#include "lut3d/SubCubes.h"

namespace tintor {

namespace {

// Share of the initial points that stage 1 considers: the first count / 20.
constexpr std::size_t kStage1Share = 20;
// Initial points whose best colour difference stayed at or above this count as poor.
constexpr double kPoorCorrection = 1.5;
// Ten itself already counts as many and lifts the cap on the last stage.
constexpr std::int32_t kManyPoorCorrections = 10;
// Nodes expected above this (strictly) are bad points.
constexpr double kBadExpectedDeltaE = 0.9;
// The shares add up to 1, so a code that interpolation leaves alone blends to itself: 0.7 · 200 +
// 0.3 · 200 + 0.5 is 200.5, cut to 200.
constexpr double kKeptShare = 0.7;
constexpr double kInterpolatedShare = 0.3;

using NodeSet = std::bitset<lut3d::kNodeCount>;

// Expects a node's code: a code without a node index falls back to 0 and would share the bit of
// node 0.
std::size_t indexOf(const _SMCColorRGB& code) {
    return static_cast<std::size_t>(lut3d::nodeIndexOfCodes(code.iRed, code.iGreen, code.iBlue).value_or(0));
}

bool correctable(double expectedDeltaE) {
    return expectedDeltaE >= kCorrectableLowest && expectedDeltaE <= kCorrectableHighest;
}

// The LUT, patch, panel and target are held by reference and must outlive the object. The node
// sets start empty and are never cleared, so an object serves a single run.
class SingleInterpolationRun {
public:
    SingleInterpolationRun(Lut3DNodeArray& lut, bool useNativeCurve, const stAPIColorPatchType& patch,
                           const _SMCClrInform& panel, const _SMCClrInform& target)
        : m_lut(lut), m_useNativeCurve(useNativeCurve), m_patch(patch), m_panel(panel), m_target(target) {}

    std::int32_t run(_T_E_INITIAL_CUBE_SIZE option) {
        PointList initial;
        std::vector<S_SUB_CUBE> subCubes;
        SingleInterpolationSettings settings;
        // Must come first, because the level count in the settings shapes the sub-cubes configured
        // next.
        Kest_VEDU_InitializeAlgorithm(option, initial, subCubes, settings);
        Kest_VEDU_Configure_SubCube(subCubes, settings.levelCount);
        for (const _SMCColorRGB& point : initial.points) m_initialNodes.set(indexOf(point));

        Kest_VEDU_SortInitialPoints(m_lut, initial, m_useNativeCurve, m_panel, m_target);
        // Whole-number division: 729 points would give 36 candidates, and a list of fewer than 20
        // gives none. Records are passed on in this stage because the poor count and the marking
        // read them afterwards.
        correct(initial, initial.size() / kStage1Share, true);
        const bool manyPoor =
            Kest_VEDU_Get_Number_Of_Bad_Points(initial.records, kPoorCorrection) >= kManyPoorCorrections;
        // The node count acts as no cap at all, since correct() also stops at the end of the list.
        const std::size_t stage3Limit = manyPoor ? lut3d::kNodeCount : kLaterStageCorrections;

        markPoorlyCorrected(initial, settings, subCubes);
        PointList extra = extraPoints(subCubes, settings);
        // On failure the LUT keeps the codes from the first correction, as the interpolated codes
        // have not been copied back.
        if (!interpolate(settings)) return kLut3DCalibrationFailed;

        // The extra points were chosen before interpolation but are sorted after it, so the sort
        // works on the filled LUT. Without the native curve the lists are still built and sorted,
        // but nothing more is measured.
        Kest_VEDU_SortInitialPoints(m_lut, extra, m_useNativeCurve, m_panel, m_target);
        if (m_useNativeCurve) correct(extra, kLaterStageCorrections, false);

        // Built after the extra corrections, so the expected differences reflect the codes those
        // corrections left.
        PointList bad = badPoints();
        Kest_VEDU_SortInitialPoints(m_lut, bad, m_useNativeCurve, m_panel, m_target);
        if (m_useNativeCurve) correct(bad, stage3Limit, false);
        return 0;
    }

private:
    // Corrects the first `limit` points of the sorted list whose expected
    // colour difference is correctable. A correction whose reading failed
    // leaves its node as it was, and the next point follows.
    void correct(PointList& list, std::size_t limit, bool withRecords) {
        const std::size_t count = std::min(limit, list.size());
        for (std::size_t i = 0; i < count; ++i) {
            // A skipped point still uses up its place in the limit: if 30 of the first 100 are out
            // of range, at most 70 are corrected.
            if (!correctable(list.records[i].dExpectedDeltaE)) continue;
            Kest_VEDU_RGB_IterativeCorrection(m_lut, list.points[i], withRecords ? &list.records[i] : nullptr, m_patch,
                                              kInterpolationCorrectionTarget, m_panel, m_target, m_target.stWhite);
        }
    }

    static void markPoorlyCorrected(const PointList& initial, const SingleInterpolationSettings& settings,
                                    std::vector<S_SUB_CUBE>& subCubes) {
        for (std::size_t i = 0; i < initial.size(); ++i) {
            const _SMCPanelCharacteristic& record = initial.records[i];
            // Either sign is enough: a remaining difference or a step count that reaches its
            // limit. Points and records run in parallel, so index i means the same point in both.
            if (record.dFinalDeltaE >= settings.markingDeltaE || record.nIterationCount >= settings.markingSteps) {
                const _SMCColorRGB& point = initial.points[i];
                Kest_VEDU_Find_UpdateCount_SubCube(subCubes, point.iRed, point.iGreen, point.iBlue);
            }
        }
    }

    // The inner points of the selected sub-cubes, each once, in sub-cube order.
    PointList extraPoints(const std::vector<S_SUB_CUBE>& subCubes, const SingleInterpolationSettings& settings) {
        PointList extra;
        std::vector<_SMCColorRGB> extraction;
        extraction.reserve(static_cast<std::size_t>(settings.innerPointsPerSubCube));
        for (const S_SUB_CUBE& subCube : subCubes) {
            if (subCube.nUpdateCount < settings.selectingUpdateCount) continue;
            // The extraction appends to the list, so the codes of the previous sub-cube must go
            // first.
            extraction.clear();
            Kest_VEDU_ExtractPoints_In_Single_SubCube(subCube, extraction, false);
            for (const _SMCColorRGB& point : extraction) {
                const std::size_t index = indexOf(point);
                // Neighbouring sub-cubes share a face, so one code can turn up in several of them;
                // the first one to list it wins.
                if (m_extraNodes.test(index)) continue;
                m_extraNodes.set(index);
                extra.append(point);
            }
        }
        return extra;
    }

    bool interpolate(const SingleInterpolationSettings& settings) {
        // Works on a copy of the output codes, so a failed interpolation leaves the LUT untouched.
        const auto codes = std::make_unique<Lut3DNodeCodes>();
        for (std::size_t i = 0; i < m_lut.size(); ++i) (*codes)[i] = m_lut[i].stOut;
        if (!interpolateNodeCodes(*codes, INTERPOLATE_TRILINEAR, settings.spacing)) return false;
        // Adding 0.5 before the cut rounds to the nearest code: old 100 and interpolated 103 give
        // 70 + 30.9 + 0.5 = 101.4, hence 101.
        const auto blend = [](std::int32_t old, std::int32_t interpolated) {
            return static_cast<std::int32_t>(kKeptShare * old + kInterpolatedShare * interpolated + 0.5);
        };
        for (std::size_t i = 0; i < m_lut.size(); ++i) {
            _SMCColorRGB& out = m_lut[i].stOut;
            const _SMCColorRGB& interpolated = (*codes)[i];
            if (settings.replaceByInterpolation) {
                out = interpolated;
            } else {
                out = {blend(out.iRed, interpolated.iRed), blend(out.iGreen, interpolated.iGreen),
                       blend(out.iBlue, interpolated.iBlue)};
            }
        }
        return true;
    }

    // Sets every node's expected colour difference and lists the nodes above
    // 0.9 that are neither initial nor extra points.
    PointList badPoints() {
        // An upper bound for the reservation, since it also counts initial and extra nodes that
        // the second loop leaves out.
        std::size_t above = 0;
        for (S_3DLUT_NODE& node : m_lut) {
            node.dExpectedDeltaE = expectedDeltaE(node, m_useNativeCurve, m_panel, m_target);
            if (node.dExpectedDeltaE > kBadExpectedDeltaE) ++above;
        }
        PointList bad;
        bad.points.reserve(above);
        bad.records.reserve(above);
        for (std::size_t i = 0; i < m_lut.size(); ++i) {
            const S_3DLUT_NODE& node = m_lut[i];
            // Tests the sets by array position while indexOf filled them by node index, so the LUT
            // array must stay in the order of nodeIndexOfCodes.
            if (node.dExpectedDeltaE > kBadExpectedDeltaE && !m_initialNodes.test(i) && !m_extraNodes.test(i)) {
                bad.append({node.nInR, node.nInG, node.nInB});
            }
        }
        return bad;
    }

    Lut3DNodeArray& m_lut;
    bool m_useNativeCurve;
    const stAPIColorPatchType& m_patch;
    const _SMCClrInform& m_panel;
    const _SMCClrInform& m_target;
    NodeSet m_initialNodes;
    NodeSet m_extraNodes;
};

}  // namespace

std::int32_t Kest_VEDU_SingleInterpolationAlgorithm(Lut3DNodeArray& lut, _T_E_INITIAL_CUBE_SIZE option,
                                                    std::int32_t /*monitorId*/, bool useNativeCurve,
                                                    stAPIColorPatchType patch, _SMCClrInform panel,
                                                    _SMCClrInform target) {
    // Keeps an allocation failure from leaving through the C interface as an exception.
    // Corrections made before the failure stay in the LUT.
    try {
        SingleInterpolationRun run(lut, useNativeCurve, patch, panel, target);
        return run.run(option);
    } catch (const std::bad_alloc&) {
        return kLut3DCalibrationFailed;
    }
}

}  // namespace tintor
