/*
 * Calls the function table that the manager hands to the engine, slot by slot, and checks three
 * results of each call: the answer to the engine, the SDK calls in the back end's log, and the
 * notifications posted to other programs. The fixture connects a manager to the lab's monitor and
 * records its posts and run reports. The later tests repeat some of the calls under changed
 * conditions: refused transfers, application start, no connection, and values that do not fit.
 * Most tests call connectAndSelect() first, since the wrapper and its context come from that
 * connection.
 */
#include <array>
#include <cstring>

#include "ManagerTestBench.h"
#include "manager/RunReports.h"
#include "platform/NotificationCenter.h"

namespace managertest {
namespace {

// The engine's reports as the manager hands them on.
class RecordedReports final : public lumivane::manager::IRunReports {
public:
    void onStatus(T_ERROR_MCC code) override { statuses.push_back(code); }
    void onCalibrationResult(const CalibrationResultInfo&) override { ++calibrationResults; }
    void onValidationResult(const ValidationResultInfo&) override { ++validationResults; }
    // The comma operator counts the call and then answers 0. Both kinds of completion share one
    // counter, so a calibration and a validation together give 2.
    int onCalibrationComplete() override { return ++completions, 0; }
    int onValidationComplete() override { return ++completions, 0; }

    std::vector<int> statuses;
    int calibrationResults = 0;
    int validationResults = 0;
    int completions = 0;
};

class CallbackSlots : public ManagerBench {
protected:
    void SetUp() override {
        ManagerBench::SetUp();
        // The base set-up has to come first, because it provides the manager used here. Posts are
        // only recorded by name, so nothing reaches other programs during the tests.
        manager->setDistributedPoster([this](const platform::Notification& n) { posted.push_back(n.name); });
        manager->setRunReports(&reports);
    }

    std::vector<std::string> posted;
    RecordedReports reports;
    // Scratch memory for the calls. The 64 words are 128 bytes, which is the size the table reads
    // below pass along with the buffer.
    std::array<std::uint8_t, 64> block{};
    std::array<unsigned short, 64> words{};
};

// One call through the table and what has to follow from it: the answer the engine sees, the SDK
// calls in order, and the names posted to other programs. An empty list is a check too: it demands
// that nothing was sent or posted.
struct SlotCase {
    int slot;
    std::function<int(DIRIEngWrapper&, void*)> call;
    int answer;
    std::vector<std::string> sdkCalls;
    std::vector<std::string> posts;
};

std::vector<std::string> sdkTraffic(const std::vector<std::string>& entries) {
    std::vector<std::string> traffic;
    for (const auto& entry : entries) {
        // rfind with position 0 matches only at the start of the entry, so this drops the pauses,
        // such as "wait 1 s", and keeps the calls in their order.
        if (entry.rfind("wait", 0) != 0) traffic.push_back(entry);
    }
    return traffic;
}

TEST_F(CallbackSlots, EverySlotReachesTheSdkOnceAndAnswersTheEngine) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    auto* data = block.data();
    auto* buffer = words.data();
    unsigned short current = 0;
    unsigned short maximum = 0;
    unsigned short bytes = 0;
    int length = 0;
    CalibratorOutputInformation reading{};
    // The eight values all differ, so each register shows which field it got: 50 goes to 0x10, 60
    // to 0x12, 10 to 0x87, 5 to 0x14, 51 to 53 to 0x16, 0x18 and 0x1A, and 2 to 0xFE.
    const MonitorParameters parameters{50, 60, 10, 5, 51, 52, 53, 2};
    const std::vector<std::string> monitorParameterWrites{
        "SetProperty 0x12=60", "SetProperty 0x10=50", "SetProperty 0x14=5", "SetProperty 0xFE=2",
        "SetProperty 0x87=10", "SetProperty 0x16=51", "SetProperty 0x18=52", "SetProperty 0x1A=53"};

