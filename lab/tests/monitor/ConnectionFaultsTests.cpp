/*
 * Checks that faults scripted on the virtual monitor reach callers of its backend as connection
 * codes, support answers and refused transfers. Each test shares one monitor between the script
 * and the backend, and a fault has to be set before the call it should affect.
 */
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "../LabTestSupport.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lab/monitor/VirtualMonitorBackend.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lab {
namespace {

using platform::panelink::BlockTransfer;

TEST(ConnectionFaults, ScriptedCodesAnswerTheConnectionsInTurn) {
    auto monitor = std::make_shared<VirtualMonitor>(testing::defaultLab());
    VirtualMonitorBackend backend(monitor);
    monitor->faults().scriptConnections({kPanelinkCommunicationError, kPanelinkRefused, kPanelinkPortAccessDenied,
                                         kPanelinkCommunicationErrorAlternate, 77});
    // The five scripted codes come out in order, including the arbitrary 77. Once the script is
    // used up, connecting succeeds with 0.
    for (const int expected : {1, 35, 1048592, 4194304, 77, 0, 0}) EXPECT_EQ(backend.connect(1), expected);

    EXPECT_TRUE(backend.isSupportedMonitor());
    monitor->faults().setSupported(false);
    EXPECT_FALSE(backend.isSupportedMonitor());
    // Clearing the faults also takes back the unsupported setting.
    monitor->faults().clear();
    EXPECT_TRUE(backend.isSupportedMonitor());
}

TEST(ConnectionFaults, ASingleTransferOfOneKindIsRefused) {
    auto monitor = std::make_shared<VirtualMonitor>(testing::defaultLab());
    VirtualMonitorBackend backend(monitor);
    const std::array<std::uint8_t, 7> block{};
    monitor->faults().refuseTransfer(BlockTransfer::EightBitPattern, 1);
    // The two answers are compared with each other, so this holds whatever a ten-bit transfer
    // returns. They also fill log entries 0 and 1, which puts the refusal at index 2.
    EXPECT_EQ(backend.sendBlock(BlockTransfer::TenBitPattern, block, 0, 0),
              backend.sendBlock(BlockTransfer::TenBitPattern, block, 0, 0))
        << "another kind is not touched";
    EXPECT_EQ(backend.sendBlock(BlockTransfer::EightBitPattern, block, 0, 0), kPanelinkRefused);
    EXPECT_EQ(backend.sendBlock(BlockTransfer::EightBitPattern, block, 0, 0), kPanelinkSuccess) << "only once";
    ASSERT_EQ(monitor->transferLog().size(), 4u);
    EXPECT_EQ(monitor->transferLog()[2].answer, MonitorAnswer::Refused) << "the refusal is logged";
}

}  // namespace
}  // namespace lab
