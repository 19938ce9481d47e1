/*
 * Checks how a packed delta LUT is sent to the virtual monitor and how the sender decides that it
 * was applied. Each attempt writes a header to one register, transfers the words, writes their
 * checksum and then polls the same register for the status. The fixture prepares a LUT that is not
 * all zeros and can put a hook in front of the status reads to delay or fail them. Counting header
 * writes tells the tests how many attempts were made.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "LabPanelTest.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/Lut3DTransfer.h"
#include "lut3d/MStarDeltaLut.h"

namespace {

using namespace tintor;

constexpr std::uint8_t k3DLutRegister = 0xEC;
constexpr std::uint16_t kHeader = 0xC001;

lab::LabDescription scalerSixLab() {
    const auto load = lab::loadLabDescription(lab::labDataFolder() / "scaler-6.json");
    if (!load) ADD_FAILURE() << load.error;
    auto description = *load.description;
    description.timeScale = 0.0;
    return description;
}

// The transfer of the delta LUT of a LUT whose outputs are a little off their inputs.
class Lut3DTransfer : public LabPanelTest {
protected:
    void SetUp() override {
        openLab(scalerSixLab());
        auto lut = std::make_unique<Lut3DNodeArray>();
        initializeIdentityLut(*lut);
        // Green comes out 3 below its input, as 13 for 16, but stays 0 at input 0 so that no
        // output is negative.
        for (S_3DLUT_NODE& node : *lut) node.stOut.iGreen = std::max(0, node.nInG - 3);
        packMStarDeltaLut(*lut, words);
        // These counters are static and would otherwise carry over from the previous test.
        statusReads = 0;
        answerGoOnFor = 0;
        failStatusRead = 0;
    }

    int headersWritten() const {
        const auto log = application->monitor().writeLog();
        return int(std::count_if(log.begin(), log.end(), [](const lab::RegisterWriteRecord& r) {
            return r.opcode == k3DLutRegister && r.value == kHeader;
        }));
    }

    // 0xEC reads: the first `answerGoOnFor` answer 0 (go on) whatever the
    // monitor holds; from read `failStatusRead` (counted from 1) on they fail.
    void interceptStatusReads() {
        // The hook has no captures, so the getter it passes calls on to is kept in a static
        // member. Call this once per opened lab: a second call would save the hook as its own
        // target, and it would then call itself without end.
        labGet = wrapper->pfnGetOpcodeVal;
        wrapper->pfnGetOpcodeVal = [](void* context, std::int32_t opcode, unsigned short& current,
                                      unsigned short& maximum) {
            if (opcode != k3DLutRegister) return labGet(context, opcode, current, maximum);
            ++statusReads;
            if (failStatusRead > 0 && statusReads >= failStatusRead) return lab::kApplicationCommandFailed;
            const int result = labGet(context, opcode, current, maximum);
            // The real read still happens; only the answer is replaced, so the monitor goes
            // through its usual steps.
            if (statusReads <= answerGoOnFor) current = 0;
            return result;
        };
        // The wrapper is initialized again after its getter has been replaced.
        ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
    }

    MStarDeltaLut words{};
    static inline int statusReads = 0;
    static inline int answerGoOnFor = 0;
    static inline int failStatusRead = 0;
    static inline PFN_MCC_GET_OPCODE labGet = nullptr;
};

// 0xEC reads of the full-LUT writer itself: the read-backs of the header and
// the checksum words, and the status after the header, twice after the length
// and after the checksum.
constexpr int kWriterStatusReads = 6;

TEST_F(Lut3DTransfer, TheMonitorGetsTheWordsWithTheirChecksum) {
    ASSERT_EQ(writeMStarDeltaLut(words, stAPIColorPatchType{}), 0);
    EXPECT_EQ(headersWritten(), 1);
    std::vector<std::uint16_t> sent;
    for (const lab::TransferRecord& transfer : application->monitor().transferLog()) {
        // The log may hold other transfers, so the LUT block is picked out by its size, two bytes
        // for each word.
        if (transfer.bytes.size() == 2 * kMStarDeltaLutWords) {
            sent.resize(kMStarDeltaLutWords);
            std::memcpy(sent.data(), transfer.bytes.data(), transfer.bytes.size());
        }
    }
    ASSERT_EQ(sent.size(), kMStarDeltaLutWords);
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), words.begin()));
    // The checksum is the exclusive or of all words, and it must be the last register write.
    std::uint16_t checksum = 0;
    for (const std::uint16_t word : words) checksum ^= word;
    const auto log = application->monitor().writeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().opcode, k3DLutRegister);
    EXPECT_EQ(log.back().value, checksum);
    EXPECT_TRUE(application->monitor().transferFaults().empty());
}

TEST_F(Lut3DTransfer, AFailedTransferIsTriedAgain) {
    application->monitor().faults().failTransfers(1);
    EXPECT_EQ(writeMStarDeltaLut(words, stAPIColorPatchType{}), 0);
    EXPECT_GE(headersWritten(), 2);
    EXPECT_LE(headersWritten(), 3);
}

TEST_F(Lut3DTransfer, ALeftoverAppliedStatusIsNoSuccessForAFailedTransfer) {
    ASSERT_EQ(writeMStarDeltaLut(words, stAPIColorPatchType{}), 0) << "leaves status 2 behind";
    // The status 2 of the first call is still in the monitor, so a sender that trusted it would
    // report success. Instead it must use up its attempts, which add to the one header already
    // written.
    application->monitor().faults().failTransfers(lab::MonitorFaults::kAlways);
    EXPECT_EQ(writeMStarDeltaLut(words, stAPIColorPatchType{}), -72);
    EXPECT_EQ(headersWritten(), 1 + kLut3DWriteAttempts);
}

TEST_F(Lut3DTransfer, StatusIsPolledUntilApplied) {
    struct Case {
        const char* what;
        int goOnPolls;  // poll reads answering "go on" after the writer's own reads
        int failingRead;
        std::int32_t result;
        int headers;
        int reads;  // -1: the engine's own retries of a failed read decide
    };
    const int onePollRound = 1 + kLut3DStatusPolls;
    // In the third case the first attempt reads 6 times and then polls a full round without
    // success; the second reads 6 times and is applied at its first poll. In the last case read 7,
    // the first poll, fails, and no second attempt follows.
    const Case cases[] = {
        {"applied at the first poll", 0, 0, 0, 1, kWriterStatusReads + 1},
        {"applied at the eleventh poll", 10, 0, 0, 1, kWriterStatusReads + 11},
        {"never applied in the first attempt: a second", onePollRound, 0, 0, 2,
         2 * kWriterStatusReads + onePollRound + 1},
        {"a poll that cannot be read ends it", 0, kWriterStatusReads + 1, -72, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a newly opened lab, with no status left over and no hook in place. The
        // limits are set afterwards because SetUp zeroes them.
        TearDown();
        SetUp();
        interceptStatusReads();
        answerGoOnFor = kWriterStatusReads + c.goOnPolls;
        failStatusRead = c.failingRead;
        EXPECT_EQ(writeMStarDeltaLut(words, stAPIColorPatchType{}), c.result);
        EXPECT_EQ(headersWritten(), c.headers);
        if (c.reads >= 0) {
            EXPECT_EQ(statusReads, c.reads);
        }
    }
}

}  // namespace