    // An answer of 6 or 8 next to an SDK call means that the call was made and did not succeed; it
    // still has to appear exactly once. A length of 8 goes out as 16 bytes in slots 26 to 29 but
    // as 8 bytes in slot 30. Where a size is passed by reference, the assignment inside the
    // argument list, such as bytes = 128, sets it anew for that call and still yields a variable
    // the reference can bind to.
    const std::vector<SlotCase> cases = {
        {0, [](auto& w, void* c) { return w.pfnPanelFreqCheck(c, 255, 0, 0); }, 0, {}, {}},
        {2, [](auto& w, void* c) { return w.pfnCheckCalibrator(c, 255, 0, 0); }, 0, {}, {"AlgoCalibratorPosition"}},
        {3, [](auto& w, void* c) { return w.pfnDisplayPatch(c, 1, 2, 3, true); }, 0, {}, {"AlgoCalibrationPatch"}},
        {4, [&](auto& w, void* c) { return w.pfnDisplayPatchFor8BitRGB(c, data, 7, 0); }, 0,
         {"Send8bitRGBColorPattern 7 bytes, selector 0, variant 0"}, {}},
        {5, [&](auto& w, void* c) { return w.pfnDisplayPatchFor10BitRGB(c, data, 7, 0); }, 6,
         {"Send10bitRGBColorPattern 7 bytes, selector 0, variant 0"}, {}},
        {6, [&](auto& w, void* c) { return w.pfnSendDataForHDRPQ(c, data, 5, 1); }, 0,
         {"SetPQPanelDetailedInformation 5 bytes, selector 1, variant 0"}, {}},
        {7, [&](auto& w, void* c) { return w.pfnSendDataForHDRHLG(c, data, 5, 1); }, 0,
         {"SetHLGPanelDetailedInformation 5 bytes, selector 1, variant 0"}, {}},
        {8, [&](auto& w, void* c) { return w.pfnGetPeakBrightnessForTargetPictureMode(c, 3, &current, &maximum); }, 0,
         {"GetPeakBrightness"}, {}},
        {9, [&](auto& w, void* c) { return w.pfnSetPeakBrightnessForTargetPictureMode(c, data, 5, 0); }, 6,
         {"SetPictureModePeakBrightness 5 bytes, selector 0, variant 0"}, {}},
        {10, [](auto& w, void* c) { return w.pfnSetOpcodeVal(c, 0x10, 40); }, 0, {"SetProperty 0x10=40"}, {}},
        {11, [&](auto& w, void* c) { return w.pfnGetOpcodeVal(c, 0x10, current, maximum); }, 0,
         {"GetProperty 0x10"}, {}},
        {12, [&](auto& w, void* c) { return w.pfnMeasureDisplayPatch(c, &reading); }, 0, {}, {}},
        {13, [](auto& w, void* c) { return w.pfnMeasurePanelFreq(c); }, 0, {}, {}},
        {14, [](auto& w, void* c) { return w.pfnOnError(c, static_cast<T_ERROR_MCC>(333)); }, 0, {}, {}},
        {15, [](auto& w, void* c) { return w.pfnCalibrationComplete(c, 0); }, 0, {}, {}},
        {16, [](auto& w, void* c) { return w.pfnCalibrationMeasurementTime(c, 0.5f); }, 0, {}, {}},
        {17, [](auto& w, void* c) { return w.pfnDisplayCalibrationResult(c, CalibrationResultInfo{}); }, 0, {}, {}},
        {18, [](auto& w, void* c) { return w.pfnValidationCheckCalibrator(c, 1, 2, 3); }, 0, {},
         {"AlgoCalibratorPositionValidate"}},
        {19, [](auto& w, void* c) { return w.pfnDisplayValidationPatch(c, 1, 2, 3); }, 0, {}, {"AlgoValidationPatch"}},
        {20, [](auto& w, void* c) { return w.pfnValidationComplete(c, 0); }, 0, {}, {}},
        {21, [](auto& w, void* c) { return w.pfnDisplayValidationResult(c, ValidationResultInfo{}); }, 0, {}, {}},
        {22, [&](auto& w, void* c) { return w.pfnGetModelID(c, data, 15); }, 0, {}, {}},
        {23, [&](auto& w, void* c) { return w.pfnInitializeMonitorParams(c, parameters); }, 0, monitorParameterWrites,
         {}},
        {25, [](auto& w, void* c) { return w.pfnCalibrateCalibrator(c); }, 0, {}, {}},
        {26, [&](auto& w, void* c) { return w.pfnWriteLUTData(c, data, 8, 2); }, 0,
         {"SendLUTTable 16 bytes, selector 2, variant 0"}, {}},
        {27, [&](auto& w, void* c) { return w.pfnWriteLUTDataRealTek(c, data, 8, 2); }, 0,
         {"SendLUTTable 16 bytes, selector 2, variant 1"}, {}},
        {28, [&](auto& w, void* c) { return w.pfnWrite3DLUTData(c, data, 8, 2); }, 0,
         {"Send3DLUTData 16 bytes, selector 2, variant 0"}, {}},
        {29, [&](auto& w, void* c) { return w.pfnWrite3DLUTSingleChannelData(c, data, 8, 2); }, 0,
         {"Send3DLUTSingleChannelData 16 bytes, selector 2, variant 0"}, {}},
        {30, [&](auto& w, void* c) { return w.pfnWriteRGBColorPattern(c, data, 8, 2); }, 0,
         {"DrawRGBPattern 8 bytes, selector 2, variant 0"}, {}},
        {31, [](auto& w, void* c) { return w.pfnClearRWMutex(c); }, 0, {}, {}},
        {32, [](auto& w, void* c) { return w.pfnReInitCalibrator(c); }, 0, {}, {}},
        {33, [](auto& w, void* c) { return w.pfnUnInitCalibrator(c); }, 0, {}, {}},
        {34, [&](auto& w, void* c) { return w.pfnSetPictureModeForCalibration(c, data, 5); }, 6,
         {"SetPictureMode 5 bytes, selector 0, variant 0"}, {}},
        {35, [&](auto& w, void* c) { return w.pfnSetPictureModeForValidation(c, data, 5); }, 6,
         {"SetPictureModeWithoutTarget 5 bytes, selector 0, variant 0"}, {}},
        {36, [&](auto& w, void* c) { return w.pfnSet1DLUTRegister(c, data, 5, 0); }, 6,
         {"Set1DLUTRegister 5 bytes, selector 0, variant 0"}, {}},
        {37, [&](auto& w, void* c) { return w.pfnGet1DLUTData(c, 0, 4, 0, 3, 1, buffer, bytes = 128); }, 0,
         {"Get1DLUT"}, {}},
        {38, [&](auto& w, void* c) { return w.pfnGet3DLUTData(c, 0, 4, 0, 0, buffer, bytes = 128); }, 8,
         {"Get3DLUT"}, {}},
        {39, [](auto& w, void* c) { return w.pfnDrawAnyPatch(c, 1, 2, 3, 4, 5); }, 0, {},
         {"AlgoCalibrationPatchForPanelFreq"}},
        {40, [&](auto& w, void* c) { return w.pfnGetToneMapping(c, 0, 6, 0, buffer, bytes = 128); }, 8,
         {"GetToneMapping"}, {}},
        {41, [&](auto& w, void* c) { return w.pfnGetMatrix(c, 0, buffer, bytes = 128); }, 8, {"GetMatrix"}, {}},
        {42, [&](auto& w, void* c) { return w.pfnGetXYZ(c, 0, 1, data, length = 64); }, 0, {"GetXYZ"}, {}},
        {43, [&](auto& w, void* c) { return w.pfnGetMonitorSerialNumber(c, data, bytes = 64); }, 0,
         {"GetSerialNumber"}, {}},
        {44, [&](auto& w, void* c) { return w.pfnGetRGBValueOfTargetPixel(c, 0, 0, 6, buffer, 128); }, 0,
         {"GetRGBValueOfTargetPixel"}, {}},
    };
    // Slots 0 to 44 are 45 places; without 1 and 24 there are 43. A slot dropped from the list by
    // accident fails here.
    ASSERT_EQ(cases.size(), 43u) << "slots 0 to 44 but the two empty ones";
    for (const auto& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        // Both records are emptied for each slot, so the expected lists hold only what this one
        // call caused.
        log.clear();
        posted.clear();
        EXPECT_EQ(c.call(wrapper(), context()), c.answer);
        EXPECT_EQ(sdkTraffic(log.entries()), c.sdkCalls);
        EXPECT_EQ(posted, c.posts);
    }
    EXPECT_EQ(wrapper().pfnReserved1, nullptr);
    EXPECT_EQ(wrapper().pfnGetProfileName, nullptr);
    // The reports add up over the whole loop. Slot 14 is the only one that may report a status,
    // slots 17 and 21 deliver one result each, and slots 15 and 20 make up the two completions.
    EXPECT_EQ(reports.statuses, std::vector<int>{333});
    EXPECT_EQ(reports.calibrationResults, 1);
    EXPECT_EQ(reports.validationResults, 1);
    EXPECT_EQ(reports.completions, 2);
    // A slot that took the lock and did not give it back would show here.
    EXPECT_FALSE(manager->isApplicationLockHeld());
}

// A monitor that refuses every block and table: commands answer 6, transfers and reads 8.
TEST_F(CallbackSlots, RefusedBlocksAnswerTheFailureOfTheirKind) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    lab->monitor().faults().failTransfers();
    auto& w = wrapper();
    void* c = context();
    auto* data = block.data();
    auto* buffer = words.data();
    unsigned short current = 0;
    unsigned short maximum = 0;
    unsigned short bytes = 128;
    int length = 64;
    // The calls are made while this array is being filled, in the order written, because the items
    // of a braced list are evaluated from left to right.
    const struct {
        int slot;
        int answer;
    } answers[] = {
        {4, w.pfnDisplayPatchFor8BitRGB(c, data, 7, 0)},
        {5, w.pfnDisplayPatchFor10BitRGB(c, data, 7, 0)},
        {6, w.pfnSendDataForHDRPQ(c, data, 5, 1)},
        {7, w.pfnSendDataForHDRHLG(c, data, 5, 1)},
        {8, w.pfnGetPeakBrightnessForTargetPictureMode(c, 3, &current, &maximum)},
        {9, w.pfnSetPeakBrightnessForTargetPictureMode(c, data, 6, 0)},
        {34, w.pfnSetPictureModeForCalibration(c, data, 5)},
        {35, w.pfnSetPictureModeForValidation(c, data, 5)},
        {36, w.pfnSet1DLUTRegister(c, data, 5, 0)},
        {26, w.pfnWriteLUTData(c, data, 8, 2)},
        {27, w.pfnWriteLUTDataRealTek(c, data, 8, 2)},
        {28, w.pfnWrite3DLUTData(c, data, 8, 2)},
        {29, w.pfnWrite3DLUTSingleChannelData(c, data, 8, 2)},
        {30, w.pfnWriteRGBColorPattern(c, data, 8, 2)},
        {37, w.pfnGet1DLUTData(c, 0, 4, 0, 3, 1, buffer, bytes)},
        {38, w.pfnGet3DLUTData(c, 0, 4, 0, 0, buffer, bytes)},
        {40, w.pfnGetToneMapping(c, 0, 6, 0, buffer, bytes)},
        {41, w.pfnGetMatrix(c, 0, buffer, bytes)},
        {42, w.pfnGetXYZ(c, 0, 1, data, length)},
        {44, w.pfnGetRGBValueOfTargetPixel(c, 0, 0, 6, buffer, 128)},
    };
    for (const auto& a : answers) {
        // Slots 4 to 9 and 34 to 36 count as commands and answer 6; the other eleven are transfers
        // and reads and answer 8. Slot 8 belongs to the commands although it fetches a value.
        const bool isCommand = a.slot < 10 || (a.slot >= 34 && a.slot <= 36);
        EXPECT_EQ(a.answer, isCommand ? 6 : 8) << "slot " << a.slot;
    }
}

