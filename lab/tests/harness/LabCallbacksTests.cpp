/*
 * Drives the engine's callback table the way the engine would, through plain function pointers
 * with the application passed as the first argument, and checks both the returned codes and what
 * reached the simulated monitor and instrument. The fixture fills the table from a lab
 * application. A test then sets that application's state or arms a fault, calls through the table,
 * and reads the monitor's logs, the emitted light or the recorded statuses. Return codes alone are
 * not trusted to show that nothing was sent, so the refusal tests also look at the write and
 * transfer logs. State carries over between the calls of one test, so the order of statements
 * inside a test matters.
 */
#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../LabTestSupport.h"
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "platform/NotificationCenter.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lab {
namespace {

// GoogleTest builds a new fixture for every test, so logs, faults and application flags start
// afresh and no test has to undo what another did to the lab.
class LabCallbacks : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so both the lab and the table exist when the
    // pointers are filled in.
    LabCallbacks() { lab.fillCallbacks(wrapper); }

    // The untyped first argument of the callbacks. They find the application through it, which is
    // why a null one has nothing to act on and is answered with 9 in a later test.
    void* context() { return &lab; }

    LabApplication lab{lab::testing::defaultLab()};
    DIRIEngWrapper wrapper;
    // Full white in three one-byte channels. The whole block is seven bytes, and passing a length
    // of 6 for it must be refused.
    std::array<std::uint8_t, 7> whiteBlock{255, 255, 255, 0, 0, 0, 6};
    // The same white with two bytes per channel, high byte first: 0x03, 0xFF is 3 * 256 + 255 =
    // 1023, the largest 10-bit code. The block needs its full twelve bytes.
    std::array<std::uint8_t, 12> tenBitWhite{0x03, 0xFF, 0x03, 0xFF, 0x03, 0xFF, 0, 0, 0, 0, 3, 6};
    // Room for 64 words, or 128 bytes, so the reads that announce 120 bytes (60 words) stay inside
    // it.
    std::array<std::uint16_t, 64> table{};
};

