// The callback table: one free function per engine slot, each forwarding to the
// LabApplication given as the context and recording the answer.
#include "lab/harness/LabApplication.h"

namespace lab {

namespace {

// Runs the work on the application behind the context, logs the result under the callback's name
// and returns it to the engine. The context has to be a LabApplication pointer turned into void*,
// since the cast back checks nothing. A null context is answered with kApplicationNotInitialized
// and leaves no entry, as there is no application to hold the log.
template <class Work>
int forward(void* context, const char* callback, Work work) {
    if (context == nullptr) return kApplicationNotInitialized;
    auto& application = *static_cast<LabApplication*>(context);
    // The work is evaluated as an argument, so it has finished before record takes the
    // application's mutex. Work that locks the same mutex, as recordStatus does, relies on this.
    return application.record(callback, work(application));
}

// The slots that paint all end in showHostPatch with the three colour values; what tells them
// apart afterwards is the name in the call log. The lambdas put into the slots capture nothing, so
// the application reaches them through the context alone.
void fillScreenCallbacks(DIRIEngWrapper& wrapper) {
    // The lab's instrument does not measure flicker: the panel-frequency patch paints nothing.
    wrapper.pfnPanelFreqCheck = [](void* context, int, int, int) {
        // The call still enters the log with the answer 0, so callCount sees it although nothing
        // was painted.
        return forward(context, "MCCEngPanelFreqCheck", [](LabApplication&) { return 0; });
    };
    wrapper.pfnCheckCalibrator = [](void* context, int red, int green, int blue) {
        return forward(context, "MCCEngCheckCalibrator",
                       [=](LabApplication& app) { return app.showHostPatch(red, green, blue); });
    };
    // The trailing flag is dropped: the patch is painted the same way for true and false.
    wrapper.pfnDisplayPatch = [](void* context, int red, int green, int blue, bool) {
        return forward(context, "MCCEngDisplayPatch",
                       [=](LabApplication& app) { return app.showHostPatch(red, green, blue); });
    };
    // Paints just as the calibration check does, but under a name of its own, so the log keeps
    // validation and calibration apart.
    wrapper.pfnValidationCheckCalibrator = [](void* context, int red, int green, int blue) {
        return forward(context, "MCCEngValidationCheckCalibrator",
                       [=](LabApplication& app) { return app.showHostPatch(red, green, blue); });
    };
    wrapper.pfnDisplayValidationPatch = [](void* context, int red, int green, int blue) {
        return forward(context, "MCCEngDisplayValidationPatch",
                       [=](LabApplication& app) { return app.showHostPatch(red, green, blue); });
    };
    // The last two numbers are not passed on; showHostPatch gets the colour and nothing else.
    wrapper.pfnDrawAnyPatch = [](void* context, int red, int green, int blue, int, int) {
        return forward(context, "MCCEngDrawAnyPatch",
                       [=](LabApplication& app) { return app.showHostPatch(red, green, blue); });
    };
}

// Blocks go on as the engine's own pointer, length and width. [=] copies the pointer, not the
// block behind it, which is enough because the work ends before the slot returns.
void fillPatternAndStateCallbacks(DIRIEngWrapper& wrapper) {
    // The leading flag picks the SDK call: false for the 8-bit pattern, true for the 10-bit one in
    // the next slot.
    wrapper.pfnDisplayPatchFor8BitRGB = [](void* context, void* block, int length, int width) {
        return forward(context, "MCCEngDisplayPatchFor8BitRGB",
                       [=](LabApplication& app) { return app.sendPatternBlock(false, block, length, width); });
    };
    wrapper.pfnDisplayPatchFor10BitRGB = [](void* context, void* block, int length, int width) {
        return forward(context, "MCCEngDisplayPatchFor10BitRGB",
                       [=](LabApplication& app) { return app.sendPatternBlock(true, block, length, width); });
    };
    // false sends the block as PQ panel information, true in the next slot as HLG.
    wrapper.pfnSendDataForHDRPQ = [](void* context, void* block, int length, int width) {
        return forward(context, "MCCEngSendDataForHDRPQ",
                       [=](LabApplication& app) { return app.sendHdrBlock(false, block, length, width); });
    };
    wrapper.pfnSendDataForHDRHLG = [](void* context, void* block, int length, int width) {
        return forward(context, "MCCEngSendDataForHDRHLG",
                       [=](LabApplication& app) { return app.sendHdrBlock(true, block, length, width); });
    };
    // Null result pointers may be passed on: getPeakBrightness looks at both before it writes
    // through them.
    wrapper.pfnGetPeakBrightnessForTargetPictureMode = [](void* context, int mode, unsigned short* peak,
                                                          unsigned short* second) {
        return forward(context, "MCCGetPeakBrightnessForTargetPictureMode",
                       [=](LabApplication& app) { return app.getPeakBrightness(mode, peak, second); });
    };
    // Refused with kApplicationInitializationInProgress while the application's initialisation
    // flag is up, as are the 1D LUT register and the opcode write below.
    wrapper.pfnSetPeakBrightnessForTargetPictureMode = [](void* context, void* block, int length, int width) {
        return forward(context, "MCCSetPeakBrightnessForTargetPictureMode",
                       [=](LabApplication& app) { return app.setPeakBrightness(block, length, width); });
    };
    wrapper.pfnSet1DLUTRegister = [](void* context, void* block, int length, int width) {
        return forward(context, "MCCSet1DLUTRegister",
                       [=](LabApplication& app) { return app.set1DLutRegister(block, length, width); });
    };
    // The opcode stays 32 bits wide up to setRegister, which checks its range before narrowing it.
    wrapper.pfnSetOpcodeVal = [](void* context, std::int32_t opcode, unsigned short value) {
        return forward(context, "MCCEngSetOpcodeVal",
                       [=](LabApplication& app) { return app.setRegister(opcode, value); });
    };
    // The answer goes into the engine's two variables, so they are captured by reference; a
    // capture by value would hold copies of them.
    wrapper.pfnGetOpcodeVal = [](void* context, std::int32_t opcode, unsigned short& current,
                                 unsigned short& maximum) {
        return forward(context, "MCCEngGetOpcodeVal",
                       [&](LabApplication& app) { return app.getRegister(opcode, current, maximum); });
    };
    // true goes to the SDK call with a target, false in the next slot to the one without. The
    // engine gives no width for these blocks.
    wrapper.pfnSetPictureModeForCalibration = [](void* context, void* block, int length) {
        return forward(context, "MCCEngSetPictureModeForCalibration",
                       [=](LabApplication& app) { return app.setPictureMode(true, block, length); });
    };
    wrapper.pfnSetPictureModeForValidation = [](void* context, void* block, int length) {
        return forward(context, "MCCEngSetPictureModeForValidation",
                       [=](LabApplication& app) { return app.setPictureMode(false, block, length); });
    };
    // The parameters arrive by value and are captured by reference, which saves a second copy and
    // holds because the work runs before this lambda returns.
    wrapper.pfnInitializeMonitorParams = [](void* context, MonitorParameters parameters) {
        return forward(context, "MCCEngInitializeMonitorParams",
                       [&](LabApplication& app) { return app.initializeMonitorParameters(parameters); });
    };
}

// In the table writes the length counts values of `width` bytes and is turned into bytes further
// on. In the reads the engine's buffer and its count reach the SDK as they are, so the results
// land in the engine's own storage.
void fillTransferCallbacks(DIRIEngWrapper& wrapper) {
    // The leading 0 or 1 becomes the last argument of the SDK's SendLUTTable, which is all that
    // sets this slot and the RealTek one apart.
    wrapper.pfnWriteLUTData = [](void* context, void* data, int length, unsigned short width) {
        return forward(context, "MCCEngWriteLUTData",
                       [=](LabApplication& app) { return app.writeLutData(0, data, length, width); });
    };
    wrapper.pfnWriteLUTDataRealTek = [](void* context, void* data, int length, unsigned short width) {
        return forward(context, "MCCEngWriteLUTDataRealTek",
                       [=](LabApplication& app) { return app.writeLutData(1, data, length, width); });
    };
    // false sends through the SDK's Send3DLUTData, true in the next slot through
    // Send3DLUTSingleChannelData.
    wrapper.pfnWrite3DLUTData = [](void* context, void* data, int length, unsigned short width) {
        return forward(context, "MCCEngWrite3DLUTData",
                       [=](LabApplication& app) { return app.write3DLutData(false, data, length, width); });
    };
    wrapper.pfnWrite3DLUTSingleChannelData = [](void* context, void* data, int length, unsigned short width) {
        return forward(context, "MCCEngWrite3DLUTSingleChannelData",
                       [=](LabApplication& app) { return app.write3DLutData(true, data, length, width); });
    };
    // Here the length reaches the SDK as given, without the conversion from values to bytes that
    // the table writes go through.
    wrapper.pfnWriteRGBColorPattern = [](void* context, void* data, int length, unsigned short width) {
        return forward(context, "MCCEngWriteRGBColorPattern",
                       [=](LabApplication& app) { return app.writeRgbPattern(data, length, width); });
    };
    // The count is an engine variable the SDK gets by reference, hence [&]; the buffer is a
    // pointer and would do with a copy.
    wrapper.pfnGet1DLUTData = [](void* context, unsigned short start, unsigned short count, unsigned short mode,
                                 unsigned char kind, unsigned char channel, unsigned short* buffer,
                                 unsigned short& bytes) {
        return forward(context, "MCCEngGet1DLUTData", [&](LabApplication& app) {
            return app.get1DLut(start, count, mode, kind, channel, buffer, bytes);
        });
    };
    wrapper.pfnGet3DLUTData = [](void* context, unsigned short start, unsigned short count, unsigned short mode,
                                 unsigned short kind, unsigned short* buffer, unsigned short& bytes) {
        return forward(context, "MCCEngGet3DLUTData",
                       [&](LabApplication& app) { return app.get3DLut(start, count, mode, kind, buffer, bytes); });
    };
    wrapper.pfnGetToneMapping = [](void* context, unsigned short mode, unsigned short kind, unsigned short clip,
                                   unsigned short* buffer, unsigned short& bytes) {
        return forward(context, "MCCEngGetToneMapping",
                       [&](LabApplication& app) { return app.getToneMapping(mode, kind, clip, buffer, bytes); });
    };
    wrapper.pfnGetMatrix = [](void* context, unsigned short mode, unsigned short* buffer, unsigned short& bytes) {
        return forward(context, "MCCEngGetMatrix",
                       [&](LabApplication& app) { return app.getMatrix(mode, buffer, bytes); });
    };
    // Asks the monitor through the SDK's GetXYZ, whereas pfnMeasureDisplayPatch goes to the
    // application's measure. The reply is raw bytes with an int length, not 16-bit values with a
    // short one.
    wrapper.pfnGetXYZ = [](void* context, unsigned short start, unsigned short count, unsigned char* reply,
                           int& length) {
        return forward(context, "MCCEngGetXYZ", [&](LabApplication& app) {
            return app.getReferenceSensorReply(start, count, reply, length);
        });
    };
    wrapper.pfnGetMonitorSerialNumber = [](void* context, void* buffer, unsigned short& length) {
        return forward(context, "MCCEngGetMonitorSerialNumber",
                       [&](LabApplication& app) { return app.getSerialNumber(buffer, length); });
    };
    // Nothing comes back by reference here, so [=] is enough: the pixel values go through the
    // copied buffer pointer.
    wrapper.pfnGetRGBValueOfTargetPixel = [](void* context, unsigned short x, unsigned short y,
                                             unsigned short count, unsigned short* buffer, unsigned long size) {
        return forward(context, "MCCEngGetRGBValueOfTargetPixel",
                       [=](LabApplication& app) { return app.getTargetPixel(x, y, count, buffer, size); });
    };
}

// Mixes slots that work the instrument with slots through which the engine reports. A report is
// answered with 0 whatever it says; its content goes to a list of its own, and the call log shows
// that it came.
void fillInstrumentAndReportCallbacks(DIRIEngWrapper& wrapper) {
    // The reading is written through the engine's pointer; the return value just says how the
    // measurement went.
    wrapper.pfnMeasureDisplayPatch = [](void* context, CalibratorOutputInformation* reading) {
        return forward(context, "MCCEngMeasureDisplayPatch", [=](LabApplication& app) { return app.measure(reading); });
    };
    // Counterpart of the panel-frequency patch: answered with 0 and logged, with no measurement
    // taken.
    wrapper.pfnMeasurePanelFreq = [](void* context) {
        return forward(context, "MCCEngMeasurePanelFreq", [](LabApplication&) { return 0; });
    };
    wrapper.pfnCalibrationMeasurementTime = [](void* context, float seconds) {
        return forward(context, "MCCCalibrationMeasurementTime",
                       [=](LabApplication& app) { return app.setMeasuringTime(seconds); });
    };
    wrapper.pfnCalibrateCalibrator = [](void* context) {
        return forward(context, "MCCEngCalibrateCalibrator",
                       [](LabApplication& app) { return app.calibrateCalibrator(); });
    };
    // Logged as MCCEngReInitKestCalibrator, which is not the slot's name; callCount needs the
    // logged spelling.
    wrapper.pfnReInitCalibrator = [](void* context) {
        return forward(context, "MCCEngReInitKestCalibrator",
                       [](LabApplication& app) { return app.reinitializeCalibrator(); });
    };
    // The lab's instrument is not the maker's calibrator: nothing to un-initialise.
    wrapper.pfnUnInitCalibrator = [](void* context) {
        return forward(context, "MCCEngUnInitKestCalibrator", [](LabApplication&) { return 0; });
    };
    wrapper.pfnClearRWMutex = [](void* context) {
        return forward(context, "MCCEngClearRWMutex", [](LabApplication& app) { return app.clearDeviceLock(); });
    };
    // The log entry for this call holds 0; the code itself is found through statuses().
    wrapper.pfnOnError = [](void* context, T_ERROR_MCC code) {
        return forward(context, "OnMCCEngError", [=](LabApplication& app) {
            app.recordStatus(code);
            return 0;
        });
    };
    // The number that comes with the completion is dropped, here and for validation; the log keeps
    // just the fact and its place among the other calls.
    wrapper.pfnCalibrationComplete = [](void* context, int) {
        return forward(context, "MCCCalibrationComplete", [](LabApplication&) { return 0; });
    };
    wrapper.pfnValidationComplete = [](void* context, int) {
        return forward(context, "MCCValidationComplete", [](LabApplication&) { return 0; });
    };
    // The result is stored before forward logs the call, so a thread that sees the call count rise
    // finds the result already in the list.
    wrapper.pfnDisplayCalibrationResult = [](void* context, CalibrationResultInfo result) {
        return forward(context, "MCCDisplayCalibrationResult", [&](LabApplication& app) {
            app.recordCalibrationResult(result);
            return 0;
        });
    };
    // Same order as for calibration: first the result, then the log entry.
    wrapper.pfnDisplayValidationResult = [](void* context, ValidationResultInfo result) {
        return forward(context, "MCCDisplayValidationResult", [&](LabApplication& app) {
            app.recordValidationResult(result);
            return 0;
        });
    };
    wrapper.pfnGetModelID = [](void* context, unsigned char* buffer, int length) {
        return forward(context, "MCCEngGetModelID",
                       [=](LabApplication& app) { return app.getModelId(buffer, length); });
    };
    // Kept by the application; the engine never calls it.
    wrapper.pfnGetProfileName = [](void* context, unsigned char*, int) {
        return forward(context, "MCCEngGetProfileName", [](LabApplication&) { return 0; });
    };
}

}  // namespace

// Fills the function slots and nothing else; the context the engine passes to them has to be this
// application. The four groups set different slots, so their order does not matter.
void LabApplication::fillCallbacks(DIRIEngWrapper& wrapper) {
    fillScreenCallbacks(wrapper);
    fillPatternAndStateCallbacks(wrapper);
    fillTransferCallbacks(wrapper);
    fillInstrumentAndReportCallbacks(wrapper);
}

}  // namespace lab