// Both ways of writing the table, slots 26 and 27, use the same kind of transfer and have to turn
// a refusal into 8, the failure code for transfers.
TEST_F(CallbackSlots, RejectedLutWritesAnswerEight) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    for (const auto variant : {0, 1}) {
        // The refusal is used up by one write, so it is set again for each variant.
        lab->monitor().faults().refuseTransfer(platform::panelink::BlockTransfer::LutTable, 1);
        auto& w = wrapper();
        const int answer = variant == 0 ? w.pfnWriteLUTData(context(), block.data(), 8, 2)
                                        : w.pfnWriteLUTDataRealTek(context(), block.data(), 8, 2);
        EXPECT_EQ(answer, 8) << "variant " << variant;
    }
    // The refusal was single: the next write goes through.
    EXPECT_EQ(wrapper().pfnWriteLUTData(context(), block.data(), 8, 2), 0);
}

// While the application starts up, single writes answer 1 and never reach the SDK, whereas reads
// work as usual. Clearing the flag is enough to let writes through again, without a new
// connection.
TEST_F(CallbackSlots, MonitorWritesDuringApplicationInitialisationAnswerOneAndSendNothing) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    manager->UpdateAppInitProgressFlag(true);
    auto& w = wrapper();
    EXPECT_EQ(w.pfnSetPeakBrightnessForTargetPictureMode(context(), block.data(), 6, 0), 1);
    EXPECT_EQ(w.pfnSet1DLUTRegister(context(), block.data(), 5, 0), 1);
    EXPECT_EQ(w.pfnSetOpcodeVal(context(), 0x10, 40), 1);
    const MonitorParameters parameters{50, 60, 10, 5, 51, 52, 53, 2};
    // The set of defaults answers 0 here, unlike the single writes above, although none of its
    // eight values is sent. The empty traffic checked next is what shows that they were held back.
    EXPECT_EQ(w.pfnInitializeMonitorParams(context(), parameters), 0);
    EXPECT_EQ(sdkTraffic(log.entries()), std::vector<std::string>{});
    // Reads still go through.
    unsigned short current = 0;
    unsigned short maximum = 0;
    EXPECT_EQ(w.pfnGetPeakBrightnessForTargetPictureMode(context(), 3, &current, &maximum), 0);
    EXPECT_EQ(w.pfnGetOpcodeVal(context(), 0x10, current, maximum), 0);
    manager->UpdateAppInitProgressFlag(false);
    EXPECT_EQ(w.pfnSetOpcodeVal(context(), 0x10, 40), 0);
}

