#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/StatusCodes.h"
#include "tintor/TintorExport.h"

// The calibration stages in their order, and what their internal codes mean to the application.
namespace tintor {

struct StageContext {
    stColorSpace colorSpace;
    bool isNativeGamut = false;
    stAPIColorPatchType patch;
    std::uint32_t panelType = 0;
    std::uint32_t monitorId = 0;
};

// Runs every stage; 0 or a negative internal code (the monitor has then been recovered).
extern "C" TINTOR_EXPORT std::int32_t PerformAlgOperation();

// The status a failed stage sequence reports.
T_ERROR_MCC statusForStageResult(std::int32_t internalCode);

namespace stages {
// Each answers 0 or the internal code of the step that failed.
std::int32_t gamutStage(StageContext& context);
std::int32_t gammaStage(StageContext& context);
void lowGrayStage(StageContext& context);
std::int32_t whitePointStages(StageContext& context);
std::int32_t lut3DStage(StageContext& context);
std::int32_t hdrStage(StageContext& context);
std::int32_t curveLuminanceRange(StageContext& context);

// Measures full white (or black) with the run's patch: the luminance, or nothing.
bool measureLuminance(const stAPIColorPatchType& patch, int level, double& luminance);
// The brightness the gamma and 3D LUT stages aim at: the target, or for a
// 1000 cd/m^2 target the measured white (also setting the black target).
bool stageBrightness(const stAPIColorPatchType& patch, double& brightness);
bool isDicomTarget();
}  // namespace stages

}  // namespace tintor
