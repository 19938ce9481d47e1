// The engine's callback table: one free function per slot, each forwarding to
// the DIRIAppManager given as the context. Slots 1 and 24 stay empty; slot 45
// is the context.
#include "manager/AppManagerCodes.h"
#include "manager/DIRIAppManager.h"

namespace lumivane::manager {
namespace {

// The cast is unchecked, so the context has to be the DIRIAppManager pointer that
// Initialize_Tintor hands over. The null test is left to alwaysZero and memberResult, which must
// make it before they call this.
DIRIAppManager& managerOf(void* context) { return *static_cast<DIRIAppManager*>(context); }

// The slots whose answer to the engine is always 0, whatever the member computed.
template <class Work>
int alwaysZero(void* context, Work work) {
    // A null context skips the work and still answers 0. The engine therefore learns nothing from
    // the return value of such a slot, neither a missing manager nor a failure inside the member.
    if (context != nullptr) work(managerOf(context));
    return kSuccess;
}

// The slots that answer the member's result.
template <class Work>
int memberResult(void* context, Work work) {
    // A missing manager answers 9 here instead of 0, so the engine can see that nothing was done.
    if (context == nullptr) return kNotInitialized;
    return work(managerOf(context));
}

// The outer lambdas capture nothing, which lets them become plain function pointers; the manager
// reaches them only through the context argument. The inner lambdas may capture, because
// alwaysZero and memberResult run them before the slot returns and keep no copy.
void fillPatchAndMeasureSlots(DIRIEngWrapper& wrapper) {
    wrapper.pfnPanelFreqCheck = [](void* context, int red, int green, int blue) {
        return alwaysZero(context, [=](DIRIAppManager& m) { return m.MCCEngPanelFreqCheck(red, green, blue); });
    };
    wrapper.pfnCheckCalibrator = [](void* context, int red, int green, int blue) {
        return alwaysZero(context, [=](DIRIAppManager& m) { return m.MCCEngCheckCalibrator(red, green, blue); });
    };
    wrapper.pfnDisplayPatch = [](void* context, int red, int green, int blue, bool testProfile) {
        return alwaysZero(context,
                          [=](DIRIAppManager& m) { return m.MCCEngDisplayPatch(red, green, blue, testProfile); });
    };
    wrapper.pfnValidationCheckCalibrator = [](void* context, int red, int green, int blue) {
        return alwaysZero(context,
                          [=](DIRIAppManager& m) { return m.MCCEngValidationCheckCalibrator(red, green, blue); });
    };
    wrapper.pfnDisplayValidationPatch = [](void* context, int red, int green, int blue) {
        return alwaysZero(context,
                          [=](DIRIAppManager& m) { return m.MCCEngDisplayValidationPatch(red, green, blue); });
    };
    wrapper.pfnDrawAnyPatch = [](void* context, int red, int green, int blue, int alpha, int unused) {
        return alwaysZero(context,
                          [=](DIRIAppManager& m) { return m.MCCEngDrawAnyPatch(red, green, blue, alpha, unused); });
    };
    // Unlike the patch slots above, the two measuring slots hand back the member's code, because
    // the engine has to know whether the reading was taken before it uses it.
    wrapper.pfnMeasureDisplayPatch = [](void* context, CalibratorOutputInformation* reading) {
        return memberResult(context, [=](DIRIAppManager& m) { return m.MCCEngMeasureDisplayPatch(reading); });
    };
    wrapper.pfnMeasurePanelFreq = [](void* context) {
        return memberResult(context, [](DIRIAppManager& m) { return m.MCCEngMeasurePanelFreq(); });
    };
    // From here on the slots answer 0 again; the member's code for the calibration is dropped.
    wrapper.pfnCalibrateCalibrator = [](void* context) {
        return alwaysZero(context, [](DIRIAppManager& m) { return m.MCCEngCalibrateCalibrator(); });
    };
    wrapper.pfnCalibrationMeasurementTime = [](void* context, float seconds) {
        return alwaysZero(context, [=](DIRIAppManager& m) { return m.MCCCalibrationMeasurementTime(seconds); });
    };
    // The parameters arrive by value and live until the slot returns, so capturing them by
    // reference saves a second copy of the structure without leaving a dangling reference.
    wrapper.pfnInitializeMonitorParams = [](void* context, MonitorParameters parameters) {
        return alwaysZero(context, [&](DIRIAppManager& m) { return m.MCCEngInitializeMonitorParams(parameters); });
    };
    // The answer is 0 whether or not the member filled the buffer, so success has to be judged by
    // the buffer's content and not by the return value.
    wrapper.pfnGetModelID = [](void* context, unsigned char* buffer, int length) {
        return alwaysZero(context, [=](DIRIAppManager& m) { return m.MCCEngGetModelID(buffer, length); });
    };
    wrapper.pfnClearRWMutex = [](void* context) {
        return alwaysZero(context, [](DIRIAppManager& m) { return m.MCCEngClearRWMutex(); });
    };
    // The slot and member names differ for this pair: reinitialising and uninitialising go to the
    // Kest members of the manager.
    wrapper.pfnReInitCalibrator = [](void* context) {
        return alwaysZero(context, [](DIRIAppManager& m) { return m.MCCEngReInitKestCalibrator(); });
    };
    wrapper.pfnUnInitCalibrator = [](void* context) {
        return alwaysZero(context, [](DIRIAppManager& m) { return m.MCCEngUnInitKestCalibrator(); });
    };
}

// Errors and results are one-way reports and answer 0. The two completion slots answer the
// member's code, so a completion that the manager could not carry out is visible to the engine.
void fillReportSlots(DIRIEngWrapper& wrapper) {
    wrapper.pfnOnError = [](void* context, T_ERROR_MCC code) {
        return alwaysZero(context, [=](DIRIAppManager& m) { return m.OnMCCEngError(code); });
    };
    // The engine passes an int with each completion, but the members take no argument, so it stays
    // unnamed and is dropped. It must remain in the signature for the lambda to fit the slot.
    wrapper.pfnCalibrationComplete = [](void* context, int) {
        return memberResult(context, [](DIRIAppManager& m) { return m.MCCCalibrationComplete(); });
    };
    wrapper.pfnValidationComplete = [](void* context, int) {
        return memberResult(context, [](DIRIAppManager& m) { return m.MCCValidationComplete(); });
    };
    wrapper.pfnDisplayCalibrationResult = [](void* context, CalibrationResultInfo result) {
        return alwaysZero(context, [&](DIRIAppManager& m) { return m.MCCDisplayCalibrationResult(result); });
    };
    wrapper.pfnDisplayValidationResult = [](void* context, ValidationResultInfo result) {
        return alwaysZero(context, [&](DIRIAppManager& m) { return m.MCCDisplayValidationResult(result); });
    };
}

// These slots pass a caller's block on to the manager and return its code, so that a failed
// transfer reaches the engine. The pointer and length go through as they came: nothing is copied
// or checked at this level, and the block must stay valid until the slot returns.
void fillBlockSlots(DIRIEngWrapper& wrapper) {
    wrapper.pfnDisplayPatchFor8BitRGB = [](void* context, void* data, int length, int selector) {
        return memberResult(context,
                            [=](DIRIAppManager& m) { return m.MCCEngDisplayPatchFor8BitRGB(data, length, selector); });
    };
    wrapper.pfnDisplayPatchFor10BitRGB = [](void* context, void* data, int length, int selector) {
        return memberResult(
            context, [=](DIRIAppManager& m) { return m.MCCEngDisplayPatchFor10BitRGB(data, length, selector); });
    };
    wrapper.pfnSendDataForHDRPQ = [](void* context, void* data, int length, int selector) {
        return memberResult(context,
                            [=](DIRIAppManager& m) { return m.MCCEngSendDataForHDRPQ(data, length, selector); });
    };
    wrapper.pfnSendDataForHDRHLG = [](void* context, void* data, int length, int selector) {
        return memberResult(context,
                            [=](DIRIAppManager& m) { return m.MCCEngSendDataForHDRHLG(data, length, selector); });
    };
    wrapper.pfnSetPeakBrightnessForTargetPictureMode = [](void* context, void* data, int length, int selector) {
        return memberResult(
            context, [=](DIRIAppManager& m) { return m.SetPeakBrightnessForPictureMode(data, length, selector); });
    };
    wrapper.pfnSet1DLUTRegister = [](void* context, void* data, int length, int selector) {
        return memberResult(context, [=](DIRIAppManager& m) { return m.Set1DLUTRegister(data, length, selector); });
    };
    // The two picture mode slots carry no selector; whatever the member needs has to be in the
    // block itself.
    wrapper.pfnSetPictureModeForCalibration = [](void* context, void* data, int length) {
        return memberResult(context,
                            [=](DIRIAppManager& m) { return m.MCCEngSetPictureModeForCalibration(data, length); });
    };
    wrapper.pfnSetPictureModeForValidation = [](void* context, void* data, int length) {
        return memberResult(context,
                            [=](DIRIAppManager& m) { return m.MCCEngSetPictureModeForValidation(data, length); });
    };
    // A rejected 1D LUT write is a failure the engine sees (8), as for the other transfers.
    wrapper.pfnWriteLUTData = [](void* context, void* data, int length, unsigned short selector) {
        return memberResult(context, [=](DIRIAppManager& m) { return m.WriteTable(data, length, selector); });
    };
    // The selector is an unsigned short in the LUT and pattern slots, but an int in the slots
    // before them. A lambda converts only to a function pointer with its own parameter types, so
    // these must follow the slot's declaration exactly.
    wrapper.pfnWriteLUTDataRealTek = [](void* context, void* data, int length, unsigned short selector) {
        return memberResult(context, [=](DIRIAppManager& m) { return m.WriteTableRealTek(data, length, selector); });
    };
    wrapper.pfnWrite3DLUTData = [](void* context, void* data, int length, unsigned short selector) {
        return memberResult(context, [=](DIRIAppManager& m) { return m.Write3DLUTTable(data, length, selector); });
    };
    wrapper.pfnWrite3DLUTSingleChannelData = [](void* context, void* data, int length, unsigned short selector) {
        return memberResult(context,
                            [=](DIRIAppManager& m) { return m.Write3DLUTSingleChannelData(data, length, selector); });
    };
    wrapper.pfnWriteRGBColorPattern = [](void* context, void* data, int length, unsigned short selector) {
        return memberResult(context, [=](DIRIAppManager& m) { return m.DrawRGBPattern(data, length, selector); });
    };
}

// Results come back through the engine's own variables. Slots with reference parameters capture by
// reference so that the member writes straight into them, while slots with only pointers and
// numbers capture by value, which copies the pointer and not what it points to.
void fillRegisterAndReadSlots(DIRIEngWrapper& wrapper) {
    wrapper.pfnSetOpcodeVal = [](void* context, std::int32_t opcode, unsigned short value) {
        return memberResult(context, [=](DIRIAppManager& m) { return m.MCCEngSetOpcodeVal(opcode, value); });
    };
    // Capturing by value would not compile here: it would copy the two shorts as constants, which
    // the member could not take as its output references.
    wrapper.pfnGetOpcodeVal = [](void* context, std::int32_t opcode, unsigned short& current,
                                 unsigned short& maximum) {
        return memberResult(context,
                            [&](DIRIAppManager& m) { return m.MCCEngGetOpcodeVal(opcode, current, maximum); });
    };
    // The same pair of outputs as in the opcode slot, but given as pointers, so a capture by value
    // still lets the member write to the engine's variables.
    wrapper.pfnGetPeakBrightnessForTargetPictureMode = [](void* context, int mode, unsigned short* current,
                                                          unsigned short* maximum) {
        return memberResult(context,
                            [=](DIRIAppManager& m) { return m.GetPeakBrightnessForPictureMode(mode, current, maximum); });
    };
    // The byte count is a reference that the member can update, so the engine has to read it again
    // after the call and not rely on the value it passed in.
    wrapper.pfnGet1DLUTData = [](void* context, unsigned short start, unsigned short count, unsigned short mode,
                                 unsigned char kind, unsigned char channel, unsigned short* buffer,
                                 unsigned short& bytes) {
        return memberResult(context, [&](DIRIAppManager& m) {
            return m.Get1DLUT(start, count, mode, kind, channel, buffer, bytes);
        });
    };
    // The kind is an unsigned short here and an unsigned char in the 1D slot, and there is no
    // channel; the two signatures are not interchangeable.
    wrapper.pfnGet3DLUTData = [](void* context, unsigned short start, unsigned short count, unsigned short mode,
                                 unsigned short kind, unsigned short* buffer, unsigned short& bytes) {
        return memberResult(context,
                            [&](DIRIAppManager& m) { return m.Get3DLUT(start, count, mode, kind, buffer, bytes); });
    };
    wrapper.pfnGetToneMapping = [](void* context, unsigned short mode, unsigned short kind, unsigned short clip,
                                   unsigned short* buffer, unsigned short& bytes) {
        return memberResult(context,
                            [&](DIRIAppManager& m) { return m.GetToneMapping(mode, kind, clip, buffer, bytes); });
    };
    wrapper.pfnGetMatrix = [](void* context, unsigned short mode, unsigned short* buffer, unsigned short& bytes) {
        return memberResult(context, [&](DIRIAppManager& m) { return m.GetMatrix(mode, buffer, bytes); });
    };
    // The reply is a byte buffer with an int length, whereas the table slots above use unsigned
    // short for both.
    wrapper.pfnGetXYZ = [](void* context, unsigned short start, unsigned short count, unsigned char* reply,
                           int& length) {
        return memberResult(context, [&](DIRIAppManager& m) { return m.GetXYZ(start, count, reply, length); });
    };
    wrapper.pfnGetMonitorSerialNumber = [](void* context, void* buffer, unsigned short& length) {
        return memberResult(context, [&](DIRIAppManager& m) { return m.GetSerialNumber(buffer, length); });
    };
    // Nothing comes back by reference: count and size are inputs only, and the pixel values land
    // in the buffer.
    wrapper.pfnGetRGBValueOfTargetPixel = [](void* context, unsigned short x, unsigned short y,
                                             unsigned short count, unsigned short* buffer, unsigned long size) {
        return memberResult(context,
                            [=](DIRIAppManager& m) { return m.GetRGBValueOfTargetPixel(x, y, count, buffer, size); });
    };
}

}  // namespace

// Obtains the engine if there is none yet, fills its callback table and then initialises it with
// this manager as the context. A repeated call keeps the engine it has and writes the same slots
// again. InitializeMCCAppManager makes this call as its last step.
int DIRIAppManager::Initialize_Tintor() {
    if (m_engWrapper.get() == nullptr) {
        DIRIEngWrapper* wrapper = nullptr;
        GetMCCEngWrapperObj(&wrapper);
        // The pointer starts as null, so a library that supplies no engine is recognised here,
        // before anything is adopted or filled in.
        if (wrapper == nullptr) return kNotInitialized;
        // The engine goes back to the library that made it through this release function, which
        // runs once the holder has been retired and no lease is left.
        m_engWrapper.adopt(wrapper, [](DIRIEngWrapper* released) { ReleaseMCCEngWrapperObj(released); });
    }
    // The lease keeps the engine alive until the function returns, even if another thread starts a
    // teardown while the slots are being filled.
    const auto engine = m_engWrapper.lease();
    fillPatchAndMeasureSlots(*engine);
    fillReportSlots(*engine);
    fillBlockSlots(*engine);
    fillRegisterAndReadSlots(*engine);
    // This has to come after the four fill calls: the engine may call back from here on, and a
    // slot not yet set would be missing.
    engine->InitializeEngWrapper(this);
    return kSuccess;
}

}  // namespace lumivane::manager