// The DDC/CI pair asks no connection of its own: the SDK answers it.
TEST_F(CallbackSlots, MonitorCallsWhileNotConnectedAnswerNineAndSendNothing) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    DIRIEngWrapper& w = wrapper();  // the table stays with the engine until the wrapper is released
    lab->monitor().faults().setAnswering(true);
    // Disconnect the manager but call the members directly: the wrapper is gone with the connection.
    manager->UnInitializeMCCAppManager(lumivane::manager::kProcessName, 1);
    (void)w;
    // Cleared after the disconnection, so that any calls made by the disconnection itself do not
    // count as traffic of the calls below.
    log.clear();
    unsigned short current = 0;
    unsigned short maximum = 0;
    unsigned short bytes = 64;
    // The two property calls pass on the communication error of the SDK, while the calls from
    // WriteTable on check the connection themselves and answer 9.
    EXPECT_EQ(manager->MCCEngGetOpcodeVal(0x10, current, maximum), kPanelinkCommunicationError);
    EXPECT_EQ(manager->MCCEngSetOpcodeVal(0x10, 40), kPanelinkCommunicationError);
    EXPECT_EQ(manager->WriteTable(block.data(), 8, 2), 9);
    EXPECT_EQ(manager->Write3DLUTTable(block.data(), 8, 2), 9);
    EXPECT_EQ(manager->MCCEngDisplayPatchFor8BitRGB(block.data(), 8, 0), 9);
    EXPECT_EQ(manager->GetSerialNumber(block.data(), bytes), 9);
    EXPECT_EQ(manager->MCCEngCalibrateCalibrator(), 9);
    EXPECT_EQ(manager->MCCEngInitializeMonitorParams(MonitorParameters{}), 9);
    EXPECT_EQ(sdkTraffic(log.entries()), std::vector<std::string>{});
}

