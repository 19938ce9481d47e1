#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ColorEngineTransfers.h"
#include "GammaTableValues.h"
#include "lab/monitor/VirtualMonitor.h"
#include "platform/Clock.h"

namespace lab {
namespace {

using platform::panelink::BlockTransfer;
using platform::panelink::TableRead;
using platform::panelink::TableRequest;
using testing::kColorEngineSwitch;
using testing::kPictureMode;
using testing::kTopTableValue;

constexpr std::uint8_t kGammaLut = 0xE6;
constexpr std::uint16_t kMode = 27;
constexpr int kSpot = 6;

// The two scalers with a picture-mode 1D LUT register: the table the gamma
// stage sends (Quarnet uncompressed on 6, MStar uncompressed on 21, header 4)
// and the entries a grey code stands for.
struct Scaler {
    int type;
    std::size_t entries;
    std::size_t entriesPerCode;
};
const Scaler kScalers[] = {{6, 256, 1}, {21, 1024, 4}};

LabDescription labOf(int scaler) {
    const auto load = loadLabDescription(labDataFolder() / ("scaler-" + std::to_string(scaler) + ".json"));
    if (!load) ADD_FAILURE() << load.error;
    return load ? *load.description : LabDescription{};
}

// The scaler's own table value of the entry that stands for `code`.
std::uint16_t identityValue(double code) {
    return static_cast<std::uint16_t>(std::lround(std::min(code, 255.0) / 255.0 * kTopTableValue));
}

// A table whose entries give the light of the code `shift` codes higher.
std::vector<std::uint16_t> shiftedTable(const Scaler& scaler, int shift) {
    std::vector<std::uint16_t> table(scaler.entries);
    for (std::size_t j = 0; j < scaler.entries; ++j) {
        table[j] = identityValue(static_cast<double>(j) / static_cast<double>(scaler.entriesPerCode) + shift);
    }
    return table;
}

class OneDLutRegister : public ::testing::Test {
protected:
    // A monitor of the scaler in picture mode 27 that received a table giving
    // each code the light of the code 20 higher; returns the table.
    std::vector<std::uint16_t> openWithShiftedTable(const Scaler& scaler) {
        monitor = std::make_shared<VirtualMonitor>(labOf(scaler.type));
        reference = std::make_shared<VirtualMonitor>(labOf(scaler.type));
        EXPECT_EQ(monitor->writeRegister(kPictureMode, kMode), MonitorAnswer::Ok);
        const auto sent = shiftedTable(scaler, 20);
        sendTable(sent);
        return sent;
    }

    void sendFrame(std::uint16_t header, const std::vector<std::uint16_t>& values) {
        ASSERT_EQ(monitor->writeRegister(kGammaLut, header), MonitorAnswer::Ok);
        ASSERT_EQ(monitor->writeRegister(kGammaLut, static_cast<std::uint16_t>(values.size())), MonitorAnswer::Ok);
        std::vector<std::uint8_t> bytes(values.size() * 2);
        std::memcpy(bytes.data(), values.data(), bytes.size());  // host order
        ASSERT_EQ(monitor->receiveBlock(BlockTransfer::LutTable, bytes, 2, 1), MonitorAnswer::Ok);
        std::uint16_t checksum = 0;
        for (const std::uint16_t value : values) checksum ^= value;
        ASSERT_EQ(monitor->writeRegister(kGammaLut, checksum), MonitorAnswer::Ok);
    }
    void sendTable(const std::vector<std::uint16_t>& values) {
        for (const int header : {4, 12, 20}) sendFrame(static_cast<std::uint16_t>(header), values);
    }

    void writeEntry(std::uint8_t phase, std::size_t index, std::uint16_t value) {
        const auto high = [](std::size_t word) { return static_cast<std::uint8_t>(word >> 8); };
        const auto low = [](std::size_t word) { return static_cast<std::uint8_t>(word); };
        const std::vector<std::uint8_t> block = {3, phase, high(index), low(index), high(value), low(value),
                                                 high(value), low(value), high(value), low(value)};
        ASSERT_EQ(monitor->receiveBlock(BlockTransfer::OneDLutRegister, block, 1, 0), MonitorAnswer::Ok);
    }

