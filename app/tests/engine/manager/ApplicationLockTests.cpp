/*
 * Checks the lock that lets one guarded call at a time reach the monitor or the instrument. One
 * thread is parked inside a call, by a held register read or by a gated instrument, while the test
 * thread tries other calls and looks at their answers, at the back end's log and at the lock
 * state. Further tests make the manager with a working and with a failing sync object maker, and
 * stop a calibration run in the middle of a reading. The lab's clock lets time-outs expire without
 * real waiting.
 */
#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "ManagerTestBench.h"
#include "platform/Logger.h"

namespace managertest {
namespace {

using ApplicationLock = ManagerBench;

// A read of register 0x10 on its own thread that stays inside the monitor
// until the back end's release(); it answers 0. Returns once the read began.
std::thread startHeldRead(lumivane::manager::DIRIAppManager& manager, RecordingBackend& backend) {
    // The hold is set before the thread starts; set later, the read could pass through before it
    // takes effect.
    backend.holdNextRead(0x10);
    std::thread holder([&manager] {
        unsigned short current = 0;
        unsigned short maximum = 0;
        EXPECT_EQ(manager.MCCEngGetOpcodeVal(0x10, current, maximum), 0);
    });
    // Waiting here means that the read is already inside the monitor when the caller goes on. The
    // caller has to call release() and then join the returned thread, which uses the manager by
    // reference.
    backend.waitUntilHeldReadBegan();
    return holder;
}

TEST_F(ApplicationLock, AHolderPastTwentySecondsMakesTheOthersFailWithoutReachingTheDevices) {
    // A fatal assertion inside a helper only leaves the helper, so this wrapper is what ends the
    // test when the connection fails.
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    std::thread holder = startHeldRead(*manager, *backend);
    ASSERT_TRUE(manager->isApplicationLockHeld());
    const int readingsBefore = lab->instrument().measurementCount();

    // The lab's clock does not wait: the 20 s run out at once.
    std::array<std::uint8_t, 16> block{};
    CalibratorOutputInformation reading{};
    // The same time-out is reported in three ways, by kind of call: 6 for commands, 8 for table
    // transfers and 15 for the calls that hand on the lock's own code.
    EXPECT_EQ(manager->MCCEngSetOpcodeVal(0x10, 40), 6) << "a command";
    unsigned short current = 0;
    unsigned short maximum = 0;
    EXPECT_EQ(manager->MCCEngGetOpcodeVal(0x12, current, maximum), 6) << "a command";
    EXPECT_EQ(manager->WriteTable(block.data(), 8, 2), 8) << "a transfer";
    EXPECT_EQ(manager->WriteTableRealTek(block.data(), 8, 2), 8) << "a transfer";
    EXPECT_EQ(manager->MCCEngMeasureDisplayPatch(&reading), 15) << "the lock code";
    EXPECT_EQ(manager->MCCEngCalibrateCalibrator(), 15) << "the lock code";

    // Clearing from a thread that does not hold the lock leaves it with its holder.
    EXPECT_EQ(wrapper().pfnClearRWMutex(context()), 0);
    EXPECT_TRUE(manager->isApplicationLockHeld());

    backend->release();
    holder.join();
    EXPECT_EQ(log.entries(), std::vector<std::string>{"GetProperty 0x10"}) << "only the holder reached the monitor";
    EXPECT_EQ(lab->instrument().measurementCount(), readingsBefore) << "nor the instrument";
    EXPECT_FALSE(manager->isApplicationLockHeld());
    // The same command that answered 6 above now succeeds, so the time-outs left nothing behind
    // that blocks later callers.
    EXPECT_EQ(manager->MCCEngSetOpcodeVal(0x10, 40), 0);
}

// The lines the manager logs while it is made.
std::vector<std::string> constructionLog(const lumivane::manager::AppSyncObject::Maker& makeSyncObject,
                                         std::unique_ptr<lumivane::manager::DIRIAppManager>& made) {
    std::vector<std::string> lines;
    std::mutex mutex;
    platform::log::setObserver([&](std::string_view line) {
        // The observer may be called from any thread that logs, hence the mutex around the list.
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
    made = std::make_unique<lumivane::manager::DIRIAppManager>(lumivane::manager::MonitorIdRemap{}, makeSyncObject);
    // The observer refers to locals of this function and has to be removed before they go away.
    platform::log::setObserver({});
    return lines;
}

bool hasLineWith(const std::vector<std::string>& lines, std::string_view text) {
    return std::any_of(lines.begin(), lines.end(),
                       [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST_F(ApplicationLock, TheSyncObjectIsMadeOnceAndTellsTheLockIsUsable) {
    std::unique_ptr<lumivane::manager::DIRIAppManager> made;
    const auto lines = constructionLog(lumivane::manager::AppSyncObject::makeWithPthreads, made);
    EXPECT_TRUE(made->isSyncObjectReady());
    EXPECT_TRUE(hasLineWith(lines, "Mutex 0x")) << "the creation is logged";
    EXPECT_TRUE(hasLineWith(lines, " is created"));
    EXPECT_FALSE(hasLineWith(lines, "Failed to initialize sync object"));

    std::optional<std::uint64_t> ticket;
    // 18 is the answer that comes with a ticket. The tests here also see 15 after a wait in vain
    // and 14 when there is no sync object; neither gives a ticket.
    EXPECT_EQ(made->TryLockAppSyncObject(ticket), 18);
    ASSERT_TRUE(ticket.has_value());
    EXPECT_TRUE(made->isApplicationLockHeld());
    // The second attempt is made on another thread, so that it competes with the holder instead of
    // being the holder.
    std::thread other([&made] {
        std::optional<std::uint64_t> second;
        // The lab's clock does not wait: the 20 s run out at once.
        EXPECT_EQ(made->TryLockAppSyncObject(second), 15);
        EXPECT_FALSE(second.has_value());
    });
    other.join();
    EXPECT_TRUE(made->isApplicationLockHeld()) << "a caller that waited in vain frees nothing";
}

// Without its sync object the manager takes no lock: the guarded calls go on
// without it, beside one another.
TEST_F(ApplicationLock, WithoutASyncObjectTheGuardedCallsGoOnWithoutTheLock) {
    std::unique_ptr<lumivane::manager::DIRIAppManager> unlocked;
    const auto lines =
        constructionLog([](pthread_mutex_t&, pthread_cond_t&) { return false; }, unlocked);
    EXPECT_FALSE(unlocked->isSyncObjectReady());
    EXPECT_TRUE(hasLineWith(lines, "Failed to initialize sync object"));
    EXPECT_FALSE(hasLineWith(lines, "Mutex 0x"));
    std::optional<std::uint64_t> ticket;
    EXPECT_EQ(unlocked->TryLockAppSyncObject(ticket), 14);
    EXPECT_FALSE(ticket.has_value());
    EXPECT_FALSE(unlocked->isApplicationLockHeld());

    // The bench's helpers work on its own manager member, so the manager without a lock takes that
    // place before the connection is made.
    manager = std::move(unlocked);
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    std::thread holder = startHeldRead(*manager, *backend);
    EXPECT_FALSE(manager->isApplicationLockHeld()) << "the read inside the monitor holds no lock";
    const int readingsBefore = lab->instrument().measurementCount();
    CalibratorOutputInformation reading{};
    // With a working lock this call would answer 15 while the read is held, as in the first test.
    EXPECT_EQ(manager->MCCEngMeasureDisplayPatch(&reading), 0) << "a reading meanwhile is taken";
    EXPECT_EQ(lab->instrument().measurementCount(), readingsBefore + 1);
    backend->release();
    holder.join();
}

TEST_F(ApplicationLock, AStopDuringAMeasurementFreesTheLockAndTheNextRunTakesIt) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    // The gate wraps the lab's instrument, so readings still come from the lab but can be stopped
    // halfway.
    auto gate = std::make_shared<GatedInstrument>(lab::kitInstrumentFor(lab->instrument()));
    kitInstrument.reset();
    kitInstrument.emplace(gate);
    // The stop has been asked for once the engine says it waits for the run to end.
    platform::log::setObserver([&gate](std::string_view line) {
        // Opening the gate only at this line keeps the run inside its reading until the stop has
        // been asked for. The stop waits for the run to end, so a gate that stayed closed would
        // leave both waiting.
        if (line.find("Wait for the thread to join") != std::string_view::npos) gate->open();
    });

    // The second run shows that the lock can be taken again after a stopped run.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        gate->close();
        EngineThreadHandle handle = 0;
        ASSERT_EQ(wrapper().StartCalibrationProcess(sdrTarget(), &handle), 0);
        // From here on the run is known to be inside a measurement, so the lock check below does
        // not race with its start.
        gate->waitForAReadingAtTheGate();
        EXPECT_TRUE(manager->isApplicationLockHeld()) << "the run measures under the lock";
        EXPECT_EQ(wrapper().StopCalibrationProcess(true), 0);
        EXPECT_FALSE(manager->isApplicationLockHeld()) << "the stopped run let it go";
    }
    platform::log::setObserver({});
}

}  // namespace
}  // namespace managertest
