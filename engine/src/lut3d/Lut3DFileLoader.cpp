/*
 * Turns a text file of output codes into a delta LUT and, on request, writes it to the monitor.
 * The file is read completely before shared state is touched; then the grid levels, the target
 * curve and the target colour information are set up. The nodes take their codes from the file
 * alone, so neither the curve nor the target information alters them. The large arrays share one
 * heap block that is released on every return.
 */
#include "lut3d/Lut3DFileLoader.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "color/GammaCode.h"
#include "color/HlgCurve.h"
#include "color/TargetToneCurves.h"
#include "frame/RunGlobals.h"
#include "lut3d/InitialPoints.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/Lut3DResultCodes.h"
#include "lut3d/Lut3DZeroLut.h"
#include "lut3d/MStarDeltaLut.h"
#include "platform/Logger.h"
#include "target/TargetColorSpaceBuilders.h"

namespace tintor {

namespace {

constexpr std::int32_t kWriteIntoMonitor = 1;

// What the loader works on, on the heap.
struct LoaderStorage {
    // Holds three output codes for each of the 4,913 nodes, which makes the 14,739 values the file
    // must have.
    Lut3DTextFileValues values{};
    Lut3DNodeArray lut{};
    MStarDeltaLut words{};
};

// The levels of the cube option, as the algorithms set them.
void setGridLevels(_T_E_INITIAL_CUBE_SIZE cubeOption) {
    PointList points;
    std::vector<S_SUB_CUBE> subCubes;
    SingleInterpolationSettings settings;
    Kest_VEDU_InitializeAlgorithm(cubeOption, points, subCubes, settings);
}

}  // namespace

ToneCurve lut3DFileTargetCurve(std::int32_t gammaCode, double brightness, float systemGamma) {
    // Zeroed first, so a gamma code without a case returns a curve of zeros rather than undefined
    // values.
    ToneCurve curve{};
    switch (gammaCode) {
        case kGammaCodeDicom:
            // This curve takes its range from two globals and ignores the brightness argument, so
            // they must be set before the call.
            calculateDICOMgammaCurve(curve, g_b_DICOM_Bright_Max, g_b_DICOM_Bright_Min);
            break;
        case kGammaCodeSrgb:
            calculateSRGBgammaCurve(curve);
            break;
        case kGammaCodeBt1886:
            calculateBT1886gammaCurve(curve, brightness, 0.0);
            break;
        case kGammaCodeHlg:
            calculateTargetHLGToneCurve(curve, brightness, 0.0, hlgSystemGamma(systemGamma, brightness));
            break;
        default:
            break;
    }
    return curve;
}

std::int32_t Kest_VEDU_3DLUT_Load3DLUTFileWithValidation(stColorSpace colorSpace, double colorTemperature,
                                                         double whiteX, double whiteY, double gamma, double brightness,
                                                         std::int32_t writeFlag, _T_E_INITIAL_CUBE_SIZE cubeOption,
                                                         float systemGamma, stAPIColorPatchType patch,
                                                         const std::filesystem::path& file) {
    const std::unique_ptr<LoaderStorage> storage(new (std::nothrow) LoaderStorage);
    if (!storage) return kLut3DCalibrationFailed;
    std::string error;
    bool read = false;
    // Running out of memory while reading is turned into an ordinary refusal, with its own text in
    // the log.
    try {
        read = readLut3DTextFile(file, storage->values, error);
    } catch (const std::bad_alloc&) {
        error = "no memory to read it";
    }
    // Has to come before setGridLevels: a refused file must leave the shared grid levels as they
    // were.
    if (!read) {
        platform::log::plain("3D LUT file refused: %s", error.c_str());
        return kLut3DCalibrationFailed;
    }

    setGridLevels(cubeOption);
    const std::int32_t gammaCode = gammaCodeOf(gamma);
    platform::log::plain("-------------> run gamma correction with color space = [%d]", gammaCode);
    const ToneCurve curve = lut3DFileTargetCurve(gammaCode, brightness, systemGamma);
    // Runs whatever the write flag says, so patches may appear on the screen even when the LUT is
    // not going to be written.
    setTargetColorSpaceWithTargetGammaCurve(colorSpace, colorTemperature, whiteX, whiteY, gamma, brightness, curve,
                                            patch);

    lut3DTextFileNodes(storage->values, storage->lut);
    packMStarDeltaLut(storage->lut, storage->words);
    // With any other flag, 0 means only that the file was accepted and packed; the monitor keeps
    // its LUT.
    return writeFlag == kWriteIntoMonitor ? writeFullDeltaLut(storage->words) : 0;
}

}  // namespace tintor
