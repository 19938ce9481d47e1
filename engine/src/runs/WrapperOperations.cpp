// The wrapper's operations outside runs: each checks its preconditions,
// forwards to one engine operation and maps the result onto the wrapper's codes.
#include <cstdint>

#include "color/ColorTemperature.h"
#include "color/Preview.h"
#include "color/SensorCorrectionMatrix.h"
#include "frame/PublishedRecords.h"
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "icc/ProfileFile.h"
#include "icc/ProfileReader.h"
#include "monitor/Events.h"
#include "tone/LutFileTransfers.h"
#include "monitor/MonitorTransfers.h"
#include "monitor/ProgressBar.h"
#include "tintor/DIRIEngWrapper.h"

namespace {

// Monitor command sequences report 361 for any engine failure.
int sequenceResult(std::int32_t engineResult) {
    // Only 0 counts as success; the engine's own code is lost here, so callers cannot tell one
    // failure from another.
    return engineResult == 0 ? eEngineSuccess : eEngineMonitorSequenceFailed;
}

}  // namespace

// Like the other one-line operations here, this does not test m_bInitialized; the engine call
// decides alone whether it can succeed.
int DIRIEngWrapper::UpdateLUTWithPreCalibrationData() { return sequenceResult(tintor::SetBeforeSetting()); }
int DIRIEngWrapper::UpdateLUTWithPostCalibrationData() { return sequenceResult(tintor::SetAfterSetting()); }
int DIRIEngWrapper::ChangePictureMode(int pictureMode) {
    return sequenceResult(tintor::ChangeCalibrationPictureMode(pictureMode));
}
int DIRIEngWrapper::RestoreOldFirmwareState() { return sequenceResult(tintor::Event_Cancel_Btn()); }
int DIRIEngWrapper::CancelValidationHandle() { return sequenceResult(tintor::Event_Cancel_Validation_Btn()); }
int DIRIEngWrapper::UnLockMonitorOSD() { return sequenceResult(tintor::Event_UnLock_OSD()); }
// The engine call's outcome is not passed on, so the answer is success whatever happens on the
// monitor.
int DIRIEngWrapper::RestoreToCustomFWState() {
    tintor::Event_Hide_Btn();
    return eEngineSuccess;
}
int DIRIEngWrapper::ApplyCalibratedFirmwareState() { return sequenceResult(tintor::SetFinishSetting()); }
// Uses the same engine event that a failed calibration stage uses to take the monitor out of
// calibration state.
int DIRIEngWrapper::resetAlgoInApplicationInit() { return sequenceResult(tintor::Event_Algorithm_Error()); }

// The engine takes its arguments in another order than the wrapper: sizes first, then the target
// and reference sets.
int DIRIEngWrapper::CallPreviewAlgorithm(unsigned char* source, unsigned char* output, _SMOCAParamSet target,
                                         _SMOCAParamSet reference, int width, int height, int bitsPerPixel) {
    // Only the buffers are checked. Their lengths are not known here, so the caller must make them
    // fit width, height and bitsPerPixel.
    if (source == nullptr || output == nullptr) {
        return eEngineNullImageBuffer;
    }
    return sequenceResult(tintor::Kest_VEDU_Preview(source, output, width, height, bitsPerPixel, target, reference));
}

// The engine writes straight into the caller's x and y, so they are meaningful only when success
// is returned.
int DIRIEngWrapper::GetWhitePoint(float cct, double* x, double* y) {
    if (x == nullptr || y == nullptr) {
        return eEngineOperationFailed;
    }
    return tintor::Kest_VEDU_CCT2xy(x, y, static_cast<double>(cct)) == 0 ? eEngineSuccess : eEngineOperationFailed;
}

// A null `cct` is not an error: nothing is computed and success is returned all the same.
int DIRIEngWrapper::GetCCT(double* cct, double x, double y) {
    if (cct != nullptr) {
        *cct = tintor::Kest_VEDU_CalculateCT(x, y);
    }
    return eEngineSuccess;
}