    std::vector<std::uint16_t> readBack(std::uint8_t channel, std::size_t entries) {
        std::vector<std::uint16_t> values(entries);
        for (std::size_t start = 0; start < entries; start += 60) {
            const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(60, entries - start));
            std::size_t read = 0;
            TableRequest request;
            request.table = TableRead::OneDLut;
            request.start = static_cast<std::uint16_t>(start);
            request.count = count;
            request.pictureModeValue = kMode;
            request.kind = 3;
            request.channel = channel;
            EXPECT_EQ(monitor->readTable(request, std::span(values).subspan(start, count), read), MonitorAnswer::Ok);
        }
        return values;
    }

    static double luminance(VirtualMonitor& screen, int code) {
        screen.setHostPatch({code, code, code});
        return screen.emissionAt(kSpot).Y;
    }
    // The grey `code` shows the light that `lightOf` shows on a monitor with its
    // own table, but for the rounding of 14-bit entries (a code apart is 4 %).
    void expectLightOf(int code, int lightOf) {
        const double expected = luminance(*reference, lightOf);
        EXPECT_NEAR(luminance(*monitor, code), expected, 1e-3 * expected)
            << "code " << code << " should show code " << lightOf;
    }

    platform::ScopedTimeScale noWaiting{0.0};
    std::shared_ptr<VirtualMonitor> monitor;
    std::shared_ptr<VirtualMonitor> reference;
};

// The table the gamma stage sends is the one the reads answer and the register
// entries change; the light follows both at once while gamma block C is on.
TEST_F(OneDLutRegister, TransferredTableIsReadBackAndChangedByRegisterEntries) {
    for (const Scaler& scaler : kScalers) {
        SCOPED_TRACE(scaler.type);
        const auto sent = openWithShiftedTable(scaler);
        for (std::uint8_t channel = 1; channel <= 3; ++channel) EXPECT_EQ(readBack(channel, scaler.entries), sent);
        expectLightOf(40, 60);

        const std::size_t entryOf40 = 40 * scaler.entriesPerCode;
        writeEntry(0, 0, 0);
        writeEntry(1, entryOf40, identityValue(80));
        expectLightOf(40, 80);  // before the update completes
        writeEntry(2, 0, 0);
        auto changed = sent;
        changed[entryOf40] = identityValue(80);
        for (std::uint8_t channel = 1; channel <= 3; ++channel) EXPECT_EQ(readBack(channel, scaler.entries), changed);
        expectLightOf(39, 59);

        ASSERT_EQ(monitor->writeRegister(kColorEngineSwitch, 5), MonitorAnswer::Ok);
        expectLightOf(40, 40);
        ASSERT_EQ(monitor->writeRegister(kColorEngineSwitch, 4), MonitorAnswer::Ok);
        expectLightOf(40, 80);
    }
}

// A table sent again replaces the register entries, even with the values of
// the first sending; a picture mode selected since keeps its own table.
TEST_F(OneDLutRegister, TableSentAgainReplacesTheRegisterEntries) {
    for (const Scaler& scaler : kScalers) {
        SCOPED_TRACE(scaler.type);
        const auto sent = openWithShiftedTable(scaler);
        writeEntry(0, 0, 0);
        writeEntry(1, 40 * scaler.entriesPerCode, identityValue(80));
        writeEntry(2, 0, 0);
        expectLightOf(40, 80);

        sendTable(sent);
        EXPECT_EQ(readBack(1, scaler.entries), sent);
        expectLightOf(40, 60);

        ASSERT_EQ(monitor->writeRegister(kPictureMode, 23), MonitorAnswer::Ok);
        ASSERT_EQ(monitor->writeRegister(kGammaLut, 4), MonitorAnswer::Ok);  // the decoder takes a word, no frame
        expectLightOf(40, 40);
    }
}

}  // namespace
}  // namespace lab
