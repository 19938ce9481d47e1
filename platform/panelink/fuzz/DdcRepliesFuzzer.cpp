// libFuzzer entry for what a monitor answers over DDC/CI: a stand-in for
// libddcutil answers every call from the input (its result, then the value,
// the bytes or the text), and the SDK's DDC/CI back end connects and reads
// registers, tables, the reference sensor, the serial number and the peak
// brightness through it. Every code it hands on is one of the SDK's, a
// continuous control's value is not above its maximum, a read fills at most
// the caller's room and at least one value, and a failed read leaves the
// caller's values as they were.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "platform/panelink/DdcBackend.h"
#include "platform/panelink/MakerTables.h"
#include "platform/panelink/PanelinkCodes.h"

namespace {

using namespace platform::panelink;

// The input, read front to back; past its end every read gives zeros.
class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : m_data(data, size) {}
    std::uint8_t byte() { return m_at < m_data.size() ? m_data[m_at++] : 0; }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() << 8 | byte()); }
    std::vector<std::uint8_t> bytes(std::size_t count) {
        std::vector<std::uint8_t> taken;
        while (taken.size() < count && m_at < m_data.size()) taken.push_back(m_data[m_at++]);
        return taken;
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_at = 0;
};

// Mostly Ok, so the answers behind the results are read too.
DdcResult resultOf(std::uint8_t byte) {
    constexpr DdcResult kFailures[] = {DdcResult::NoAnswer,       DdcResult::Unsupported,   DdcResult::Garbage,
                                       DdcResult::AccessDenied,   DdcResult::Busy,          DdcResult::InvalidRequest,
                                       DdcResult::TimedOut,       DdcResult::LibraryMissing, DdcResult::Failed};
    return byte < 160 ? DdcResult::Ok : kFailures[byte % std::size(kFailures)];
}

// The stand-in for libddcutil. The link calls it on a thread of its own.
class ScriptedDdcLibrary final : public IDdcLibrary {
public:
    explicit ScriptedDdcLibrary(Script script) : m_script(script) {}

    DdcResult detect(std::vector<DdcDisplay>& displays) override {
        std::lock_guard lock(m_mutex);
        const DdcResult result = resultOf(m_script.byte());
        const int count = m_script.byte() % 3;
        for (int i = 0; i < count; ++i) {
            DdcDisplay display;
            display.busNumber = m_script.byte();
            display.answersDdc = (m_script.byte() & 1) == 0;
            display.edid.fill(static_cast<std::uint8_t>(i));
            displays.push_back(display);
        }
        return result;
    }
    DdcResult open(int) override {
        std::lock_guard lock(m_mutex);
        return resultOf(m_script.byte());
    }
    void close() override {}
    DdcResult capabilities(std::string& text) override {
        std::lock_guard lock(m_mutex);
        const DdcResult result = resultOf(m_script.byte());
        const std::vector<std::uint8_t> bytes = m_script.bytes(m_script.byte());
        text.assign(bytes.begin(), bytes.end());
        return result;
    }
    DdcResult readRegister(std::uint8_t, VcpReading& reading) override {
        std::lock_guard lock(m_mutex);
        const DdcResult result = resultOf(m_script.byte());
        reading.current = m_script.word();
        reading.maximum = m_script.word();
        return result;
    }
    DdcResult writeRegister(std::uint8_t, std::uint16_t) override {
        std::lock_guard lock(m_mutex);
        return resultOf(m_script.byte());
    }
    // A reply of scripted bytes; with the framing bit, under the header of the read last asked.
    DdcResult readTable(std::uint8_t, std::vector<std::uint8_t>& bytes) override {
        std::lock_guard lock(m_mutex);
        const DdcResult result = resultOf(m_script.byte());
        const std::uint8_t shape = m_script.byte();
        const std::vector<std::uint8_t> payload = m_script.bytes(m_script.word() % 1024);
        if ((shape & 1) != 0) {
            bytes = {m_lastRead, static_cast<std::uint8_t>(payload.size() >> 8),
                     static_cast<std::uint8_t>(payload.size() & 0xFF)};
        }
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return result;
    }
    DdcResult writeTable(std::uint8_t, std::span<const std::uint8_t> bytes) override {
        std::lock_guard lock(m_mutex);
        if (!bytes.empty()) m_lastRead = bytes.front();
        return resultOf(m_script.byte());
    }

private:
    std::mutex m_mutex;
    Script m_script;
    std::uint8_t m_lastRead = 0;
};

// No bus of the machine is asked: a fixed answer.
class NoBuses final : public II2cEnvironment {
public:
    std::vector<std::string> busDevices() const override { return {}; }
    bool isDevModuleLoaded() const override { return true; }
    int openError(const std::string&) const override { return 0; }
};

void requireCode(int code) {
    fuzz::require(code == kPanelinkSuccess || code == kPanelinkCommunicationError || code == kPanelinkRefused ||
                  code == kPanelinkPortAccessDenied || code == kPanelinkCommunicationErrorAlternate);
}

constexpr std::uint16_t kUntouched = 0xBEEF;
constexpr std::uint8_t kUntouchedByte = 0xA5;

template <class T>
void requireFilled(int code, std::span<const T> room, std::size_t length, T untouched) {
    const std::size_t filled = code == kPanelinkSuccess ? length : 0;
    if (code == kPanelinkSuccess) fuzz::require(length >= 1 && length <= room.size());
    fuzz::require(std::all_of(room.begin() + static_cast<std::ptrdiff_t>(filled), room.end(),
                              [untouched](T value) { return value == untouched; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DdcBackendOptions options;
    options.retryPause = {};
    options.i2c = std::make_shared<NoBuses>();
    DdcBackend backend(std::make_shared<ScriptedDdcLibrary>(Script(data, size)), options);
    const int connected = backend.connect(1);
    requireCode(connected);
    fuzz::require((connected == kPanelinkSuccess) == (backend.connectedBus() >= 0));
    if (connected != kPanelinkSuccess) return 0;

    for (const std::uint8_t opcode : {eOpcodeBrightness, eOpcodeRedGain, eOpcodeScalerType, eOpcodePanelInformation}) {
        std::uint16_t current = kUntouched;
        std::uint16_t maximum = kUntouched;
        const int code = backend.readRegister(opcode, current, maximum);
        requireCode(code);
        if (code != kPanelinkSuccess) fuzz::require(current == kUntouched && maximum == kUntouched);
        if (code == kPanelinkSuccess && (opcode == eOpcodeBrightness || opcode == eOpcodeRedGain)) {
            fuzz::require(current <= maximum);
        }
    }
    requireCode(backend.writeRegister(eOpcodeCalibrationControl, 256));

    std::array<std::uint16_t, 64> values;
    values.fill(kUntouched);
    std::size_t valueCount = 0;
    const int table = backend.readTable(TableRequest{}, values, valueCount);
    requireCode(table);
    requireFilled<std::uint16_t>(table, values, valueCount, kUntouched);

    for (const bool serial : {false, true}) {
        std::array<std::uint8_t, 48> room;
        room.fill(kUntouchedByte);
        std::size_t length = 0;
        const int code = serial ? backend.readSerialNumber(room, length) : backend.readReferenceSensor(0, 12, room, length);
        requireCode(code);
        requireFilled<std::uint8_t>(code, room, length, kUntouchedByte);
    }

    std::uint16_t peak = kUntouched;
    std::uint16_t second = kUntouched;
    const int peakCode = backend.readPeakBrightness(3, peak, second);
    requireCode(peakCode);
    if (peakCode != kPanelinkSuccess) fuzz::require(peak == kUntouched && second == kUntouched);
    return 0;
}
