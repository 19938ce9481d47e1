/*
 * Checks how a wrapper's callback fields are copied into the one callback table that all wrappers
 * share through tintor::PAlgorithmCallBack. Fields are filled with distinct fake addresses, the
 * wrapper is initialised, and the table is read back as raw words and compared slot by slot. The
 * later tests cover what happens once the table is replaced, released or left with empty slots.
 * Because the table outlives the wrapper that filled it, the fixture releases it after each test.
 */
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "frame/CallbackTable.h"
#include "tintor/DIRIEngWrapper.h"

namespace {

// A distinct, never-called address per callback field.
template <class Pointer>
void setMarker(Pointer& field, std::uintptr_t marker) {
    field = reinterpret_cast<Pointer>(marker);
}

struct SlotCase {
    const char* name;
    std::size_t slot;
    // Reads the field from whichever wrapper is passed in, so the same case list serves several
    // wrappers with different markers.
    std::uintptr_t (*wrapperField)(const DIRIEngWrapper&);
};

// SLOT(pfnOnError, 14) becomes the text "pfnOnError", the number 14 and a lambda reading
// w.pfnOnError. The lambda captures nothing, which is what lets it convert to a plain function
// pointer.
#define SLOT(name, slot) \
    SlotCase { #name, slot, [](const DIRIEngWrapper& w) { return reinterpret_cast<std::uintptr_t>(w.name); } }

// Slot numbers as the application and the engine agree on them.
const SlotCase kSlots[] = {
    SLOT(pfnPanelFreqCheck, 0), SLOT(pfnCheckCalibrator, 2), SLOT(pfnDisplayPatch, 3),
    SLOT(pfnDisplayPatchFor8BitRGB, 4), SLOT(pfnDisplayPatchFor10BitRGB, 5), SLOT(pfnSendDataForHDRPQ, 6),
    SLOT(pfnSendDataForHDRHLG, 7), SLOT(pfnGetPeakBrightnessForTargetPictureMode, 8),
    SLOT(pfnSetPeakBrightnessForTargetPictureMode, 9), SLOT(pfnSetOpcodeVal, 10), SLOT(pfnGetOpcodeVal, 11),
    SLOT(pfnMeasureDisplayPatch, 12), SLOT(pfnMeasurePanelFreq, 13), SLOT(pfnOnError, 14),
    SLOT(pfnCalibrationComplete, 15), SLOT(pfnCalibrationMeasurementTime, 16),
    SLOT(pfnDisplayCalibrationResult, 17), SLOT(pfnValidationCheckCalibrator, 18),
    SLOT(pfnDisplayValidationPatch, 19), SLOT(pfnValidationComplete, 20), SLOT(pfnDisplayValidationResult, 21),
    SLOT(pfnGetModelID, 22), SLOT(pfnInitializeMonitorParams, 23), SLOT(pfnCalibrateCalibrator, 25),
    SLOT(pfnWriteLUTData, 26), SLOT(pfnWriteLUTDataRealTek, 27), SLOT(pfnWrite3DLUTData, 28),
    SLOT(pfnWrite3DLUTSingleChannelData, 29), SLOT(pfnWriteRGBColorPattern, 30), SLOT(pfnClearRWMutex, 31),
    SLOT(pfnReInitCalibrator, 32), SLOT(pfnUnInitCalibrator, 33), SLOT(pfnSetPictureModeForCalibration, 34),
    SLOT(pfnSetPictureModeForValidation, 35), SLOT(pfnSet1DLUTRegister, 36), SLOT(pfnGet1DLUTData, 37),
    SLOT(pfnGet3DLUTData, 38), SLOT(pfnDrawAnyPatch, 39), SLOT(pfnGetToneMapping, 40), SLOT(pfnGetMatrix, 41),
    SLOT(pfnGetXYZ, 42), SLOT(pfnGetMonitorSerialNumber, 43), SLOT(pfnGetRGBValueOfTargetPixel, 44),
};
#undef SLOT

// Markers start at base + 16 and rise by 16: with 0x10000 the 44 fields get 0x10010 to 0x102c0.
// The order is not the slot order; what counts is that no two fields share a value, so a swapped
// pair is noticed.
void markEveryField(DIRIEngWrapper& w, std::uintptr_t base) {
    std::uintptr_t next = base;
    setMarker(w.pfnPanelFreqCheck, next += 16);
    setMarker(w.pfnCheckCalibrator, next += 16);
    setMarker(w.pfnDisplayPatch, next += 16);
    setMarker(w.pfnDisplayPatchFor8BitRGB, next += 16);
    setMarker(w.pfnDisplayPatchFor10BitRGB, next += 16);
    setMarker(w.pfnSendDataForHDRPQ, next += 16);
    setMarker(w.pfnSendDataForHDRHLG, next += 16);
    setMarker(w.pfnGetPeakBrightnessForTargetPictureMode, next += 16);
    setMarker(w.pfnSetPeakBrightnessForTargetPictureMode, next += 16);
    setMarker(w.pfnSet1DLUTRegister, next += 16);
    setMarker(w.pfnSetOpcodeVal, next += 16);
    setMarker(w.pfnGetOpcodeVal, next += 16);
    setMarker(w.pfnMeasureDisplayPatch, next += 16);
    setMarker(w.pfnMeasurePanelFreq, next += 16);
    setMarker(w.pfnOnError, next += 16);
    setMarker(w.pfnCalibrationComplete, next += 16);
    setMarker(w.pfnCalibrationMeasurementTime, next += 16);
    setMarker(w.pfnDisplayCalibrationResult, next += 16);
    setMarker(w.pfnValidationCheckCalibrator, next += 16);
    setMarker(w.pfnDisplayValidationPatch, next += 16);
    setMarker(w.pfnValidationComplete, next += 16);
    setMarker(w.pfnDisplayValidationResult, next += 16);
    setMarker(w.pfnGetModelID, next += 16);
    setMarker(w.pfnInitializeMonitorParams, next += 16);
    // This field has no entry in kSlots. It still gets a nonzero marker, since otherwise the check
    // that slot 24 stays empty would pass even if the field were copied.
    setMarker(w.pfnGetProfileName, next += 16);
    setMarker(w.pfnCalibrateCalibrator, next += 16);
    setMarker(w.pfnWriteLUTData, next += 16);
    setMarker(w.pfnWriteLUTDataRealTek, next += 16);
    setMarker(w.pfnWrite3DLUTData, next += 16);
    setMarker(w.pfnWrite3DLUTSingleChannelData, next += 16);
    setMarker(w.pfnWriteRGBColorPattern, next += 16);
    setMarker(w.pfnSetPictureModeForCalibration, next += 16);
    setMarker(w.pfnSetPictureModeForValidation, next += 16);
    setMarker(w.pfnGet1DLUTData, next += 16);
    setMarker(w.pfnGet3DLUTData, next += 16);
    setMarker(w.pfnDrawAnyPatch, next += 16);
    setMarker(w.pfnGetToneMapping, next += 16);
    setMarker(w.pfnGetMatrix, next += 16);
    setMarker(w.pfnGetXYZ, next += 16);
    setMarker(w.pfnGetMonitorSerialNumber, next += 16);
    setMarker(w.pfnGetRGBValueOfTargetPixel, next += 16);
    setMarker(w.pfnClearRWMutex, next += 16);
    setMarker(w.pfnReInitCalibrator, next += 16);
    setMarker(w.pfnUnInitCalibrator, next += 16);
}

// The table as 46 raw slots.
const std::uintptr_t* rawSlots(const S_MCC_CALLBACKS* table) {
    // This view holds only while every member of the table is pointer-sized and there is no
    // padding, so that index 45 is the last valid one.
    return reinterpret_cast<const std::uintptr_t*>(table);
}

class CallbackTable : public ::testing::Test {
protected:
    void TearDown() override {
        // A fresh wrapper can release what another one set up, since the table belongs to no
        // single wrapper. This also runs after a failed assertion, so no table leaks into the next
        // test.
        DIRIEngWrapper cleaner;
        cleaner.ReleaseEngWrapper();
    }
    // Only its address is used, as a recognisable context pointer.
    int context = 0;
};

TEST_F(CallbackTable, EachWrapperFieldLandsInItsSlot) {
    DIRIEngWrapper wrapper;
    markEveryField(wrapper, 0x10000);
    ASSERT_EQ(wrapper.InitializeEngWrapper(&context), 0);

    const S_MCC_CALLBACKS* table = tintor::PAlgorithmCallBack.load();
    ASSERT_NE(table, nullptr);
    for (const auto& slot : kSlots) {
        SCOPED_TRACE(slot.name);
        EXPECT_EQ(rawSlots(table)[slot.slot], slot.wrapperField(wrapper));
    }
    EXPECT_EQ(rawSlots(table)[1], 0u) << "the reserved field stays empty";
    EXPECT_EQ(rawSlots(table)[24], 0u) << "the profile-name callback is not copied";
    EXPECT_EQ(rawSlots(table)[45], reinterpret_cast<std::uintptr_t>(&context));
}

TEST_F(CallbackTable, ReinitialisingOverwritesEverySlotInPlace) {
    DIRIEngWrapper first;
    markEveryField(first, 0x10000);
    ASSERT_EQ(first.InitializeEngWrapper(&context), 0);
    const S_MCC_CALLBACKS* table = tintor::PAlgorithmCallBack.load();

    DIRIEngWrapper second;
    // The second range, 0x90010 to 0x902c0, does not overlap the first, so a slot left over from
    // the first wrapper cannot pass as correct.
    markEveryField(second, 0x90000);
    int otherContext = 0;
    ASSERT_EQ(second.InitializeEngWrapper(&otherContext), 0);

    // The pointer taken before the second initialisation must remain valid, as the comparisons
    // below read through it.
    EXPECT_EQ(tintor::PAlgorithmCallBack.load(), table) << "two wrappers share one table";
    for (const auto& slot : kSlots) {
        SCOPED_TRACE(slot.name);
        EXPECT_EQ(rawSlots(table)[slot.slot], slot.wrapperField(second));
    }
    EXPECT_EQ(table->pContext, &otherContext);
}

// The second wrapper releases the table the first one also relied on. The first must then behave
// as uninitialised too, although its own release was not called.
TEST_F(CallbackTable, ReleasedTableIsNeverCalledThrough) {
    DIRIEngWrapper wrapper;
    wrapper.pfnOnError = [](void*, T_ERROR_MCC) -> int { ADD_FAILURE() << "called through a released table"; return 0; };
    ASSERT_EQ(wrapper.InitializeEngWrapper(&context), 0);
    DIRIEngWrapper other;
    ASSERT_EQ(other.InitializeEngWrapper(&context), 0);
    ASSERT_EQ(other.ReleaseEngWrapper(), 0);

    EXPECT_EQ(tintor::PAlgorithmCallBack.load(), nullptr);
    // An empty optional means no call was made; a callback that ran would have yielded its return
    // value.
    EXPECT_FALSE(tintor::frame::callApplication(&S_MCC_CALLBACKS::pfnOnError, MCC_CALIBRATION_FAILED).has_value());
    EXPECT_EQ(wrapper.StartCalibrationProcess(AlgorithmInput{}, nullptr), eEngineNotInitialized)
        << "a run without a table could report nothing";
}

// Unlike the released case, a table exists here, but the wrapper's field was not set, so its slot
// is null and the call must be skipped.
TEST_F(CallbackTable, EmptySlotIsSkippedNotCalled) {
    DIRIEngWrapper wrapper;
    ASSERT_EQ(wrapper.InitializeEngWrapper(&context), 0);
    EXPECT_FALSE(tintor::frame::callApplication(&S_MCC_CALLBACKS::pfnMeasurePanelFreq).has_value());
}

}  // namespace
