// The wrapper's table set-up: one process-wide callback table, shared by every
// wrapper, filled from the wrapper's callback fields in slot order.
#include <mutex>
#include <new>

#include "frame/CallbackTable.h"
#include "frame/RunThreads.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

namespace {

// Held while the table is created, filled, detached or freed, and while its pointer is read.
std::mutex tableMutex;
// Owned here. Null until the first successful initialization, and null again after a release.
S_MCC_CALLBACKS* ptrCallbackObj = nullptr;

// Overwrites the slots in place, so a table pointer handed out earlier stays valid and shows the
// new callbacks. With several wrappers, the one that initialized last decides what the shared
// table calls. A callback added to the wrapper reaches the engine only if it is copied here too.
void copyFieldsIntoTable(const DIRIEngWrapper& wrapper, S_MCC_CALLBACKS& table) {
    table.pfnPanelFreqCheck = wrapper.pfnPanelFreqCheck;
    table.pfnReserved1 = wrapper.pfnReserved1;
    table.pfnCheckCalibrator = wrapper.pfnCheckCalibrator;
    table.pfnDisplayPatch = wrapper.pfnDisplayPatch;
    table.pfnDisplayPatchFor8BitRGB = wrapper.pfnDisplayPatchFor8BitRGB;
    table.pfnDisplayPatchFor10BitRGB = wrapper.pfnDisplayPatchFor10BitRGB;
    table.pfnSendDataForHDRPQ = wrapper.pfnSendDataForHDRPQ;
    table.pfnSendDataForHDRHLG = wrapper.pfnSendDataForHDRHLG;
    table.pfnGetPeakBrightnessForTargetPictureMode = wrapper.pfnGetPeakBrightnessForTargetPictureMode;
    table.pfnSetPeakBrightnessForTargetPictureMode = wrapper.pfnSetPeakBrightnessForTargetPictureMode;
    table.pfnSetOpcodeVal = wrapper.pfnSetOpcodeVal;
    table.pfnGetOpcodeVal = wrapper.pfnGetOpcodeVal;
    table.pfnMeasureDisplayPatch = wrapper.pfnMeasureDisplayPatch;
    table.pfnMeasurePanelFreq = wrapper.pfnMeasurePanelFreq;
    table.pfnOnError = wrapper.pfnOnError;
    table.pfnCalibrationComplete = wrapper.pfnCalibrationComplete;
    table.pfnCalibrationMeasurementTime = wrapper.pfnCalibrationMeasurementTime;
    table.pfnDisplayCalibrationResult = wrapper.pfnDisplayCalibrationResult;
    table.pfnValidationCheckCalibrator = wrapper.pfnValidationCheckCalibrator;
    table.pfnDisplayValidationPatch = wrapper.pfnDisplayValidationPatch;
    table.pfnValidationComplete = wrapper.pfnValidationComplete;
    table.pfnDisplayValidationResult = wrapper.pfnDisplayValidationResult;
    table.pfnGetModelID = wrapper.pfnGetModelID;
    table.pfnInitializeMonitorParams = wrapper.pfnInitializeMonitorParams;
    table.pfnReserved24 = nullptr;  // the profile-name callback is kept out of the table
    table.pfnCalibrateCalibrator = wrapper.pfnCalibrateCalibrator;
    table.pfnWriteLUTData = wrapper.pfnWriteLUTData;
    table.pfnWriteLUTDataRealTek = wrapper.pfnWriteLUTDataRealTek;
    table.pfnWrite3DLUTData = wrapper.pfnWrite3DLUTData;
    table.pfnWrite3DLUTSingleChannelData = wrapper.pfnWrite3DLUTSingleChannelData;
    table.pfnWriteRGBColorPattern = wrapper.pfnWriteRGBColorPattern;
    table.pfnClearRWMutex = wrapper.pfnClearRWMutex;
    table.pfnReInitCalibrator = wrapper.pfnReInitCalibrator;
    table.pfnUnInitCalibrator = wrapper.pfnUnInitCalibrator;
    table.pfnSetPictureModeForCalibration = wrapper.pfnSetPictureModeForCalibration;
    table.pfnSetPictureModeForValidation = wrapper.pfnSetPictureModeForValidation;
    table.pfnSet1DLUTRegister = wrapper.pfnSet1DLUTRegister;
    table.pfnGet1DLUTData = wrapper.pfnGet1DLUTData;
    table.pfnGet3DLUTData = wrapper.pfnGet3DLUTData;
    table.pfnDrawAnyPatch = wrapper.pfnDrawAnyPatch;
    table.pfnGetToneMapping = wrapper.pfnGetToneMapping;
    table.pfnGetMatrix = wrapper.pfnGetMatrix;
    table.pfnGetXYZ = wrapper.pfnGetXYZ;
    table.pfnGetMonitorSerialNumber = wrapper.pfnGetMonitorSerialNumber;
    table.pfnGetRGBValueOfTargetPixel = wrapper.pfnGetRGBValueOfTargetPixel;
    table.pContext = wrapper.pContext;
}

}  // namespace

int DIRIEngWrapper::InitializeEngWrapper(void* context) {
    // Checked before anything is touched, so a refused call leaves the wrapper and an existing
    // table as they were.
    if (context == nullptr) {
        return eEngineNotInitialized;
    }
    // Has to come before the copy below, which takes the table's context from this field.
    pContext = context;
    std::lock_guard lock(tableMutex);
    // A repeated initialization, from this wrapper or another, reuses the existing table and only
    // refills it.
    if (ptrCallbackObj == nullptr) {
        // The nothrow form gives null on exhausted memory, which becomes an error code instead of
        // an exception leaving the call.
        ptrCallbackObj = new (std::nothrow) S_MCC_CALLBACKS{};
        if (ptrCallbackObj == nullptr) {
            return eEngineNoMemory;
        }
    }
    copyFieldsIntoTable(*this, *ptrCallbackObj);
    // On a first initialization the table is handed over only once it is filled, so its slots are
    // not seen half set.
    tintor::initAlgoCallBack(ptrCallbackObj);
    m_bInitialized = true;
    return eEngineSuccess;
}

// A run nobody stopped (calibration, validation or position check) would go on
// calling through the table: it is stopped, waited for and joined first. A
// table a run may still read is not freed.
int DIRIEngWrapper::ReleaseEngWrapper() {
    // Done before taking tableMutex: the wait can last the full limit of 20 seconds, and a run
    // that asks for the shared table meanwhile would block on the mutex and could not end.
    const bool noRunAlive = tintor::frame::stopRunsAndAwaitTheirEnd(tintor::frame::kStoppedRunEndLimit);
    std::lock_guard lock(tableMutex);
    if (ptrCallbackObj != nullptr) {
        // Cleared before the delete, so a later load of this pointer finds null and not a freed
        // table.
        tintor::PAlgorithmCallBack.store(nullptr);
        // False means a run outlasted the limit and may still call through the table, so its
        // memory is given up on purpose.
        if (noRunAlive) {
            delete ptrCallbackObj;
        } else {
            platform::log::plain("Engine release: a stopped run did not end; its table is kept");
        }
        // Forgotten in both cases: the next initialization allocates a fresh table, and a second
        // release skips this block and still answers success.
        ptrCallbackObj = nullptr;
    }
    return eEngineSuccess;
}

namespace tintor::frame {
// The table runs are started with.
S_MCC_CALLBACKS* sharedCallbackTable() {
    // The lock covers only the reading of the pointer, not later use of the table. The result is
    // null before the first initialization and after a release.
    std::lock_guard lock(tableMutex);
    return ptrCallbackObj;
}
}  // namespace tintor::frame