// `size` is the number of bytes in `profile` and must be at least 1; the engine parses the
// caller's buffer in place, without a copy made here.
int DIRIEngWrapper::GetICCProfileData(char* profile, _SParsingResult* result, int size) {
    if (profile == nullptr || result == nullptr || size < 1) {
        return eEngineOperationFailed;
    }
    const std::int32_t parsed = tintor::Kest_VEDU_ParseProfile(reinterpret_cast<unsigned char*>(profile), result, size);
    return parsed == 0 ? eEngineSuccess : eEngineOperationFailed;
}

// Success is a true answer from the engine here, unlike the operations where 0 means success. A
// failed read has its own code, so callers can tell it from an engine that is not initialised.
int DIRIEngWrapper::ReadProfileFile(char16_t* name, int nameLength, char16_t* folder, int folderLength,
                                    ProfileInformation& info) {
    if (!m_bInitialized) return eEngineNotInitialized;
    return tintor::ReadProfile(name, nameLength, folder, folderLength, &info) ? eEngineSuccess
                                                                               : eEngineProfileReadFailed;
}

// Tests a true answer like ReadProfileFile, but reports a failure with the general operation code.
int DIRIEngWrapper::SaveProfile(char16_t* name, int nameLength, char16_t* folder, int folderLength) {
    if (!m_bInitialized) return eEngineNotInitialized;
    return tintor::WriteProfile(name, nameLength, folder, folderLength) ? eEngineSuccess : eEngineOperationFailed;
}

// From here to the reference-sensor request, the engine's result is returned unmapped. Callers get
// either eEngineNotInitialized or the engine's own code, not the 361 of the command sequences.
int DIRIEngWrapper::ClearInternalPattern() {
    if (!m_bInitialized) return eEngineNotInitialized;
    return tintor::Event_ClearInternalPattern();
}

int DIRIEngWrapper::StartDrawInternalPatternForCorrectionMatrix() {
    if (!m_bInitialized) return eEngineNotInitialized;
    return tintor::Event_StartDrawInternalPatternForCorrectionMatrix();
}

// The colour values are passed on as given; no range is checked here.
int DIRIEngWrapper::DrawInternalPatternForCorrectionMatrix(int red, int green, int blue) {
    if (!m_bInitialized) return eEngineNotInitialized;
    return tintor::Event_DrawInternalPatternForCorrectionMatrix(red, green, blue);
}

// The counterpart for the reference sensor has its own engine event, so the two drawing calls are
// not interchangeable.
int DIRIEngWrapper::DrawInternalPatternForReferenceSensor(int red, int green, int blue) {
    if (!m_bInitialized) return eEngineNotInitialized;
    return tintor::Event_DrawInternalPatternForReferenceSensor(red, green, blue);
}

int DIRIEngWrapper::StopDrawInternalPatternForCorrectionMatrix() {
    if (!m_bInitialized) return eEngineNotInitialized;
    return tintor::Event_StopDrawInternalPatternForCorrectionMatrix();
}

// The three pointers go to the engine unchecked by the wrapper, and its result comes back
// unmapped.
int DIRIEngWrapper::RequestMeasuredValueOfReferenceSensorFromSelectedReferenceSensor(double* X, double* Y,
                                                                                    double* Z) {
    if (!m_bInitialized) return eEngineNotInitialized;
    return tintor::Event_GetMeasuredValueOfReferenceSensor(X, Y, Z);
}

// `values` must have room for `count` entries, since only the pointer and the count are passed on.
int DIRIEngWrapper::RequestMeasuredValueOfReferenceFromMonitor(T_stMeasuredValueOfSensor* values, int count) {
    // Blocks the calling thread for a tenth of a second before the monitor is asked.
    tintor::frame::waitMilliseconds(100);
    return sequenceResult(tintor::GetMeasuredValueOfReferenceSensorFromMonitor(values, count));
}

