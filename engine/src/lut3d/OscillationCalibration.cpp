#include "lut3d/OscillationCalibration.h"

#include <array>
#include <new>
#include <string>
#include <vector>

#include "lut3d/GridValidation.h"
#include "lut3d/Lut3DGrid.h"
#include "lut3d/Lut3DResultCodes.h"
#include "lut3d/OscillationGrid.h"
#include "lut3d/Oscillator.h"

namespace tintor {

namespace {

constexpr std::int32_t kCellStep = 32;
constexpr std::int32_t kLevelStep = 16;
constexpr std::int32_t kLastLevel = 16;

class OscillationRun {
public:
    OscillationRun(std::int32_t oscillatorValue, const _SMCClrInform& panel, const _sMCColorXYZ& white,
                   const _SMCClrInform& target, const stAPIColorPatchType& patch)
        : m_oscillatorValue(oscillatorValue), m_panel(panel), m_white(white), m_target(target), m_patch(patch) {}

    // A point whose oscillator failed (its first reading, or the monitor) ends
    // the run before anything reaches the caller's nodes: going on would store
    // the previous point's code for it (0, 0, 0 for the first) and hand back,
    // as a success, a LUT holding codes no reading of that point gave.
    std::int32_t run(S_3DLUT_NODE* nodes) {
        for (const std::int32_t r : lut3d::kNineLevels) {
            for (const std::int32_t g : lut3d::kNineLevels) {
                for (const std::int32_t b : lut3d::kNineLevels) {
                    if (const std::int32_t result = oscillate({r, g, b}, true); result != 0) return result;
                }
            }
        }
        // Only working storage it cannot have makes the fill fail.
        if (InterpolateData(m_codes, INTERPOLATE_TRILINEAR, kCellStep, kLevelStep, kLastLevel) != 1) {
            return kLut3DCalibrationFailed;
        }
        std::vector<_SMCColorRGB> extra;
        Kest_VEDU_Find_SubCube_Points(extra, m_deltaE);
        for (const _SMCColorRGB& point : extra) {
            if (const std::int32_t result = oscillate(point, false); result != 0) return result;
        }
        // The replay keeps none of its readings; what it answers changes nothing.
        Kest_VEDU_3DLUT_Validate(m_codes, m_panel, m_target, m_white, m_patch);
        for (std::size_t i = 0; i < static_cast<std::size_t>(lut3d::kNodeCount); ++i) {
            S_3DLUT_NODE& node = nodes[i];
            const auto found = m_codes.find(m_utility.ConvertToString(node.nInR, node.nInG, node.nInB));
            node.stOut = found != m_codes.end() ? found->second : _SMCColorRGB{};
        }
        return 0;
    }

private:
    std::int32_t oscillate(const _SMCColorRGB& requested, bool keepDeltaE) {
        _SMCColorRGB code;
        double deltaE = 0.0;
        const std::int32_t result =
            Kest_VEDU_3DLUT_Oscillator(requested.iRed, requested.iGreen, requested.iBlue, deltaE, m_target, m_panel,
                                       m_white, code, kOscillationThreshold, m_oscillatorValue, m_patch, nullptr);
        if (result != 0) return result;
        const std::string key = m_utility.ConvertToString(requested.iRed, requested.iGreen, requested.iBlue);
        m_codes[key] = code;
        if (keepDeltaE) m_deltaE[key] = deltaE;
        return 0;
    }

    std::int32_t m_oscillatorValue;
    const _SMCClrInform& m_panel;
    const _sMCColorXYZ& m_white;
    const _SMCClrInform& m_target;
    const stAPIColorPatchType& m_patch;
    const CInterpolationUtility m_utility{};
    Lut3DMap m_codes;
    DeltaEMap m_deltaE;
};

}  // namespace

extern "C" std::int32_t Kest_VEDU_3DLUT_Calibration_Oscillation(S_3DLUT_NODE* nodes, std::int32_t /*unused*/,
                                                                std::int32_t oscillatorValue, _SMCClrInform panel,
                                                                _sMCColorXYZ white, _SMCClrInform target,
                                                                stAPIColorPatchType patch) {
    if (nodes == nullptr) return kLut3DCalibrationFailed;
    try {
        OscillationRun run(oscillatorValue, panel, white, target, patch);
        return run.run(nodes);
    } catch (const std::bad_alloc&) {
        return kLut3DCalibrationFailed;
    }
}

std::int32_t Kest_VEDU_3DLUT_TargetColorSpaceVales(_SMCClrInform /*panel*/, _SMCClrInform /*target*/,
                                                   _sMCColorXYZ /*white*/, std::int32_t /*value*/) {
    return 0;
}

std::int32_t checkEquals(_SMCColorRGB first, _SMCColorRGB second) { return sameCode(first, second) ? 1 : 0; }

}  // namespace tintor