// Guards against a callback left unassigned, which the engine would otherwise meet as a call
// through a null pointer. The first reserved field is the one that has to stay null.
TEST_F(LabCallbacks, FillsEveryWrapperFieldButTheFirstReserved) {
    EXPECT_EQ(wrapper.pfnReserved1, nullptr);
    // The callbacks have different signatures, so they are cast to a common pointer type only to
    // be compared with null; nothing is called through these values.
    const void* fields[] = {
        reinterpret_cast<void*>(wrapper.pfnPanelFreqCheck), reinterpret_cast<void*>(wrapper.pfnCheckCalibrator),
        reinterpret_cast<void*>(wrapper.pfnDisplayPatch), reinterpret_cast<void*>(wrapper.pfnDisplayPatchFor8BitRGB),
        reinterpret_cast<void*>(wrapper.pfnDisplayPatchFor10BitRGB), reinterpret_cast<void*>(wrapper.pfnSendDataForHDRPQ),
        reinterpret_cast<void*>(wrapper.pfnSendDataForHDRHLG),
        reinterpret_cast<void*>(wrapper.pfnGetPeakBrightnessForTargetPictureMode),
        reinterpret_cast<void*>(wrapper.pfnSetPeakBrightnessForTargetPictureMode),
        reinterpret_cast<void*>(wrapper.pfnSet1DLUTRegister), reinterpret_cast<void*>(wrapper.pfnSetOpcodeVal),
        reinterpret_cast<void*>(wrapper.pfnGetOpcodeVal), reinterpret_cast<void*>(wrapper.pfnMeasureDisplayPatch),
        reinterpret_cast<void*>(wrapper.pfnMeasurePanelFreq), reinterpret_cast<void*>(wrapper.pfnOnError),
        reinterpret_cast<void*>(wrapper.pfnCalibrationComplete),
        reinterpret_cast<void*>(wrapper.pfnCalibrationMeasurementTime),
        reinterpret_cast<void*>(wrapper.pfnDisplayCalibrationResult),
        reinterpret_cast<void*>(wrapper.pfnValidationCheckCalibrator),
        reinterpret_cast<void*>(wrapper.pfnDisplayValidationPatch), reinterpret_cast<void*>(wrapper.pfnValidationComplete),
        reinterpret_cast<void*>(wrapper.pfnDisplayValidationResult), reinterpret_cast<void*>(wrapper.pfnGetModelID),
        reinterpret_cast<void*>(wrapper.pfnInitializeMonitorParams), reinterpret_cast<void*>(wrapper.pfnGetProfileName),
        reinterpret_cast<void*>(wrapper.pfnCalibrateCalibrator), reinterpret_cast<void*>(wrapper.pfnWriteLUTData),
        reinterpret_cast<void*>(wrapper.pfnWriteLUTDataRealTek), reinterpret_cast<void*>(wrapper.pfnWrite3DLUTData),
        reinterpret_cast<void*>(wrapper.pfnWrite3DLUTSingleChannelData),
        reinterpret_cast<void*>(wrapper.pfnWriteRGBColorPattern),
        reinterpret_cast<void*>(wrapper.pfnSetPictureModeForCalibration),
        reinterpret_cast<void*>(wrapper.pfnSetPictureModeForValidation), reinterpret_cast<void*>(wrapper.pfnGet1DLUTData),
        reinterpret_cast<void*>(wrapper.pfnGet3DLUTData), reinterpret_cast<void*>(wrapper.pfnDrawAnyPatch),
        reinterpret_cast<void*>(wrapper.pfnGetToneMapping), reinterpret_cast<void*>(wrapper.pfnGetMatrix),
        reinterpret_cast<void*>(wrapper.pfnGetXYZ), reinterpret_cast<void*>(wrapper.pfnGetMonitorSerialNumber),
        reinterpret_cast<void*>(wrapper.pfnGetRGBValueOfTargetPixel), reinterpret_cast<void*>(wrapper.pfnClearRWMutex),
        reinterpret_cast<void*>(wrapper.pfnReInitCalibrator), reinterpret_cast<void*>(wrapper.pfnUnInitCalibrator),
    };
    // Pins the length of the hand-written list above. A field added to the table is not noticed
    // here by itself: it has to be added to the list and the number raised with it.
    EXPECT_EQ(std::size(fields), 44u);
    for (std::size_t i = 0; i < std::size(fields); ++i) EXPECT_NE(fields[i], nullptr) << "field " << i;
}

