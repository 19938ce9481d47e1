#pragma once

// The engine library's public face: the wrapper, its callback fields, the run
// records and the status codes, shared by libTintor and the main program.

#include <atomic>
#include <cstdint>

#include "metrova/CalibratorOutputInformation.h"
#include "tintor/Callbacks.h"
#include "tintor/ResultRecords.h"
#include "tintor/RunRecords.h"
#include "tintor/StatusCodes.h"
#include "tintor/TintorExport.h"

// Identifies a run thread started by the wrapper; 0 means none.
typedef std::uint64_t EngineThreadHandle;

class TINTOR_EXPORT DIRIEngWrapper {
public:
    // Callback fields, written by the application before InitializeEngWrapper.
    // Their order differs from the table's slot order.
    PFN_MCC_RGB pfnPanelFreqCheck = nullptr;
    PFN_MCC_RESERVED pfnReserved1 = nullptr;
    PFN_MCC_RGB pfnCheckCalibrator = nullptr;
    PFN_MCC_DISPLAY_PATCH pfnDisplayPatch = nullptr;
    PFN_MCC_BLOCK pfnDisplayPatchFor8BitRGB = nullptr;
    PFN_MCC_BLOCK pfnDisplayPatchFor10BitRGB = nullptr;
    PFN_MCC_BLOCK pfnSendDataForHDRPQ = nullptr;
    PFN_MCC_BLOCK pfnSendDataForHDRHLG = nullptr;
    PFN_MCC_GET_PEAK_BRIGHTNESS pfnGetPeakBrightnessForTargetPictureMode = nullptr;
    PFN_MCC_BLOCK pfnSetPeakBrightnessForTargetPictureMode = nullptr;
    PFN_MCC_BLOCK pfnSet1DLUTRegister = nullptr;
    PFN_MCC_SET_OPCODE pfnSetOpcodeVal = nullptr;
    PFN_MCC_GET_OPCODE pfnGetOpcodeVal = nullptr;
    PFN_MCC_MEASURE pfnMeasureDisplayPatch = nullptr;
    PFN_MCC_NO_ARGUMENTS pfnMeasurePanelFreq = nullptr;
    PFN_MCC_ON_ERROR pfnOnError = nullptr;
    PFN_MCC_COMPLETE pfnCalibrationComplete = nullptr;
    PFN_MCC_MEASUREMENT_TIME pfnCalibrationMeasurementTime = nullptr;
    PFN_MCC_CALIBRATION_RESULT pfnDisplayCalibrationResult = nullptr;
    PFN_MCC_RGB pfnValidationCheckCalibrator = nullptr;
    PFN_MCC_RGB pfnDisplayValidationPatch = nullptr;
    PFN_MCC_COMPLETE pfnValidationComplete = nullptr;
    PFN_MCC_VALIDATION_RESULT pfnDisplayValidationResult = nullptr;
    PFN_MCC_MODEL_ID pfnGetModelID = nullptr;
    PFN_MCC_MONITOR_PARAMS pfnInitializeMonitorParams = nullptr;
    PFN_MCC_MODEL_ID pfnGetProfileName = nullptr;  // kept by the application; never called
    PFN_MCC_NO_ARGUMENTS pfnCalibrateCalibrator = nullptr;
    PFN_MCC_BLOCK_U16_WIDTH pfnWriteLUTData = nullptr;
    PFN_MCC_BLOCK_U16_WIDTH pfnWriteLUTDataRealTek = nullptr;
    PFN_MCC_BLOCK_U16_WIDTH pfnWrite3DLUTData = nullptr;
    PFN_MCC_BLOCK_U16_WIDTH pfnWrite3DLUTSingleChannelData = nullptr;
    PFN_MCC_BLOCK_U16_WIDTH pfnWriteRGBColorPattern = nullptr;
    PFN_MCC_BLOCK_NO_WIDTH pfnSetPictureModeForCalibration = nullptr;
    PFN_MCC_BLOCK_NO_WIDTH pfnSetPictureModeForValidation = nullptr;
    PFN_MCC_GET_1DLUT pfnGet1DLUTData = nullptr;
    PFN_MCC_GET_3DLUT pfnGet3DLUTData = nullptr;
    PFN_MCC_DRAW_ANY_PATCH pfnDrawAnyPatch = nullptr;
    PFN_MCC_GET_TONE_MAPPING pfnGetToneMapping = nullptr;
    PFN_MCC_GET_MATRIX pfnGetMatrix = nullptr;
    PFN_MCC_GET_XYZ pfnGetXYZ = nullptr;
    PFN_MCC_GET_SERIAL pfnGetMonitorSerialNumber = nullptr;
    PFN_MCC_GET_PIXEL pfnGetRGBValueOfTargetPixel = nullptr;
    PFN_MCC_NO_ARGUMENTS pfnClearRWMutex = nullptr;
    PFN_MCC_NO_ARGUMENTS pfnReInitCalibrator = nullptr;
    PFN_MCC_NO_ARGUMENTS pfnUnInitCalibrator = nullptr;