// `reference` and `target` share one `count`, so both arrays must hold that many readings, with
// entry i of one belonging to entry i of the other.
int DIRIEngWrapper::RequestCalculateCorrectionMatrix(T_stMeasuredValueOfSensor* reference,
                                                     T_stMeasuredValueOfSensor* target, int count,
                                                     double* matrix) {
    tintor::frame::waitMilliseconds(100);
    return sequenceResult(tintor::CalculateCurrentCorrectionMatrix(reference, target, count, matrix));
}

// The percentage is not limited to 100 here; the engine receives it as given.
int DIRIEngWrapper::SetCurrentvalueOfProgressBar(unsigned int percent) {
    return sequenceResult(tintor::Kest_VEDU_SetCurrentValueOfProgressBar(percent));
}

int DIRIEngWrapper::GetCurrentvalueOfProgressBar(unsigned int* percent) {
    return sequenceResult(tintor::Kest_VEDU_GetCurrentValueOfProgressBar(percent));
}

int DIRIEngWrapper::HideProgressBar() { return sequenceResult(tintor::HideCurrentProgressBar()); }

// Has no result to map, so a caller learns nothing about the outcome.
void DIRIEngWrapper::UpdateHideProgressBar(bool hide) { tintor::Kest_VEDU_UpdateHideProgressBar(hide); }

// A failed write has a code of its own, while the matching read below reports the general monitor
// access failure.
int DIRIEngWrapper::SetPeakBrightnessWithPictureMode(unsigned int nits, _T_E_PICTUREMODE mode) {
    return tintor::SetPeakBrightnessForPictureMode(nits, mode) == 0 ? eEngineSuccess : eEnginePeakBrightnessWriteFailed;
}

int DIRIEngWrapper::GetPeakBrightnessWithPictureMode(unsigned int* nits, _T_E_PICTUREMODE mode) {
    return tintor::GetPeakBrightnessForPictureMode(nits, mode) == 0 ? eEngineSuccess : eEngineMonitorAccessFailed;
}

// Writes one entry per call; `index` selects it. Send1DLUTData passes whole tables instead.
int DIRIEngWrapper::Set1DLUTRegisterForGammaCorrection(unsigned short index, unsigned short red,
                                                       unsigned short green, unsigned short blue,
                                                       unsigned char flag) {
    return tintor::Set1DLUTRegister(index, red, green, blue, flag) == 0 ? eEngineSuccess : eEngineMonitorAccessFailed;
}

// The six outputs are filled by the engine; rely on them only after success.
int DIRIEngWrapper::GetRGBValueOfTargetPixel(unsigned short x, unsigned short y, unsigned short* value1,
                                             unsigned short* value2, unsigned short* value3,
                                             unsigned short* value4, unsigned short* value5,
                                             unsigned short* value6) {
    return tintor::GetPixelChecker(x, y, value1, value2, value3, value4, value5, value6) == 0
               ? eEngineSuccess
               : eEngineMonitorAccessFailed;
}

// Returns the engine's code unmapped, so a failure here is not one of the wrapper's sequence
// codes. The three channel arrays share the one `count`.
int DIRIEngWrapper::Send1DLUTData(int gammaCode, int count, unsigned short* red, unsigned short* green,
                                  unsigned short* blue) {
    return tintor::Send1DLUTFileData(gammaCode, count, red, green, blue);
}

// `valueCount` counts the 16-bit values in `lut`, not bytes.
int DIRIEngWrapper::Send3DLUTData(unsigned short* lut, int valueCount) {
    return tintor::Send3DLUTFullData(lut, valueCount);
}

// Hands out a copy of the published record, not the one a run is filling. Since a calibration
// start publishes an empty record, a read during a run can return empty values; on
// eEngineNotInitialized `result` is left as it was.
int DIRIEngWrapper::ReadCalibrationResult(CalibrationResultInfo& result) {
    if (!m_bInitialized) return eEngineNotInitialized;
    result = tintor::publishedCalibrationResult();
    return eEngineSuccess;
}