// With the SDK down, the callbacks listed here share the answer 9, whatever code they use for a
// failed command or transfer. The register read at the end is the exception.
TEST_F(LabCallbacks, MonitorCallbacksAnswer9WhileTheSdkIsNotInitialised) {
    lab.setSdkInitialized(false);
    unsigned short bytes = 120, peak = 0, second = 0, length = 12;
    // Larger than the longest length passed with it below, which is 90, so a callback that did
    // touch the buffer would stay within it.
    std::array<std::uint8_t, 120> reply{};
    int replyLength = 41;
    // A braced list is evaluated from left to right and in full before the first check, so one
    // wrong answer does not keep the later callbacks from being called. The index printed on
    // failure is the position in this list.
    const int results[] = {
        wrapper.pfnDisplayPatchFor8BitRGB(context(), whiteBlock.data(), 7, 1),
        wrapper.pfnDisplayPatchFor10BitRGB(context(), tenBitWhite.data(), 12, 2),
        wrapper.pfnSendDataForHDRPQ(context(), reply.data(), 90, 1),
        wrapper.pfnSendDataForHDRHLG(context(), reply.data(), 46, 1),
        wrapper.pfnGetPeakBrightnessForTargetPictureMode(context(), 27, &peak, &second),
        wrapper.pfnSetPeakBrightnessForTargetPictureMode(context(), reply.data(), 6, 1),
        wrapper.pfnSet1DLUTRegister(context(), reply.data(), 10, 1),
        wrapper.pfnWriteLUTData(context(), reply.data(), 16, 2),
        wrapper.pfnWriteLUTDataRealTek(context(), reply.data(), 16, 2),
        wrapper.pfnWrite3DLUTData(context(), reply.data(), 16, 2),
        wrapper.pfnWrite3DLUTSingleChannelData(context(), reply.data(), 16, 2),
        wrapper.pfnWriteRGBColorPattern(context(), reply.data(), 16, 2),
        wrapper.pfnSetPictureModeForCalibration(context(), reply.data(), 39),
        wrapper.pfnSetPictureModeForValidation(context(), reply.data(), 7),
        wrapper.pfnGet1DLUTData(context(), 0, 60, 27, 3, 1, table.data(), bytes),
        wrapper.pfnGet3DLUTData(context(), 0, 20, 27, 0, table.data(), bytes),
        wrapper.pfnGetToneMapping(context(), 27, 4, 0, table.data(), bytes),
        wrapper.pfnGetMatrix(context(), 27, table.data(), bytes),
        wrapper.pfnGetXYZ(context(), 0, 1, reply.data(), replyLength),
        wrapper.pfnGetMonitorSerialNumber(context(), reply.data(), length),
        wrapper.pfnGetRGBValueOfTargetPixel(context(), 0, 0, 6, table.data(), 12),
        wrapper.pfnGetModelID(context(), reply.data(), 15),
        wrapper.pfnCalibrateCalibrator(context()),
        wrapper.pfnInitializeMonitorParams(context(), MonitorParameters{}),
    };
    for (std::size_t i = 0; i < std::size(results); ++i) EXPECT_EQ(results[i], 9) << "call " << i;
    // A callback could talk to the monitor first and answer 9 afterwards. The empty logs rule that
    // out.
    EXPECT_TRUE(lab.monitor().transferLog().empty()) << "nothing reached the monitor";
    EXPECT_TRUE(lab.monitor().writeLog().empty());

    // The register pair answers the SDK's own code.
    unsigned short current = 0, maximum = 0;
    EXPECT_EQ(wrapper.pfnGetOpcodeVal(context(), 0xC8, current, maximum), kPanelinkCommunicationError);
    lab.setSdkInitialized(true);
    // The same read succeeds as soon as the flag is back, so the refusal came from the flag and
    // left nothing behind that needs a reset.
    EXPECT_EQ(wrapper.pfnGetOpcodeVal(context(), 0xC8, current, maximum), 0);
    EXPECT_EQ(current, 5);
}

