/*
 * Turns panel readings and a target colour space into a scaler's gamut matrix, with separate
 * drivers per scaler format and a dispatcher that picks one by the monitor's scaler type. A driver
 * gathers readings and target primaries, handing over a step that settles the target white, then
 * has the matrix computed and encoded, and sends it when the write flag asks for it. The computed
 * white travels through the globals g_targetWhite_X and g_targetWhite_Y, so gathering must succeed
 * before they are read.
 */
#include "lut3d/GamutMappingDrivers.h"

#include <optional>

#include "lut3d/ColorMatrixWriter.h"
#include "lut3d/GamutMatrixEncoding.h"
#include "lut3d/GamutMeasurement.h"
#include "lut3d/GamutServices.h"
#include "lut3d/GamutStandardAlgorithm.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PanelInformation.h"
#include "monitor/TargetInformation.h"
#include "target/TargetWhitePoint.h"

namespace tintor {
namespace {

// The target white-point routine as a driver step: 0 or kGamutMappingFailed.
auto targetWhiteStep(stAPIColorPatchType patch, double colorTemperature, double gamma, double brightness,
                     float systemGamma) {
    // Captures by value, because the closure is returned and outlives this function's parameters.
    return [=](const stColorSpace& colorSpace) {
        return Kest_VEDU_Calculate_TargetWhitePoint(colorSpace, patch, colorTemperature, gamma, brightness,
                                                    systemGamma) == 0
                   ? 0
                   : kGamutMappingFailed;
    };
}

// The words to send: `unit` where the driver leaves the panel as it is,
// otherwise the mapping matrix in the scaler's format.
template <class Words, class Encode>
std::int32_t matrixWords(const GamutMappingInputs& inputs, bool keepDiagonal, bool sendUnit, const Words& unit,
                         Encode encode, Words& words) {
    // The unit case returns before the readings or the target are used, so readings that give no
    // matrix do not matter here.
    if (sendUnit) {
        words = unit;
        return 0;
    }
    S_MATRIX3X3 matrix;
    if (computeGamutMatrix(matrix, keepDiagonal, inputs.patches.measurement(), inputs.target) != 0) {
        return kGamutMappingFailed;
    }
    // The encoder can answer with an empty optional; `words` is assigned only on success, so a
    // caller must not send it after a non-zero result.
    const std::optional<Words> encoded = encode(matrix);
    if (!encoded) return kGamutMappingFailed;
    words = *encoded;
    return 0;
}

// A failed query falls back to type 0, whatever the call may have stored by then, and does not
// stop the mapping.
std::uint32_t monitorMatrixType() {
    std::uint32_t matrixType = 0;
    if (Kest_VEDU_GetMatrixType(&matrixType) != 0) matrixType = 0;
    return matrixType;
}

}  // namespace

std::int32_t Kest_VEDU_GamutMapping_MStar_Kest(double colorTemperature, double manualWhiteX, double manualWhiteY,
                                               double gamma, double brightness, float systemGamma,
                                               bool isPanelTypeFive, bool isQuarnetPanelTypeFour,
                                               std::int32_t writeFlag, stAPIColorPatchType patch,
                                               stColorSpace colorSpace) {
    const auto targetWhite = [&](const stColorSpace& space) {
        // A manual white skips the calculation and goes into the same globals, so the code after
        // gathering needs no second path. The values stay there after the driver returns.
        if (!bIsManualWhitePoint(manualWhiteX, manualWhiteY)) {
            return targetWhiteStep(patch, colorTemperature, gamma, brightness, systemGamma)(space);
        }
        g_targetWhite_X = manualWhiteX;
        g_targetWhite_Y = manualWhiteY;
        return 0;
    };
    GamutMappingInputs inputs;
    if (const std::int32_t result = gatherGamutMappingInputs(__func__, patch, colorSpace, NtscId::Ntsc, targetWhite,
                                                             inputs);
        result != 0) {
        return result;
    }
    inputs.target.dWhiteX = g_targetWhite_X;
    inputs.target.dWhiteY = g_targetWhite_Y;
    const bool keepDiagonal = isQuarnetPanelTypeFour;
    // With the diagonal kept, the white reading's own chromaticity replaces the published white in
    // this record, while the globals keep theirs. Without it the && stops early and the published
    // white stands.
    if (keepDiagonal && !chromaticityOfPatch(inputs.patches.white[0], inputs.target.dWhiteX, inputs.target.dWhiteY)) {
        return kGamutMappingFailed;
    }
    // Decided on the colour space stored in `inputs`, not on the parameter. When this is true the
    // monitor is not asked for its matrix type, as the unit words are not encoded.
    const bool sendUnit = inputs.colorSpace.iColorSpace == kGamutNativeColorSpace && !isPanelTypeFive;
    const std::uint32_t matrixType = sendUnit ? 0 : monitorMatrixType();
    MatrixWords words;
    if (const std::int32_t result =
            matrixWords(inputs, keepDiagonal, sendUnit, kQ10UnitMatrix,
                        [matrixType](const S_MATRIX3X3& m) { return encodeMStarMatrix(m, matrixType); }, words);
        result != 0) {
        return result;
    }
    // Without the write flag the driver has still measured and computed; it returns 0 and drops
    // the words.
    return writeFlag == kGamutWriteMatrix ? gamutResultOfWrite(WriteColorMatrix(words.data())) : 0;
}

// Follows the MStar route without its options: no manual white, no kept diagonal and no matrix
// type query.
std::int32_t Kest_VEDU_GamutMapping_Realtek_Kest(std::int32_t writeFlag, stAPIColorPatchType patch,
                                                 stColorSpace colorSpace, double colorTemperature, double gamma,
                                                 double brightness, float systemGamma) {
    GamutMappingInputs inputs;
    if (const std::int32_t result =
            gatherGamutMappingInputs(__func__, patch, colorSpace, NtscId::Ntsc,
                                     targetWhiteStep(patch, colorTemperature, gamma, brightness, systemGamma),
                                     inputs);
        result != 0) {
        return result;
    }
    inputs.target.dWhiteX = g_targetWhite_X;
    inputs.target.dWhiteY = g_targetWhite_Y;
    RealtekMatrixWords bytes;
    if (const std::int32_t result = matrixWords(inputs, false, inputs.colorSpace.iColorSpace == kGamutNativeColorSpace,
                                                kRealtekUnitMatrix, encodeRealtekMatrix, bytes);
        result != 0) {
        return result;
    }
    return writeFlag == kGamutWriteMatrix ? gamutResultOfWrite(WriteColorMatrix_Realtek(bytes.data())) : 0;
}

// Unlike the other two drivers it asks for primaries with NtscId::Srgb and takes its white from
// fixedGamutWhite. The white step is still handed over, so the globals can change as a side
// effect.
std::int32_t Kest_VEDU_GamutMapping_ST_Kest(std::int32_t writeFlag, stAPIColorPatchType patch,
                                            stColorSpace colorSpace, double colorTemperature, double gamma,
                                            double brightness, float systemGamma) {
    GamutMappingInputs inputs;
    if (const std::int32_t result =
            gatherGamutMappingInputs(__func__, patch, colorSpace, NtscId::Srgb,
                                     targetWhiteStep(patch, colorTemperature, gamma, brightness, systemGamma),
                                     inputs);
        result != 0) {
        return result;
    }
    // The published white is computed but not used: D65, or 0.333, 0.334 for DCI-P3.
    fixedGamutWhite(inputs.colorSpace, inputs.target.dWhiteX, inputs.target.dWhiteY);
    MatrixWords words;
    if (const std::int32_t result =
            matrixWords(inputs, false, inputs.colorSpace.iColorSpace == kGamutNativeColorSpace, kQ10UnitMatrix,
                        [](const S_MATRIX3X3& m) { return encodeMatrix(m, encodeQ10UnsignedCoefficient); }, words);
        result != 0) {
        return result;
    }
    return writeFlag == kGamutWriteMatrix ? gamutResultOfWrite(WriteColorMatrix(words.data())) : 0;
}

// nScalerType must be set beforehand, as it alone picks the driver. `one` is passed on as the
// write flag, so a value other than kGamutWriteMatrix computes without sending.
std::int32_t Kest_VEDU_GamutMapping(double colorTemperature, double manualWhiteX, double manualWhiteY, double gamma,
                                    double targetBrightness, float systemGamma, bool isPanelTypeFive,
                                    bool isQuarnetPanelTypeFour, std::int32_t one, stAPIColorPatchType patch,
                                    stColorSpace colorSpace) {
    std::int32_t result = kGamutMappingFailed;
    switch (m_stMonitorInterface.nScalerType) {
        case kScalerMStar:
        case kScalerQuarnet:
        case kScalerMStar20:
        case kScalerMStar21:
            result = Kest_VEDU_GamutMapping_MStar_Kest(colorTemperature, manualWhiteX, manualWhiteY, gamma,
                                                       targetBrightness, systemGamma, isPanelTypeFive,
                                                       isQuarnetPanelTypeFour, one, patch, colorSpace);
            break;
        // Here and for ST the flag, patch and colour space come first. Temperature, gamma and
        // brightness are all doubles, so swapping them would compile unnoticed.
        case kScalerRealtek:
            result = Kest_VEDU_GamutMapping_Realtek_Kest(one, patch, colorSpace, colorTemperature, gamma,
                                                         targetBrightness, systemGamma);
            break;
        case kScalerSTM:
            result = Kest_VEDU_GamutMapping_ST_Kest(one, patch, colorSpace, colorTemperature, gamma,
                                                    targetBrightness, systemGamma);
            break;
        // Reports success without reading or sending anything; the Novatek matrix is made by the
        // functions in GamutMappingNovatek.
        case kScalerNovatek:
        case kScalerNovatekUSB:
            return 0;
        default:
            return kGamutMappingFailed;
    }
    // A failed reading and a matrix the monitor did not take keep their own codes.
    if (result == 0 || result == kGamutReadingFailed || result == kGamutMatrixRejected) return result;
    return kGamutMappingFailed;
}

}  // namespace tintor