// Values wider than the SDK's fields must be turned down, because cutting them would give another
// value that looks valid. The refusal carries the code of the call's kind, 6 for a command and 8
// for a transfer, and nothing is sent.
TEST_F(CallbackSlots, SelectorsAndLengthsThatDoNotFitAreRefusedNotCut) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    auto& w = wrapper();
    unsigned short current = 0;
    unsigned short maximum = 0;
    // 0x10000 is one more than 16 bits can hold; cut to 16 bits it would become selector 0, which
    // the slot accepts.
    EXPECT_EQ(w.pfnDisplayPatchFor8BitRGB(context(), block.data(), 7, 0x10000), 6);
    EXPECT_EQ(w.pfnSendDataForHDRPQ(context(), block.data(), -1, 0), 6);
    EXPECT_EQ(w.pfnWriteLUTData(context(), block.data(), -8, 2), 8);
    // Cut to 16 bits, 0x10003 would become 3, the mode that the slot test reads with success.
    EXPECT_EQ(w.pfnGetPeakBrightnessForTargetPictureMode(context(), 0x10003, &current, &maximum), 6);
    // Cut to 8 bits, 0x110 would become 0x10 and write to a real register.
    EXPECT_EQ(w.pfnSetOpcodeVal(context(), 0x110, 1), 6);
    EXPECT_EQ(w.pfnGetOpcodeVal(context(), -1, current, maximum), 6);
    // A monitor default outside 16 bits is not written; the others are.
    const MonitorParameters parameters{50, 70000, 10, 5, 51, 52, -3, 2};
    // 70000 was meant for 0x12 and -3 for 0x1A; cut to 16 bits they would be written as 4464 and
    // 65533. The call still answers 0, and the other six registers are written in their usual
    // order.
    EXPECT_EQ(w.pfnInitializeMonitorParams(context(), parameters), 0);
    EXPECT_EQ(sdkTraffic(log.entries()),
              (std::vector<std::string>{"SetProperty 0x10=50", "SetProperty 0x14=5", "SetProperty 0xFE=2",
                                        "SetProperty 0x87=10", "SetProperty 0x16=51", "SetProperty 0x18=52"}));
}

