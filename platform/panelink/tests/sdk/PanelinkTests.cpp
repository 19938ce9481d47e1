/*
 * Drives the public CPanelink object over a back end that records its calls, and checks what the
 * object refuses itself, what it passes down and what it hands back. Most tests share a fixture
 * whose object is given its back end directly and must be initialised before any operation
 * succeeds. The last test instead installs a back end for the whole process, and so has to remove
 * it again. Results are judged both by the returned code and by what the recorder saw, since a
 * refused call must not reach the monitor.
 */
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/panelink/Panelink.h"

namespace {

using platform::panelink::BlockTransfer;
using platform::panelink::TableRead;
using platform::panelink::TableRequest;

// A back end that records what reaches it and fills buffers to the brim.
class RecordingBackend : public platform::panelink::IPanelinkBackend {
public:
    // A test sets connectResult before initialising to make the connection fail with a chosen
    // code.
    int connect(std::uint32_t) override { return connectResult; }
    void disconnect() override { ++disconnects; }
    bool isSupportedMonitor() override { return true; }
    bool isControlLinkAlive(std::uint32_t) override { return true; }
    // Only 0x10 exists here, so any other opcode exercises the refusal in the verified calls.
    bool implementsRegister(std::uint8_t opcode) override { return opcode == 0x10; }
    int readRegister(std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum) override {
        lastOpcode = opcode;
        current = 80;
        maximum = 100;
        return 0;
    }
    int writeRegister(std::uint8_t opcode, std::uint16_t value) override {
        lastOpcode = opcode;
        lastValue = value;
        return 0;
    }
    int sendBlock(BlockTransfer transfer, std::span<const std::uint8_t> data, std::uint16_t selector,
                  int variant) override {
        lastTransfer = transfer;
        // The bytes are copied because the span only views the caller's memory.
        lastBlock.assign(data.begin(), data.end());
        lastSelector = selector;
        lastVariant = variant;
        return 0;
    }
    int readTable(const TableRequest& request, std::span<std::uint16_t> values, std::size_t& count) override {
        lastRequest = request;
        // The size of the span shows the tests how much room was worked out from the caller's byte
        // count.
        tableRoom = values.size();
        // Since every slot is filled, a span longer than the caller's room would overwrite
        // elements that the tests expect untouched.
        for (auto& value : values) value = 0x1234;
        count = values.size();
        return 0;
    }
    int readReferenceSensor(std::uint16_t, std::uint16_t, std::span<std::uint8_t> reply,
                            std::size_t& length) override {
        replyRoom = reply.size();
        length = reply.size();
        return 0;
    }
    int readSerialNumber(std::span<std::uint8_t> buffer, std::size_t& length) override {
        replyRoom = buffer.size();
        length = 0;
        return 0;
    }
    int readPeakBrightness(std::uint16_t, std::uint16_t& peak, std::uint16_t& second) override {
        peak = 400;
        second = 600;
        return 0;
    }

    int connectResult = 0;
    int disconnects = 0;
    // Zero means that no register access has arrived yet, which holds as long as tests do not use
    // opcode 0.
    std::uint8_t lastOpcode = 0;
    std::uint16_t lastValue = 0;
    BlockTransfer lastTransfer = BlockTransfer::LutTable;
    std::vector<std::uint8_t> lastBlock;
    std::uint16_t lastSelector = 0;
    int lastVariant = -1;
    TableRequest lastRequest;
    std::size_t tableRoom = 0;
    std::size_t replyRoom = 0;
};

constexpr std::uint32_t kOpcodes[] = {0x10};

class PanelinkSdk : public ::testing::Test {
protected:
    int initialise() { return sdk.InitializeSDK(u"test", 1, kOpcodes, 1, false, false); }