    EngineThreadHandle m_hEngineThread = 0;
    void* pContext = nullptr;
    bool m_bInitialized = false;
    std::int32_t m_nLastError = eEngineThreadStartFailed;

    DIRIEngWrapper() = default;
    DIRIEngWrapper(const DIRIEngWrapper&) = delete;
    DIRIEngWrapper& operator=(const DIRIEngWrapper&) = delete;

    int InitializeEngWrapper(void* context);
    int ReleaseEngWrapper();

    // Runs.
    int CheckCalibratorPositionProcess();
    int StartCalibrationProcess(AlgorithmInput input, EngineThreadHandle* outThread);
    int StartValidationProcess(AlgorithmInput input, T_E_VALIDATION_METHOD method, EngineThreadHandle* outThread);
    int StopPositionChkProcess();
    int StopCalibrationProcess(bool userInitiated);
    int StopValidationProcess();

    // Monitor states and handshakes.
    int UpdateLUTWithPreCalibrationData();
    int UpdateLUTWithPostCalibrationData();
    int ChangePictureMode(int pictureMode);
    int RestoreOldFirmwareState();
    int CancelValidationHandle();
    int UnLockMonitorOSD();
    int RestoreToCustomFWState();
    int ApplyCalibratedFirmwareState();
    int resetAlgoInApplicationInit();

    // Colour services.
    int CallPreviewAlgorithm(unsigned char* source, unsigned char* output, _SMOCAParamSet target,
                             _SMOCAParamSet reference, int width, int height, int bitsPerPixel);
    int GetWhitePoint(float cct, double* x, double* y);
    int GetCCT(double* cct, double x, double y);
    int GetICCProfileData(char* profile, _SParsingResult* result, int size);

    // Profile files: names and folders are UTF-16 code units with their counts.
    int ReadProfileFile(char16_t* name, int nameLength, char16_t* folder, int folderLength,
                        ProfileInformation& info);
    int SaveProfile(char16_t* name, int nameLength, char16_t* folder, int folderLength);

    // Internal patterns and the reference sensor.
    int ClearInternalPattern();
    int StartDrawInternalPatternForCorrectionMatrix();
    int DrawInternalPatternForCorrectionMatrix(int red, int green, int blue);
    int DrawInternalPatternForReferenceSensor(int red, int green, int blue);
    int StopDrawInternalPatternForCorrectionMatrix();
    int RequestMeasuredValueOfReferenceSensorFromSelectedReferenceSensor(double* X, double* Y, double* Z);
    int RequestMeasuredValueOfReferenceFromMonitor(T_stMeasuredValueOfSensor* values, int count);
    int RequestCalculateCorrectionMatrix(T_stMeasuredValueOfSensor* reference, T_stMeasuredValueOfSensor* target,
                                         int count, double* matrix);

    // Progress bar.
    int SetCurrentvalueOfProgressBar(unsigned int percent);
    int GetCurrentvalueOfProgressBar(unsigned int* percent);
    int HideProgressBar();
    void UpdateHideProgressBar(bool hide);

    // Single monitor transfers.
    int SetPeakBrightnessWithPictureMode(unsigned int nits, _T_E_PICTUREMODE mode);
    int GetPeakBrightnessWithPictureMode(unsigned int* nits, _T_E_PICTUREMODE mode);
    int Set1DLUTRegisterForGammaCorrection(unsigned short index, unsigned short red, unsigned short green,
                                           unsigned short blue, unsigned char flag);
    int GetRGBValueOfTargetPixel(unsigned short x, unsigned short y, unsigned short* value1, unsigned short* value2,
                                 unsigned short* value3, unsigned short* value4, unsigned short* value5,
                                 unsigned short* value6);
    int Send1DLUTData(int gammaCode, int count, unsigned short* red, unsigned short* green, unsigned short* blue);
    int Send3DLUTData(unsigned short* lut, int valueCount);

    int ReadCalibrationResult(CalibrationResultInfo& result);
};

extern "C" {
TINTOR_EXPORT int GetMCCEngWrapperObj(DIRIEngWrapper** out);
TINTOR_EXPORT int ReleaseMCCEngWrapperObj(DIRIEngWrapper* wrapper);
// Waits for a run thread a start handed out (its EngineThreadHandle) to end,
// as pthread_join does: 0 when joined; ESRCH for a handle that names no thread
// or one already joined, EINVAL for the detached sensor-position check.
TINTOR_EXPORT int JoinEngineRunThread(EngineThreadHandle thread);
// Raised while the progress bar must not change; the application only logs it.
// Written by the run thread, read by the application's progress queue.
TINTOR_EXPORT extern std::atomic<bool> g_bBlockToChangeProgressBar;
}