// Two failure codes are told apart: patterns, HDR data, peak brightness, the 1D LUT register and
// the picture mode answer 6, while LUT blocks, the serial number, the reference sensor and table
// reads answer 8.
TEST_F(LabCallbacks, FailedCommandsAnswer6AndFailedTransfersAnswer8) {
    unsigned short bytes = 120, peak = 0, second = 0, length = 12;
    std::array<std::uint8_t, 120> reply{};
    int replyLength = 41;
    // The calls are stored as lambdas rather than results, because the fault has to be armed
    // immediately before its own call. They capture the locals by reference and run only inside
    // this test.
    struct Case {
        const char* name;
        std::function<int()> call;
        int failure;
    } cases[] = {
        {"8-bit pattern", [&] { return wrapper.pfnDisplayPatchFor8BitRGB(context(), whiteBlock.data(), 7, 1); }, 6},
        {"10-bit pattern", [&] { return wrapper.pfnDisplayPatchFor10BitRGB(context(), tenBitWhite.data(), 12, 2); }, 6},
        {"HDR PQ data", [&] { return wrapper.pfnSendDataForHDRPQ(context(), reply.data(), 90, 1); }, 6},
        {"peak read", [&] { return wrapper.pfnGetPeakBrightnessForTargetPictureMode(context(), 27, &peak, &second); }, 6},
        {"1D LUT register", [&] { return wrapper.pfnSet1DLUTRegister(context(), reply.data(), 10, 1); }, 6},
        {"picture mode", [&] { return wrapper.pfnSetPictureModeForCalibration(context(), reply.data(), 39); }, 6},
        {"LUT data", [&] { return wrapper.pfnWriteLUTData(context(), reply.data(), 16, 2); }, 8},
        {"Realtek LUT data", [&] { return wrapper.pfnWriteLUTDataRealTek(context(), reply.data(), 16, 2); }, 8},
        {"3D LUT data", [&] { return wrapper.pfnWrite3DLUTData(context(), reply.data(), 16, 2); }, 8},
        {"serial number", [&] { return wrapper.pfnGetMonitorSerialNumber(context(), reply.data(), length); }, 8},
        {"reference sensor", [&] { return wrapper.pfnGetXYZ(context(), 0, 1, reply.data(), replyLength); }, 8},
        {"1D LUT read", [&] { return wrapper.pfnGet1DLUTData(context(), 0, 60, 27, 3, 1, table.data(), bytes); }, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Armed anew for each case with a count of one, so one failed transfer must be enough to
        // make the callback report failure.
        lab.monitor().faults().failTransfers(1);
        EXPECT_EQ(c.call(), c.failure);
    }
    // Removes what is left of the faults, so the two successes below show that the failures above
    // came from the injected faults and not from the arguments.
    lab.monitor().faults().clear();
    EXPECT_EQ(wrapper.pfnDisplayPatchFor8BitRGB(context(), whiteBlock.data(), 7, 1), 0);
    EXPECT_EQ(wrapper.pfnWriteLUTData(context(), reply.data(), 16, 2), 0);
    // Blocks shorter than their format never reach past their end.
    EXPECT_EQ(wrapper.pfnDisplayPatchFor8BitRGB(context(), whiteBlock.data(), 6, 1), 6);
    // One byte short of the twelve the 10-bit format needs.
    EXPECT_EQ(wrapper.pfnDisplayPatchFor10BitRGB(context(), tenBitWhite.data(), 11, 2), 6);
    // A negative length has to be caught while it is still signed; converted to an unsigned size
    // it would become huge and pass a minimum-length test.
    EXPECT_EQ(wrapper.pfnDisplayPatchFor8BitRGB(context(), whiteBlock.data(), -1, 1), 6);
    // A null block is reported with the transfer code 8, since this callback belongs to the
    // transfers, whereas the short patterns above give 6.
    EXPECT_EQ(wrapper.pfnWriteLUTData(context(), nullptr, 16, 2), 8);
}

TEST_F(LabCallbacks, RegisterCallbacksPassTheSdkCodeAndRespectApplicationState) {
    // This 45 is read back further down, after a write of 30 has been turned away, so the value
    // must not change in between.
    EXPECT_EQ(wrapper.pfnSetOpcodeVal(context(), 0x16, 45), 0);
    // A value of 101 is turned away with the SDK's own code, not with the 6 or 8 of the block
    // callbacks.
    EXPECT_EQ(wrapper.pfnSetOpcodeVal(context(), 0x10, 101), kPanelinkRefused);
    // 0x1FF does not fit in one byte. Cut down to eight bits it would become 0xFF and address
    // another register, so it must be refused before any narrowing.
    EXPECT_EQ(wrapper.pfnSetOpcodeVal(context(), 0x1FF, 1), kPanelinkRefused) << "not a VCP code";
    // Two refusals are armed and the third call succeeds, so one callback makes one attempt. If it
    // retried by itself, the first call would use up both refusals and the second would already
    // succeed.
    lab.monitor().faults().refuseWrites(0x18, 2);
    EXPECT_NE(wrapper.pfnSetOpcodeVal(context(), 0x18, 40), 0);
    EXPECT_NE(wrapper.pfnSetOpcodeVal(context(), 0x18, 40), 0);
    EXPECT_EQ(wrapper.pfnSetOpcodeVal(context(), 0x18, 40), 0);

    // While the application initialises, writes are answered with 1 and dropped, but reads still
    // go through to the monitor.
    lab.setApplicationInitializationInProgress(true);
    // The log may already hold the writes made above, so its size is compared before and after
    // instead of being expected to be zero.
    const auto writesBefore = lab.monitor().writeLog().size();
    EXPECT_EQ(wrapper.pfnSetOpcodeVal(context(), 0x16, 30), 1);
    std::array<std::uint8_t, 6> peakBlock{0, 27, 1, 244, 0, 0};
    EXPECT_EQ(wrapper.pfnSetPeakBrightnessForTargetPictureMode(context(), peakBlock.data(), 6, 1), 1);
    EXPECT_EQ(lab.monitor().writeLog().size(), writesBefore);
    EXPECT_TRUE(lab.monitor().transferLog().empty());
    unsigned short current = 0, maximum = 0;
    EXPECT_EQ(wrapper.pfnGetOpcodeVal(context(), 0x16, current, maximum), 0) << "reads go on";
    // Still the 45 from the start of the test: the write of 30 was not merely answered with 1, it
    // had no effect on the register.
    EXPECT_EQ(current, 45);
    EXPECT_EQ(maximum, 100);
    lab.setApplicationInitializationInProgress(false);

    // Verified access refuses a register the monitor lacks; unverified access asks the monitor.
    lab.monitor().faults().clear();
    EXPECT_EQ(wrapper.pfnGetOpcodeVal(context(), 0x6C, current, maximum), kPanelinkRefused);
    lab.setUseUnverifiedOpcodes(true);
    EXPECT_EQ(wrapper.pfnSetOpcodeVal(context(), 0x1A, 52), 0);
    // Checks the monitor's own log, so the 0 returned above stands for a write that arrived with
    // its value intact.
    EXPECT_EQ(lab.monitor().writeLog().back().value, 52);
}

// Follows the light from patch to reading: a patch drawn by the host and a pattern generated in
// the monitor must both end up in what the instrument measures.
TEST_F(LabCallbacks, HostPatchesAndInternalPatternsAreWhatTheInstrumentMeasures) {
    CalibratorOutputInformation reading;
    // The host's white is the yardstick for the rest of the test, so it is measured before
    // anything else is shown.
    wrapper.pfnDisplayPatch(context(), 255, 255, 255, false);
    ASSERT_EQ(wrapper.pfnMeasureDisplayPatch(context(), &reading), 0);
    const double hostWhite = reading.Y;
    // Draws black through the calibrator check. The next reading has to fall below a hundredth of
    // white, so this callback really changes the displayed patch.
    wrapper.pfnCheckCalibrator(context(), 0, 0, 0);
    ASSERT_EQ(wrapper.pfnMeasureDisplayPatch(context(), &reading), 0);
    EXPECT_LT(reading.Y, hostWhite / 100.0);
    EXPECT_GT(hostWhite - reading.Y, 50.0) << "the position check's white-black difference";

    // The host patch is still black from the check above. A reading near white can therefore only
    // come from the monitor's internal pattern covering it.
    ASSERT_EQ(wrapper.pfnDisplayPatchFor8BitRGB(context(), whiteBlock.data(), 7, 1), 0);
    ASSERT_EQ(wrapper.pfnMeasureDisplayPatch(context(), &reading), 0);
    EXPECT_NEAR(reading.Y, hostWhite, hostWhite * 0.01);
    // Compares the instrument with the light the lab says is emitted, which ties the reading to
    // the monitor and not just to an earlier reading.
    EXPECT_NEAR(reading.Y, lab.currentEmission().Y, hostWhite * 0.01);

    lab.instrument().setFailing(true);
    // A separate structure, because the other one still holds the white reading. A failed
    // measurement must leave the caller's values as they were, here the initial zero.
    CalibratorOutputInformation untouched;
    EXPECT_EQ(wrapper.pfnMeasureDisplayPatch(context(), &untouched), kInstrumentReadFailed);
    EXPECT_EQ(untouched.Y, 0.0);
    lab.instrument().setFailing(false);

    EXPECT_EQ(wrapper.pfnCalibrationMeasurementTime(context(), 3.0f), 0);
    // 3.0 is exact in both float and double, so the value survives the float parameter without
    // rounding. A value such as 0.1 would need a tolerance here.
    EXPECT_DOUBLE_EQ(lab.instrument().measuringTime(), 3.0);
}

TEST_F(LabCallbacks, RecordsStatusesResultsAndCalls) {
    // The codes are cast from plain integers because the lab records statuses as integers; they
    // must come back unchanged and in the order they were reported.
    wrapper.pfnOnError(context(), static_cast<T_ERROR_MCC>(332));
    wrapper.pfnOnError(context(), static_cast<T_ERROR_MCC>(357));
    CalibrationResultInfo result{};
    wrapper.pfnDisplayCalibrationResult(context(), result);
    EXPECT_EQ(lab.statuses(), (std::vector<int>{332, 357}));
    EXPECT_EQ(lab.calibrationResults().size(), 1u);
    EXPECT_EQ(lab.callCount("OnMCCEngError"), 2);

    // Both calls report success, but the second does not calibrate again, so repeating the request
    // is harmless for the caller.
    EXPECT_EQ(wrapper.pfnCalibrateCalibrator(context()), 0);
    EXPECT_EQ(wrapper.pfnCalibrateCalibrator(context()), 0);
    EXPECT_EQ(lab.instrument().calibrationCount(), 1) << "the instrument calibrates itself once";

    std::array<unsigned char, 20> modelId;
    // Fills the buffer with a marker that differs from zero, so that both the terminator and any
    // byte written too far can be seen.
    modelId.fill(0xAA);
    EXPECT_EQ(wrapper.pfnGetModelID(context(), modelId.data(), 8), 0);
    // With a length of 8 the last permitted index is 7, which holds the terminating zero. Index 8
    // must still carry the marker.
    EXPECT_EQ(modelId[7], 0);
    EXPECT_EQ(modelId[8], 0xAA) << "never past the length the engine gave";

    int reinitialised = 0;
    // The default center outlives this test while the observer captures a local by reference, so
    // the observer must be removed before the test ends.
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto observer = center.addObserver("AlgoReinitCalibrator", [&](const platform::Notification&) { ++reinitialised; });
    EXPECT_EQ(wrapper.pfnReInitCalibrator(context()), 0);
    center.removeObserver(observer);
    // The observer is gone by now, so the count shows that the notification was delivered before
    // the removal, exactly once.
    EXPECT_EQ(reinitialised, 1);
    EXPECT_EQ(wrapper.pfnCheckCalibrator(nullptr, 0, 0, 0), 9) << "no application behind the table";
}

// Initialising the monitor must produce one write per parameter in a fixed sequence that differs
// from the order of the structure's fields.
TEST_F(LabCallbacks, MonitorDefaultsAreWrittenInTheApplicationsOrder) {
    // All eight values differ, so two swapped registers would show. The first field, 80, goes to
    // 0x10 but is written second, after the 50 for 0x12.
    MonitorParameters parameters{80, 50, 10, 5, 48, 49, 51, 3};
    ASSERT_EQ(wrapper.pfnInitializeMonitorParams(context(), parameters), 0);
    const auto writes = lab.monitor().writeLog();
    const std::vector<std::pair<int, int>> expected = {{0x12, 50}, {0x10, 80}, {0x14, 5}, {0xFE, 3},
                                                       {0x87, 10}, {0x16, 48}, {0x18, 49}, {0x1A, 51}};
    // Fatal on purpose: with fewer writes than expected, the loop below would index past the end
    // of the log.
    ASSERT_EQ(writes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(writes[i].opcode, expected[i].first) << i;
        EXPECT_EQ(writes[i].value, expected[i].second) << i;
    }
}

TEST_F(LabCallbacks, ClearingTheDeviceLockFreesItForTheNextCall) {
    EXPECT_FALSE(lab.isDeviceLockHeld());
    // Clearing succeeds even though no call holds the lock, so the caller need not check first.
    EXPECT_EQ(wrapper.pfnClearRWMutex(context()), 0);
    unsigned short current = 0, maximum = 0;
    EXPECT_EQ(wrapper.pfnGetOpcodeVal(context(), 0x10, current, maximum), 0);
    EXPECT_FALSE(lab.isDeviceLockHeld()) << "each call releases the lock it took";
}

}  // namespace
}  // namespace lab
