#include <thread>

#include "ManagerTestBench.h"
#include "platform/Logger.h"

namespace managertest {
namespace {

// The lab's instrument behind the kits, whose readings wait at a gate the test
// opens: the run then sits inside a measurement, holding the application lock.
class GatedInstrument final : public platform::kits::IKitInstrument {
public:
    explicit GatedInstrument(std::shared_ptr<platform::kits::IKitInstrument> lab) : m_lab(std::move(lab)) {}

    std::optional<platform::kits::KitXyz> measure() override {
        {
            std::unique_lock lock(m_mutex);
            if (m_isClosed) {
                m_hasWaiter = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return !m_isClosed; });
            }
        }
        return m_lab->measure();
    }
    void setMeasuringTime(double seconds) override { m_lab->setMeasuringTime(seconds); }
    bool calibrate() override { return m_lab->calibrate(); }

    void close() {
        std::lock_guard lock(m_mutex);
        m_isClosed = true;
        m_hasWaiter = false;
    }
    void open() {
        {
            std::lock_guard lock(m_mutex);
            m_isClosed = false;
        }
        m_changed.notify_all();
    }
    void waitForAReadingAtTheGate() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_hasWaiter; });
    }

private:
    std::shared_ptr<platform::kits::IKitInstrument> m_lab;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_isClosed = false;
    bool m_hasWaiter = false;
};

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
