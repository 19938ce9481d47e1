/*
 * Runs one user cancel of a calibration against the lab's monitor and reads the result from the
 * monitor's write log. The started lab engine serves as both the ports and the run control behind
 * the cancel, while the windows and the delay timer are fakes. The cancel does its work until it
 * leaves a delayed last step on the timer, and that step runs only when the test advances the
 * time.
 */
#include "EventsTestKit.h"
#include "FacadeTestKit.h"
#include "shell/events/FacadeEventPorts.h"
#include "shell/events/RunCancellation.h"

namespace events_test {
namespace {

using app::facade::testing::FacadeLab;
using app::facade::testing::writesTo;

constexpr std::uint8_t kNewColorMatrix = 0xEB;
constexpr std::uint8_t kCalibrationControl = 0xE4;

// The calibration cancel on the virtual lab's monitor, through the program's
// facade and application manager: what reaches the monitor's registers.
TEST(LabCalibrationCancel, dropsTheNewMatrixAndPutsTheMonitorBackIntoNormalModeAfterTheStop) {
    FacadeLab lab;
    ASSERT_TRUE(lab.start());
    ASSERT_EQ(lab.engine->readPellInitializationStatus(), 1);
    lab.engine->updateCalibrationProgressStatus(true);
    lab.monitor().writeLog();

    auto timer = std::make_shared<platform::qt::testing::FakeDelayTimer>();
    platform::qt::MainThreadDispatcher dispatcher(timer);
    FakeWindows windows;
    app::events::FacadeEventPorts ports(*lab.engine, nullptr);
    app::events::RunCancellation cancels({ports, windows, ports}, dispatcher);
    // The count of writes so far splits the log: an entry with a lower index was made before the
    // cancel.
    const std::size_t writesBefore = lab.monitor().writeLog().size();

    cancels.cancelCalibrationUserInitiated();
    // A pending timer shows that only the delayed step is left, so a matrix write found now could
    // only stem from the start.
    ASSERT_TRUE(platform::qt::testing::processEventsUntil([&] { return timer->pendingCount() > 0; }, 20000));
    EXPECT_TRUE(writesTo(lab.monitor(), kNewColorMatrix).empty() ||
                writesTo(lab.monitor(), kNewColorMatrix).back().index < writesBefore);

    timer->advance(10s);
    const auto matrix = writesTo(lab.monitor(), kNewColorMatrix);
    ASSERT_FALSE(matrix.empty());
    EXPECT_GE(matrix.back().index, writesBefore);
    EXPECT_EQ(matrix.back().value, 0);
    std::vector<std::uint16_t> controlAfterMatrix;
    // Counting only the control writes behind the last matrix write makes the expected 3, 8 prove
    // the order as well as the values.
    for (const auto& write : writesTo(lab.monitor(), kCalibrationControl))
        if (write.index > matrix.back().index) controlAfterMatrix.push_back(write.value);
    EXPECT_EQ(controlAfterMatrix, (std::vector<std::uint16_t>{3, 8}));  // control mode off, then cancelled
    EXPECT_EQ(windows.count("closeCalibrationPage 01"), 1);
    lab.engine->updateCalibrationProgressStatus(false);
}

}  // namespace
}  // namespace events_test
