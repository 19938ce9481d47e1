/*
 * Test bench shared by the manager tests: a real manager runs on the SDK layer, with a virtual
 * monitor and instrument in place of hardware. Register, block and table calls pass through a
 * recording back end that logs them and forwards them to the lab, while a clock observer puts
 * waits into the same log, so one list shows the order of both. The fixture builds the lab,
 * installs the back end, kit instrument and observer, and creates the manager last; teardown
 * starts with the manager. Two gates, one on a register read and one on a measurement, let a test
 * stop a call midway on another thread.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabInstaller.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lab/monitor/VirtualMonitorBackend.h"
#include "manager/ApplicationOpcodes.h"
#include "manager/DIRIAppManager.h"
#include "platform/Clock.h"
#include "platform/kits/KitInstrument.h"
#include "platform/panelink/PanelinkCodes.h"
#include "productdata/ProductData.h"

namespace managertest {

// One shared log of the SDK's calls to the lab's monitor and of the waits on
// the platform clock, in the order they happened.
class CallLog {
public:
    void add(std::string entry) {
        // The lock is needed because a test can hold a call on one thread while it logs or reads
        // entries on another.
        std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(entry));
    }
    // Returns a copy, so a test can compare it while other threads go on adding entries.
    std::vector<std::string> entries() const {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    long count(const std::string& entry) const {
        std::lock_guard lock(m_mutex);
        // Only whole entries match: counting "GetProperty 0xEF" needs the exact register text, and
        // "wait 1 s" does not count "wait 100 ms".
        return std::count(m_entries.begin(), m_entries.end(), entry);
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// Gives at least two upper-case digits, so 5 becomes "0x05" and 239 becomes "0xEF". Tests compare
// these strings literally, so a change of format breaks their expected logs.
inline std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

inline std::string transferName(platform::panelink::BlockTransfer transfer) {
    using platform::panelink::BlockTransfer;
    // There is no default label, so a compiler can warn when an enumerator is added without a
    // name. The "?" below only serves values outside the enumeration.
    switch (transfer) {
        case BlockTransfer::LutTable: return "SendLUTTable";
        case BlockTransfer::ThreeDLutData: return "Send3DLUTData";
        case BlockTransfer::ThreeDLutSingleChannelData: return "Send3DLUTSingleChannelData";
        case BlockTransfer::RgbPattern: return "DrawRGBPattern";
        case BlockTransfer::EightBitPattern: return "Send8bitRGBColorPattern";
        case BlockTransfer::TenBitPattern: return "Send10bitRGBColorPattern";
        case BlockTransfer::PqPanelInformation: return "SetPQPanelDetailedInformation";
        case BlockTransfer::HlgPanelInformation: return "SetHLGPanelDetailedInformation";
        case BlockTransfer::PictureModePeakBrightness: return "SetPictureModePeakBrightness";
        case BlockTransfer::OneDLutRegister: return "Set1DLUTRegister";
        case BlockTransfer::PictureMode: return "SetPictureMode";
        case BlockTransfer::PictureModeWithoutTarget: return "SetPictureModeWithoutTarget";
    }
    return "?";
}

inline std::string tableName(platform::panelink::TableRead table) {
    using platform::panelink::TableRead;
    switch (table) {
        case TableRead::OneDLut: return "Get1DLUT";
        case TableRead::ThreeDLut: return "Get3DLUT";
        case TableRead::ToneMapping: return "GetToneMapping";
        case TableRead::Matrix: return "GetMatrix";
        case TableRead::TargetPixel: return "GetRGBValueOfTargetPixel";
    }
    return "?";
}

// The lab's monitor-control back end with every call written to a log, raw
// values for chosen registers, and a register read that can be held until the
// test lets it go (to keep the application lock taken).
class RecordingBackend final : public platform::panelink::IPanelinkBackend {
public:
    RecordingBackend(std::shared_ptr<lab::VirtualMonitor> monitor, CallLog& log)
        : m_lab(std::move(monitor)), m_log(log) {}

    // The override replaces the lab's answer for reads until it is set again; there is no call to
    // remove it. Writes still go to the lab and leave the override as it is.
    void overrideRegister(std::uint8_t opcode, std::uint16_t value) {
        std::lock_guard lock(m_mutex);
        m_overrides[opcode] = value;
    }
    // The next read of `opcode` waits, once it began, until release().
    void holdNextRead(std::uint8_t opcode) {
        std::lock_guard lock(m_mutex);
        m_heldOpcode = opcode;
        m_isHolding = true;
        // Reset so that waitUntilHeldReadBegan() waits for a new read and doesn't return on one
        // from an earlier hold.
        m_hasHeldReadBegun = false;
    }
    // Blocks without a time limit, so the read must already be on its way on another thread.
    // Calling this on the thread that is to do the read would never return.
    void waitUntilHeldReadBegan() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_hasHeldReadBegun; });
    }
    void release() {
        {
            std::lock_guard lock(m_mutex);
            // Cleared under the mutex, so a reader can't miss the change between testing its
            // condition and going to sleep.
            m_isHolding = false;
        }
        m_changed.notify_all();
    }

    int connect(std::uint32_t displayId) override {
        // Logged before the lab answers, as in the other recorded calls, so failed attempts appear
        // in the log too.
        m_log.add("connect");
        return m_lab.connect(displayId);
    }
    // This call and the three queries after it are forwarded without a log entry. A test that
    // compares the whole log won't see them.
    void disconnect() override { m_lab.disconnect(); }
    bool isSupportedMonitor() override { return m_lab.isSupportedMonitor(); }
    bool isControlLinkAlive(std::uint32_t displayId) override { return m_lab.isControlLinkAlive(displayId); }
    bool implementsRegister(std::uint8_t opcode) override { return m_lab.implementsRegister(opcode); }
    int readRegister(std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum) override {
        // The entry is written before the hold, so a read that is still waiting is already in the
        // log.
        m_log.add("GetProperty " + hex(opcode));
        {
            std::unique_lock lock(m_mutex);
            // While the hold lasts, every read of this register waits here, not just the first;
            // reads of other registers pass.
            if (m_isHolding && m_heldOpcode == opcode) {
                m_hasHeldReadBegun = true;
                m_changed.notify_all();
                // The wait gives up the mutex, which lets release() and overrideRegister() get in
                // while the read is held.
                m_changed.wait(lock, [this] { return !m_isHolding; });
            }
            // Looked up after the hold, so an override set while the read was waiting is the value
            // it returns.
            const auto found = m_overrides.find(opcode);
            if (found != m_overrides.end()) {
                current = found->second;
                maximum = 0xFFFF;
                // An overridden read succeeds without asking the lab, so a read failure set up in
                // the lab for the same register has no effect.
                return kPanelinkSuccess;
            }
        }
        // The mutex is already released here; a slow lab read doesn't block the calls that control
        // the hold.
        return m_lab.readRegister(opcode, current, maximum);
    }
    int writeRegister(std::uint8_t opcode, std::uint16_t value) override {
        // The register is written in hexadecimal and the value in decimal: writing 50 to 0x10
        // gives "SetProperty 0x10=50".
        m_log.add("SetProperty " + hex(opcode) + "=" + std::to_string(value));
        return m_lab.writeRegister(opcode, value);
    }
    int sendBlock(platform::panelink::BlockTransfer transfer, std::span<const std::uint8_t> data,
                  std::uint16_t selector, int variant) override {
        // Only the size of the data is logged, not its content: "SendLUTTable 512 bytes, selector
        // 0, variant 1".
        m_log.add(transferName(transfer) + " " + std::to_string(data.size()) + " bytes, selector " +
                  std::to_string(selector) + ", variant " + std::to_string(variant));
        return m_lab.sendBlock(transfer, data, selector, variant);
    }
    int readTable(const platform::panelink::TableRequest& request, std::span<std::uint16_t> values,
                  std::size_t& valueCount) override {
        m_log.add(tableName(request.table));
        return m_lab.readTable(request, values, valueCount);
    }
    int readReferenceSensor(std::uint16_t start, std::uint16_t count, std::span<std::uint8_t> reply,
                            std::size_t& length) override {
        m_log.add("GetXYZ");
        return m_lab.readReferenceSensor(start, count, reply, length);
    }
    int readSerialNumber(std::span<std::uint8_t> buffer, std::size_t& length) override {
        m_log.add("GetSerialNumber");
        return m_lab.readSerialNumber(buffer, length);
    }
    int readPeakBrightness(std::uint16_t pictureModeValue, std::uint16_t& peak, std::uint16_t& second) override {
        m_log.add("GetPeakBrightness");
        return m_lab.readPeakBrightness(pictureModeValue, peak, second);
    }

private:
    lab::VirtualMonitorBackend m_lab;
    // A reference, so the log must outlive the back end, including any use through the installed
    // pointer.
    CallLog& m_log;
    std::mutex m_mutex;
    // Serves both directions, read begun and hold released. That is why it is signalled with
    // notify_all and both sides wait on a condition of their own.
    std::condition_variable m_changed;
    std::map<std::uint8_t, std::uint16_t> m_overrides;
    std::uint8_t m_heldOpcode = 0;
    bool m_isHolding = false;
    bool m_hasHeldReadBegun = false;
};

inline std::string waitEntry(platform::Clock::Duration nominal) {
    using namespace std::chrono;
    // The cast drops fractions of a millisecond. 5000 ms becomes "wait 5 s", 50 ms "wait 50 ms"
    // and 1500 ms "wait 1500 ms", since only whole seconds are written as seconds.
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(nominal).count();
    return milliseconds % 1000 == 0 ? "wait " + std::to_string(milliseconds / 1000) + " s"
                                    : "wait " + std::to_string(milliseconds) + " ms";
}

inline lumivane::manager::MonitorIdRemap shippedRemap() {
    const auto data = lumivane::productdata::ProductData::loadDefault();
    if (!data) {
        // ADD_FAILURE is used because the ASSERT macros need a function returning void. The test
        // is marked failed but runs on with a default remap.
        ADD_FAILURE() << data.error.toStdString();
        return {};
    }
    auto remap = lumivane::manager::MonitorIdRemap::fromProductData(*data.data);
    if (!remap.remap) ADD_FAILURE() << remap.error.toStdString();
    return remap.remap.value_or(lumivane::manager::MonitorIdRemap{});
}

// The default lab behind the SDK (through the recording back end) and behind
// the instrument kits, a manager with the shipped monitor-id remap, and every
// wait on the platform clock in the log (the lab does not wait).
// An SDR calibration target the default lab reaches.
inline AlgorithmInput sdrTarget() {
    // Built anew for each caller, so a test can alter fields without affecting another.
    AlgorithmInput input;
    input.bNoGamutMapping = true;
    input.iTargetColorTemp = 6500;
    input.fWhitePointX = 0.3127f;
    input.fWhitePointY = 0.3290f;
    input.iTargetBrightness = 120;
    input.fTargetGamma = 2.2f;
    return input;
}

// The lab's instrument behind the kits, whose readings wait at a gate the test
// opens: the run then sits inside a measurement, holding the application lock.
class GatedInstrument final : public platform::kits::IKitInstrument {
public:
    explicit GatedInstrument(std::shared_ptr<platform::kits::IKitInstrument> lab) : m_lab(std::move(lab)) {}

    std::optional<platform::kits::KitXyz> measure() override {
        {
            std::unique_lock lock(m_mutex);
            // While the gate is closed each reading stops here. Once it is open, readings go
            // straight to the lab's instrument.
            if (m_isClosed) {
                m_hasWaiter = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return !m_isClosed; });
            }
        }
        // Measured outside the mutex, so close() and open() aren't held up by a reading in
        // progress.
        return m_lab->measure();
    }
    void setMeasuringTime(double seconds) override { m_lab->setMeasuringTime(seconds); }
    bool calibrate() override { return m_lab->calibrate(); }

    void close() {
        std::lock_guard lock(m_mutex);
        m_isClosed = true;
        // Forgets earlier readings, so that waitForAReadingAtTheGate() returns only for one that
        // arrived after this close().
        m_hasWaiter = false;
    }
    void open() {
        {
            std::lock_guard lock(m_mutex);
            m_isClosed = false;
        }
        m_changed.notify_all();
    }
    // Has no time limit: call it after close(), with the measurement started on another thread.
    // The reading stays blocked until open().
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

class ManagerBench : public ::testing::Test {
protected:
    void SetUp() override {
        const auto load = lab::loadLabDescription(lab::labDataFolder() / "default.json");
        // A failed ASSERT here skips the test body, but TearDown still runs; its resets are
        // harmless on members that were never filled.
        ASSERT_TRUE(load) << load.error;
        lab::LabDescription description = *load.description;
        // Must come before the lab is built from the description. The call is made from SetUp and
        // not from a constructor, so a derived fixture's override is reached.
        adjustLab(description);
        lab = std::make_unique<lab::LabApplication>(description);
        backend = std::make_shared<RecordingBackend>(lab->sharedMonitor(), log);
        // Installed before the manager exists, so whatever the manager asks of the SDK meets the
        // recording back end.
        platform::panelink::installBackend(backend);
        kitInstrument.emplace(lab::kitInstrumentFor(lab->instrument()));
        waits.emplace([this](platform::Clock::Duration nominal) { log.add(waitEntry(nominal)); });
        manager = std::make_unique<lumivane::manager::DIRIAppManager>(shippedRemap());
    }
    void TearDown() override {
        // The manager goes first, while the back end, the instrument and the wait observer are
        // still in place for anything its destruction does.
        manager.reset();
        waits.reset();
        kitInstrument.reset();
        // Takes the back end out of the SDK's global slot, so the next test doesn't reach this
        // test's lab and log.
        platform::panelink::installBackend(nullptr);
    }

    // What a test changes in the default lab before it is made.
    virtual void adjustLab(lab::LabDescription& /*description*/) {}

    // Returns the manager's own code, 0 for success, so tests can check failures as well. The
    // opcode count comes from the table itself and follows its length.
    int connect() {
        return manager->InitializeMCCAppManager(
            lumivane::manager::kProcessName, 1, lumivane::manager::kApplicationOpcodes,
            static_cast<int>(std::size(lumivane::manager::kApplicationOpcodes)), false, false);
    }
    // Connected, the lab's instrument selected, the log empty.
    void connectAndSelect() {
        ASSERT_EQ(connect(), 0);
        ASSERT_NE(manager->engineWrapper(), nullptr);
        ASSERT_NE(manager->deviceManager(), nullptr);
        ASSERT_EQ(manager->deviceManager()->SetActiveCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_GENERIC, 0, {}),
                  30);
        // The selection above went directly to the device manager, so the manager is told
        // separately which calibrator is active.
        manager->recordActiveCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_GENERIC);
        log.clear();
    }
    // Valid only while connected: engineWrapper() is null before a connection and after a
    // teardown, and it is dereferenced here unchecked.
    DIRIEngWrapper& wrapper() { return *manager->engineWrapper(); }
    void* context() { return wrapper().pContext; }

    // Declared before the other members and so destroyed after them; the back end and the wait
    // observer both write to it.
    CallLog log;
    std::unique_ptr<lab::LabApplication> lab;
    std::shared_ptr<RecordingBackend> backend;
    std::optional<platform::kits::ScopedKitInstrument> kitInstrument;
    std::optional<platform::ScopedWaitObserver> waits;
    std::unique_ptr<lumivane::manager::DIRIAppManager> manager;
};

}  // namespace managertest
