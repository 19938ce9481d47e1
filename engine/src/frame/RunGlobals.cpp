/*
 * Holds the process-wide state of a run and prepares it for the next one. InitMCCEngine first
 * clears the previous run's values, then stores the callback table, a copy of the input, the
 * validation method and the thread handle. The internal-pattern flag exists twice, in sTargets and
 * in an atomic, and is set and cleared in both.
 */
#include "frame/RunGlobals.h"

#include "frame/CallbackTable.h"
#include "platform/Logger.h"

std::atomic<bool> g_bBlockToChangeProgressBar{false};

namespace tintor {

AlgorithmInput stCalibrationInput;
T_E_VALIDATION_METHOD eValidationType = eValidationMethodBasic;
std::atomic<EngineThreadHandle> g_pthreadHandle{0};

_SCalibrationTargetInformation sTargets;
namespace {
std::atomic<bool> internalPatternRun{false};
}  // namespace

void setInternalPatternRun(bool internalPattern) {
    sTargets.bIsInternalPattern = internalPattern;
    internalPatternRun.store(internalPattern);
}

bool isInternalPatternRun() { return internalPatternRun.load(); }
std::int32_t eCurrent3DLUToption = 0;
std::int32_t eCurrentHDROption = 0;

bool m_bFineMeasure = false;
bool g_bSteadyBrightness = false;
bool g_bCheckMaxBrightness = false;
bool g_bCheckMinBrightness = false;

double g_b_DICOM_Bright_Min = 0.0;
double g_b_DICOM_Bright_Max = 0.0;
double g_dHDRMinBrightness = 0.0;
double g_dHDRMaxBrightness = 0.0;

CalibrationResultInfo stCalibrationResult;
ValidationResultInfo stValidationResult;

std::int32_t colorSpaceCodeForGamut(std::int32_t applicationGamut) {
    // The position is the application's choice and the entry the engine's code: 0 gives 3, 3 gives
    // 5, 5 gives 4. Choices outside 0..10 fall back to 1.
    constexpr std::int32_t codes[] = {3, 1, 2, 5, 6, 4, 7, 8, 9, 10, 11};
    if (applicationGamut < 0 || applicationGamut > 10) {
        return 1;
    }
    return codes[applicationGamut];
}

void resetRunGlobals() {
    sTargets = _SCalibrationTargetInformation{};
    // Replacing sTargets resets only its own flag, so the atomic twin has to be cleared as well.
    internalPatternRun.store(false);
    eCurrent3DLUToption = 0;
    eCurrentHDROption = 0;
    m_bFineMeasure = false;
    g_bSteadyBrightness = false;
    g_bCheckMaxBrightness = false;
    g_bCheckMinBrightness = false;
    g_b_DICOM_Bright_Min = 0.0;
    g_b_DICOM_Bright_Max = 0.0;
    g_dHDRMinBrightness = 0.0;
    g_dHDRMaxBrightness = 0.0;
}

int InitMCCEngine(S_MCC_CALLBACKS* table, const AlgorithmInput& input, T_E_VALIDATION_METHOD method,
                  EngineThreadHandle thread) {
    resetRunGlobals();
    PAlgorithmCallBack.store(table);
    stCalibrationInput = input;
    eValidationType = method;
    platform::log::plain("Initialize MCCEngine\n");
    g_pthreadHandle.store(thread);
    return 0;
}

// Only logs; the globals keep their values, and clearing them is left to the next InitMCCEngine.
int releaseMCCEngine() {
    platform::log::plain("---> releaseMCCEngine is called - 1");
    return 0;
}

}  // namespace tintor