// The lab's model id reads as zeros, so a written byte is 0 and an untouched one keeps the fill
// value 0xAA. The lengths cover nothing at all, a part, the full 15 bytes, and a buffer larger
// than the id.
TEST_F(CallbackSlots, TheModelIdFillsAtMostTheLengthGiven) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    for (const int length : {0, 4, 15, 40}) {
        block.fill(0xAA);
        EXPECT_EQ(wrapper().pfnGetModelID(context(), block.data(), length), 0);
        // At most 15 bytes are written: length 4 gives 4, and length 40 gives 15, not 40. The loop
        // runs to 20 to catch writes past that end.
        const int zeroed = std::min(length, 15);
        for (int index = 0; index < 20; ++index) {
            EXPECT_EQ(block[static_cast<std::size_t>(index)], index < zeroed ? 0 : 0xAA)
                << "length " << length << ", byte " << index;
        }
    }
}

TEST_F(CallbackSlots, MonitorDefaultsAreWrittenInOrderWithASecondsPause) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    const MonitorParameters parameters{50, 60, 10, 5, 51, 52, 53, 2};
    EXPECT_EQ(wrapper().pfnInitializeMonitorParams(context(), parameters), 0);
    // The log is compared unfiltered here, because the pause is part of what is checked: it falls
    // after 0x87 and before the last three registers.
    EXPECT_EQ(log.entries(),
              (std::vector<std::string>{"SetProperty 0x12=60", "SetProperty 0x10=50", "SetProperty 0x14=5",
                                        "SetProperty 0xFE=2", "SetProperty 0x87=10", "wait 1 s",
                                        "SetProperty 0x16=51", "SetProperty 0x18=52", "SetProperty 0x1A=53"}));
    // What the monitor took, read back through the lab's own register log.
    std::vector<std::pair<int, int>> written;
    for (const auto& record : lab->monitor().writeLog()) written.emplace_back(record.opcode, record.value);
    // The register log may also hold earlier writes, so only the last eight are compared. The size
    // check stops the test before end() - 8 could point in front of the vector.
    ASSERT_GE(written.size(), 8u);
    // The parentheses matter: with braces this would make a vector holding two iterators instead
    // of the eight pairs between them.
    EXPECT_EQ(std::vector(written.end() - 8, written.end()),
              (std::vector<std::pair<int, int>>{{0x12, 60}, {0x10, 50}, {0x14, 5}, {0xFE, 2}, {0x87, 10},
                                                {0x16, 51}, {0x18, 52}, {0x1A, 53}}));
}

TEST_F(CallbackSlots, AReadingGoesThroughTheInstrumentLibraryToTheLabsInstrument) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    // A full white patch gives the instrument light to measure; its emission is then the yardstick
    // for the reading.
    lab->showHostPatch(255, 255, 255);
    const int before = lab->instrument().measurementCount();
    CalibratorOutputInformation reading{};
    EXPECT_EQ(wrapper().pfnMeasureDisplayPatch(context(), &reading), 0);
    EXPECT_EQ(lab->instrument().measurementCount(), before + 1);
    const auto emitted = lab->currentEmission();
    // The reading may differ from the emitted luminance by 2 percent, so at 200 it may be off by
    // 4. The count above shows that it came from one real measurement.
    EXPECT_NEAR(reading.Y, emitted.Y, emitted.Y * 0.02);
}

// The slot reaches its listeners through the notification center of this process alone, so the
// observer must hear it once while the distributed poster records nothing.
TEST_F(CallbackSlots, ReinitialisingTheMakersCalibratorIsAnnouncedInProcess) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    int heard = 0;
    const auto id = platform::NotificationCenter::defaultCenter().addObserver(
        "AlgoReinitCalibrator", [&](const platform::Notification&) { ++heard; });
    EXPECT_EQ(wrapper().pfnReInitCalibrator(context()), 0);
    // The observer counts into a local variable and is therefore removed before the test ends;
    // otherwise a later post would write to a variable that is gone.
    platform::NotificationCenter::defaultCenter().removeObserver(id);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(posted, std::vector<std::string>{}) << "not sent to other programs";
}

}  // namespace
}  // namespace managertest
