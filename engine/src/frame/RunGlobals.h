#pragma once

#include <atomic>
#include <cstdint>

#include "tintor/DIRIEngWrapper.h"
#include "tintor/TintorExport.h"

// Engine-wide state of the current run. One run at a time: the start method
// writes it before the run thread exists, and the run thread owns it after.
namespace tintor {

// The engine's targets, derived from the run input at the start of each run.
struct _SCalibrationTargetInformation {
    double dTargetBrightness = 0.0;
    double dDICOMMinBrightness = 0.0;
    double dDICOMMaxBrightness = 0.0;
    double dHDRMinBrightness = 0.0;
    double dHDRMaxBrightness = 0.0;
    double dReserved = 0.0;
    double dTargetColorTemp = 0.0;
    double dTargetGamma = 0.0;
    double dWhitePointX = 0.0;
    double dWhitePointY = 0.0;
    double dManualWhitepointX = 0.0;
    double dManualWhitepointY = 0.0;
    std::int32_t iMaxBrightness = 0;
    std::int32_t iMinBrightness = 0;
    double dContrastRatio = 0.0;
    double dTargetBlackBrightness = 0.0;
    std::int32_t eColorSpace = 0;
    ClrSpaceTraiangleCoords stPrimaries;
    bool bIsHDR = false;
    bool bIsPictureModeMonitor = false;
    std::int32_t uPictureModeCode = 0;
    std::int32_t iTargetPurpose = 0;
    std::int32_t i3DLUTSupported = 0;
    bool bIsInternalPattern = false;
    std::int32_t e3DLUTOption = 0;
    std::int32_t eHDROption = 0;
    float fSystemGamma = 0.0F;
    std::int32_t eHDRCurveOption = 0;
    float fPeakLuminances[10] = {};
    std::int32_t iPeakLuminanceCount = 0;
};

// HDR options 2 and 4 are HLG (1 and 3 PQ, 0 SDR).
inline bool isHlgOption(std::int32_t hdrOption) { return hdrOption == 2 || hdrOption == 4; }

extern AlgorithmInput stCalibrationInput;
extern T_E_VALIDATION_METHOD eValidationType;
// The run thread whose stop request is honoured; 0 when none.
extern std::atomic<EngineThreadHandle> g_pthreadHandle;

extern _SCalibrationTargetInformation sTargets;
// Whether the run draws its patches on the monitor itself (sTargets' flag).
// The application's threads read it (a cancel, the monitor's normal mode)
// while a run may set it, so it is set and read through these.
void setInternalPatternRun(bool internalPattern);
bool isInternalPatternRun();
extern std::int32_t eCurrent3DLUToption;
extern std::int32_t eCurrentHDROption;

extern bool m_bFineMeasure;
extern bool g_bSteadyBrightness;
extern bool g_bCheckMaxBrightness;
extern bool g_bCheckMinBrightness;

extern double g_b_DICOM_Bright_Min;
extern double g_b_DICOM_Bright_Max;
extern double g_dHDRMinBrightness;
extern double g_dHDRMaxBrightness;

extern CalibrationResultInfo stCalibrationResult;
extern ValidationResultInfo stValidationResult;

// Engine colour-space code of the application's gamut choice.
std::int32_t colorSpaceCodeForGamut(std::int32_t applicationGamut);

// Clears the targets and the run's flags and brightness bounds, so that no run
// starts from an earlier run's values.
void resetRunGlobals();

// Prepares the engine for one run: cleared globals, table, input copy,
// validation method, run thread.
extern "C" TINTOR_EXPORT int InitMCCEngine(S_MCC_CALLBACKS* table, const AlgorithmInput& input,
                                           T_E_VALIDATION_METHOD method, EngineThreadHandle thread);
// Every run body calls this on its way out.
extern "C" TINTOR_EXPORT int releaseMCCEngine();

}  // namespace tintor