    // Must stay declared before sdk: members are initialised in order, and sdk is built from this
    // pointer. The fixture keeps its own share to inspect the recorder.
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    CPanelink sdk{backend};
};

TEST_F(PanelinkSdk, OperationsBeforeInitialisationAnswerCommunicationError) {
    std::uint16_t current = 0, maximum = 0, bytes = 8, peak = 0, second = 0;
    std::array<std::uint16_t, 4> table{};
    const std::uint8_t block[7] = {};
    EXPECT_EQ(sdk.GetProperty(eOpcodeBrightness, current, maximum), kPanelinkCommunicationError);
    EXPECT_EQ(sdk.SetProperty(eOpcodeBrightness, 10), kPanelinkCommunicationError);
    EXPECT_EQ(sdk.Send8bitRGBColorPattern(block, 7, 1, 0), kPanelinkCommunicationError);
    EXPECT_EQ(sdk.Get1DLUT(0, 4, 27, 3, 1, table.data(), bytes), kPanelinkCommunicationError);
    EXPECT_EQ(sdk.GetPeakBrightness(27, peak, second), kPanelinkCommunicationError);
    EXPECT_FALSE(sdk.IsOrbelSupportedMonitor());

    // A failed connect hands its code through and leaves the object uninitialised but reusable, so
    // the second try succeeds.
    backend->connectResult = kPanelinkPortAccessDenied;
    EXPECT_EQ(initialise(), kPanelinkPortAccessDenied);
    EXPECT_FALSE(sdk.IsInitialized());
    backend->connectResult = 0;
    EXPECT_EQ(initialise(), 0);
    EXPECT_EQ(sdk.GetProperty(eOpcodeBrightness, current, maximum), 0);
    EXPECT_EQ(current, 80);
    EXPECT_EQ(maximum, 100);
    // Afterwards the object answers as it did before initialisation, although the back end is
    // still there.
    sdk.UnInitializeSDK(u"test", 1);
    EXPECT_EQ(backend->disconnects, 1);
    EXPECT_EQ(sdk.SetProperty(eOpcodeBrightness, 10), kPanelinkCommunicationError);
}

TEST_F(PanelinkSdk, VerifiedRegisterAccessRefusesRegistersTheMonitorLacks) {
    ASSERT_EQ(initialise(), 0);
    // The back end would write 80 and 100, so a 7 that survives proves the outputs were left
    // alone.
    std::uint16_t current = 7, maximum = 7;
    EXPECT_EQ(sdk.GetProperty(eOpcodeRedGain, current, maximum), kPanelinkRefused);
    EXPECT_EQ(current, 7) << "a refused read leaves the outputs";
    EXPECT_EQ(sdk.SetProperty(eOpcodeRedGain, 40), kPanelinkRefused);
    EXPECT_EQ(backend->lastOpcode, 0) << "nothing reached the monitor";
    // Without the check, the register that was refused above is now written.
    EXPECT_EQ(sdk.SetPropertyWithoutOpcodeverification(eOpcodeRedGain, 40), 0);
    EXPECT_EQ(backend->lastOpcode, eOpcodeRedGain);
    EXPECT_EQ(backend->lastValue, 40);
    EXPECT_EQ(sdk.GetPropertyWithotOpcodeverification(eOpcodeRedGain, current, maximum), 0);
}

TEST_F(PanelinkSdk, BlocksPassUnchangedWithTheirOperationSelectorAndVariant) {
    ASSERT_EQ(initialise(), 0);
    const std::uint8_t block[4] = {1, 2, 3, 4};
    EXPECT_EQ(sdk.SendLUTTable(block, 4, 2, 1), 0);
    EXPECT_EQ(backend->lastTransfer, BlockTransfer::LutTable);
    EXPECT_EQ(backend->lastBlock, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(backend->lastSelector, 2);
    EXPECT_EQ(backend->lastVariant, 1);
    // The length decides, not the array: 3 of its 4 bytes are sent.
    EXPECT_EQ(sdk.SetPictureModeWithoutTarget(block, 3, 0, 0), 0);
    EXPECT_EQ(backend->lastTransfer, BlockTransfer::PictureModeWithoutTarget);
    EXPECT_EQ(backend->lastBlock.size(), 3u);

    EXPECT_EQ(sdk.Send3DLUTData(nullptr, 16, 2, 0), kPanelinkRefused) << "no data behind a length";
    // A length of 2^40 has to be refused before any byte is read, as the array behind it holds
    // only four.
    EXPECT_EQ(sdk.Send3DLUTData(block, std::uint64_t{1} << 40, 2, 0), kPanelinkRefused);
}

TEST_F(PanelinkSdk, ReadsFillNoMoreThanTheRoomTheCallerGives) {
    ASSERT_EQ(initialise(), 0);
    std::array<std::uint16_t, 8> table{};
    std::uint16_t bytes = 7;  // room for three 16-bit values
    // Seven bytes hold 7 / 2 = 3 whole values, so the odd byte goes unused and bytes comes back as
    // 3 * 2 = 6. The fourth element keeps its 0, while the requested count of 20 still goes down
    // unreduced.
    EXPECT_EQ(sdk.Get3DLUT(0, 20, 27, 0, table.data(), bytes), 0);
    EXPECT_EQ(backend->tableRoom, 3u);
    EXPECT_EQ(bytes, 6);
    EXPECT_EQ(table[3], 0);
    EXPECT_EQ(backend->lastRequest.table, TableRead::ThreeDLut);
    EXPECT_EQ(backend->lastRequest.count, 20);

    bytes = 8;
    EXPECT_EQ(sdk.GetMatrix(27, nullptr, bytes), kPanelinkRefused);
    // Eleven bytes hold only five values, and unlike Get3DLUT this call refuses instead of
    // delivering fewer.
    EXPECT_EQ(sdk.GetRGBValueOfTargetPixel(1, 2, 6, table.data(), 11), kPanelinkRefused) << "six values need 12 bytes";
    EXPECT_EQ(sdk.GetRGBValueOfTargetPixel(1, 2, 6, table.data(), 12), 0);
    EXPECT_EQ(backend->tableRoom, 6u);

    std::array<std::uint8_t, 41> reply{};
    std::int32_t length = 41;
    EXPECT_EQ(sdk.GetXYZ(0, 1, reply.data(), length), 0);
    EXPECT_EQ(backend->replyRoom, 41u);
    // The length is signed, and -1 converted to an unsigned size would become a huge room, so it
    // has to be refused first.
    length = -1;
    EXPECT_EQ(sdk.GetXYZ(0, 1, reply.data(), length), kPanelinkRefused);
    std::uint16_t serialLength = 12;
    EXPECT_EQ(sdk.GetSerialNumber(nullptr, serialLength), kPanelinkRefused);
}

TEST(PanelinkInstalledBackend, ObjectsWithoutABackendUseTheInstalledOneWhenTheyInitialise) {
    // The first expectation relies on no back end being installed yet, so any test that installs
    // one must remove it.
    CPanelink sdk;
    EXPECT_EQ(sdk.InitializeSDK(u"test", 1, kOpcodes, 1, false, false), kPanelinkCommunicationError);
    const auto backend = std::make_shared<RecordingBackend>();
    // The object already exists at this point: it looks for the installed back end when it
    // initialises, not when it is built.
    platform::panelink::installBackend(backend);
    EXPECT_EQ(sdk.InitializeSDK(u"test", 1, kOpcodes, 1, false, false), 0);
    EXPECT_EQ(sdk.SetProperty(eOpcodeBrightness, 55), 0);
    EXPECT_EQ(backend->lastValue, 55);
    platform::panelink::installBackend(nullptr);
    EXPECT_EQ(sdk.InitializeSDK(u"test", 1, nullptr, 3, false, false), kPanelinkRefused) << "no list behind a count";
}

}  // namespace
