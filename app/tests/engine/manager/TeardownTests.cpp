#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ManagerTestBench.h"

namespace managertest {
namespace {

// What the threads of a test did, in the order they did it.
class Order {
public:
    void add(std::string step) {
        std::lock_guard lock(m_mutex);
        m_steps.push_back(std::move(step));
    }
    std::vector<std::string> steps() {
        std::lock_guard lock(m_mutex);
        return m_steps;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_steps;
};

using Teardown = ManagerBench;

// A teardown while another thread is inside a measurement: the measurement ends
// on a live manager with the lab's reading, and the teardown releases the
// instrument manager only once the measurement has left it.
TEST_F(Teardown, ACallInsideTheInstrumentManagerEndsBeforeItIsReleased) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    auto gate = std::make_shared<GatedInstrument>(lab::kitInstrumentFor(lab->instrument()));
    kitInstrument.reset();
    kitInstrument.emplace(gate);
    gate->close();
    const int readingsBefore = lab->instrument().measurementCount();

    Order order;
    int measured = -1;
    CalibratorOutputInformation reading{};
    std::thread caller([&] {
        measured = manager->MCCEngMeasureDisplayPatch(&reading);
        order.add("measured");
    });
    gate->waitForAReadingAtTheGate();
    std::thread teardown([&] {
        manager->UnInitializeMCCAppManager(lumivane::manager::kProcessName, 1);
        order.add("torn down");
    });
    // The teardown has begun: no new call gets through any more.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (manager->isInitialized() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(manager->isInitialized());
    EXPECT_EQ(manager->IsCalibratorConnected(e_CALIBRATOR_I1DISPLAY_PRO), false);
    // A teardown that did not wait for the measurement would end in this time.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    order.add("reading let through");
    gate->open();
    caller.join();
    teardown.join();

    EXPECT_EQ(measured, 0) << "the measurement ended on a live manager";
    EXPECT_EQ(lab->instrument().measurementCount(), readingsBefore + 1) << "it reached the instrument";
    // The caller's own stamp may come after the teardown's once the reading has
    // left the manager, so only the gate orders the two.
    const auto steps = order.steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps.front(), "reading let through") << "the teardown ended while the reading was inside";
    EXPECT_EQ(manager->deviceManager(), nullptr);
    EXPECT_EQ(manager->engineWrapper(), nullptr);
}

}  // namespace
}  // namespace managertest
