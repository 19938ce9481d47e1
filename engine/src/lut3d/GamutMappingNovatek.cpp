#include "lut3d/GamutMappingNovatek.h"

#include <algorithm>
#include <cmath>

#include "color/ColorTemperature.h"
#include "lut3d/ColorMatrixWriter.h"
#include "lut3d/GamutMatrixEncoding.h"
#include "lut3d/GamutMeasurement.h"
#include "lut3d/GamutServices.h"
#include "lut3d/GamutStandardAlgorithm.h"
#include "monitor/ColorEngine.h"
#include "monitor/MonitorInterface.h"
#include "monitor/UserModeAndFlash.h"
#include "platform/Logger.h"
#include "target/TargetWhitePoint.h"

namespace tintor {
namespace {

constexpr std::int32_t kWithMatrix = 1;
constexpr std::int32_t kMatrixFlashBlock = 0;
// The colour temperatures a target white can be computed for.
constexpr double kLowestRequest = 4000.0;
constexpr double kHighestRequest = 25000.0;

// The colour engine's matrix-writing state around one step. A step that fails
// leaves it by the finish sequence as well, so the monitor is not left in it.
template <class Step>
std::int32_t inMatrixWritingState(Step step) {
    if (Kest_VEDU_PrepareGamutMapping(kWithMatrix) != 0) {
        Kest_VEDU_FinishGamutMapping(kWithMatrix);
        return kGamutMappingFailed;
    }
    const std::int32_t result = step();
    if (Kest_VEDU_FinishGamutMapping(kWithMatrix) != 0) return kGamutMappingFailed;
    return result;
}

std::int32_t publishTargetWhiteWhileWriting(const stColorSpace& colorSpace, stAPIColorPatchType patch,
                                            double temperature, double gamma, double brightness, float systemGamma) {
    return inMatrixWritingState([&] {
        return Kest_VEDU_Calculate_TargetWhitePoint(colorSpace, patch, temperature, gamma, brightness,
                                                    systemGamma) == 0
                   ? 0
                   : kGamutMappingFailed;
    });
}

std::int32_t writeMatrix(std::int32_t writeFlag, stAPIColorPatchType patch, const stColorSpace& colorSpace) {
    return inMatrixWritingState([&] {
        if (Kest_VEDU_SetEraseFlashblock(kMatrixFlashBlock) != 0) return kGamutMappingFailed;
        if (m_stMonitorInterface.nScalerType != kScalerNovatekUSB) return kGamutMappingFailed;
        return Kest_VEDU_GamutMapping_Novatek_Kest(writeFlag, patch, colorSpace) == 0 ? 0 : kGamutMappingFailed;
    });
}

// The colour temperature of the white on the screen: 0, or kGamutReadingFailed
// when the reading failed or gives no temperature.
std::int32_t measureWhiteTemperature(stAPIColorPatchType patch, double& temperature) {
    S_GAMUT_PATCH white;
    if (!measureGamutPatch("Kest_VEDU_GamutMapping_With_Whitepoint_Calibration", 255, 255, 255, patch, white)) {
        return kGamutReadingFailed;
    }
    double x = 0.0;
    double y = 0.0;
    if (!chromaticityOfPatch(white, x, y)) return kGamutReadingFailed;
    temperature = Kest_VEDU_CalculateCT(x, y);
    return std::isfinite(temperature) && temperature > 0.0 ? 0 : kGamutReadingFailed;
}

}  // namespace

std::int32_t Kest_VEDU_GamutMapping_Novatek_Kest(std::int32_t writeFlag, stAPIColorPatchType patch,
                                                 stColorSpace colorSpace) {
    // The target white is the one the loop published last.
    GamutMappingInputs inputs;
    if (const std::int32_t result = gatherGamutMappingInputs(
            __func__, patch, colorSpace, NtscId::Ntsc, [](const stColorSpace&) { return 0; }, inputs);
        result != 0) {
        return result;
    }
    inputs.target.dWhiteX = g_targetWhite_X;
    inputs.target.dWhiteY = g_targetWhite_Y;
    S_MATRIX3X3 matrix;
    if (computeGamutMatrix(matrix, false, inputs.patches.measurement(), inputs.target) != 0) return kGamutMappingFailed;
    const auto words = encodeMatrix(matrix, encodeNovatekCoefficient);
    if (!words) return kGamutMappingFailed;
    return writeFlag == kGamutWriteMatrix ? gamutResultOfWrite(WriteColorMatrix(words->data())) : 0;
}

std::int32_t Kest_VEDU_GamutMapping_With_Whitepoint_Calibration(double colorTemperature, double gamma,
                                                                double targetBrightness, float systemGamma,
                                                                GamutWorkBuffers& /*work*/,
                                                                stColorSpace colorSpace, std::int32_t one,
                                                                stAPIColorPatchType patch) {
    if (const std::int32_t result =
            publishTargetWhiteWhileWriting(colorSpace, patch, colorTemperature, gamma, targetBrightness, systemGamma);
        result != 0) {
        return result;
    }
    double earlierErrors = 0.0;
    double error = 0.0;
    for (int round = 0; round < kNovatekRounds; ++round) {
        if (const std::int32_t result = writeMatrix(one, patch, colorSpace); result != 0) return result;
        double measured = 0.0;
        if (const std::int32_t result = measureWhiteTemperature(patch, measured); result != 0) return result;

        error = colorTemperature - measured;
        const double tolerance = std::fabs(error);
        // The next white is asked for with every error so far added, inside the
        // range a target white can be computed for.
        const double request = std::clamp(colorTemperature + earlierErrors + error, kLowestRequest, kHighestRequest);
        platform::log::plain("iLoop= [%d], dFn = [%f], dPreviousDiff = [%f]", round, error, earlierErrors);
        platform::log::plain("Target CT = %f, Current CT = %f, dFn = %f, errorTolerance = %f", colorTemperature,
                             measured, error, tolerance);
        if (tolerance < kNovatekWhiteTolerance) return 0;

        if (const std::int32_t result =
                publishTargetWhiteWhileWriting(colorSpace, patch, request, gamma, targetBrightness, systemGamma);
            result != 0) {
            return result;
        }
        earlierErrors += error;
    }
    // The last matrix stays; a white that still misses is no failure of the
    // mapping, and the run's results show the miss as measured.
    platform::log::plain("%s: the white misses by %.0f K after %d matrices", __func__, error, kNovatekRounds);
    return 0;
}

}  // namespace tintor
