#include <thread>

#include "ManagerTestBench.h"
#include "platform/Logger.h"

namespace managertest {
namespace {

using ApplicationLock = ManagerBench;

TEST_F(ApplicationLock, AHolderPastTwentySecondsMakesTheOthersFailWithoutReachingTheDevices) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    backend->holdNextRead(0x10);
    std::thread holder([this] {
        unsigned short current = 0;
        unsigned short maximum = 0;
        EXPECT_EQ(manager->MCCEngGetOpcodeVal(0x10, current, maximum), 0);
    });
    backend->waitUntilHeldReadBegan();
    ASSERT_TRUE(manager->isApplicationLockHeld());
    const int readingsBefore = lab->instrument().measurementCount();

    // The lab's clock does not wait: the 20 s run out at once.
    std::array<std::uint8_t, 16> block{};
    CalibratorOutputInformation reading{};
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
    EXPECT_EQ(manager->MCCEngSetOpcodeVal(0x10, 40), 0);
}

TEST_F(ApplicationLock, AStopDuringAMeasurementFreesTheLockAndTheNextRunTakesIt) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    auto gate = std::make_shared<GatedInstrument>(lab::kitInstrumentFor(lab->instrument()));
    kitInstrument.reset();
    kitInstrument.emplace(gate);
    // The stop has been asked for once the engine says it waits for the run to end.
    platform::log::setObserver([&gate](std::string_view line) {
        if (line.find("Wait for the thread to join") != std::string_view::npos) gate->open();
    });

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        gate->close();
        EngineThreadHandle handle = 0;
        ASSERT_EQ(wrapper().StartCalibrationProcess(sdrTarget(), &handle), 0);
        gate->waitForAReadingAtTheGate();
        EXPECT_TRUE(manager->isApplicationLockHeld()) << "the run measures under the lock";
        EXPECT_EQ(wrapper().StopCalibrationProcess(true), 0);
        EXPECT_FALSE(manager->isApplicationLockHeld()) << "the stopped run let it go";
    }
    platform::log::setObserver({});
}

}  // namespace
}  // namespace managertest
