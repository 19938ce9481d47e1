/*
 * Drives the colorimeter as a small state machine over a HidReportRouter: deviceOpen leads from
 * Closed to Open, and startCheckButton and stopCheckButton switch between Open and WatchingButton.
 * Opening also loads the correction record from the EEPROM, which getXyz later applies to averaged
 * sensor counts together with the chosen panel matrix. Most commands pass through exchange, which
 * clears old reports, sends one and waits for its reply. Building and decoding reports is left to
 * the kest_hid functions, so this code deals with order, timing and failures.
 */
#include "devices/KestCalibratorModule.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "metrova/KestUsbIds.h"

namespace metrova::devices {
namespace {

using namespace std::chrono_literals;
using kest_hid::Report;

// The EEPROM wants a pause before each read command and before its reply is taken.
constexpr auto kEepromPause = 100ms;

}  // namespace

KestCalibratorModule::KestCalibratorModule(transport::HidTransportOpener opener) : m_opener(std::move(opener)) {}

KestCalibratorModule::~KestCalibratorModule() {
    deviceClose();
}

int KestCalibratorModule::deviceOpen() {
    if (m_state != State::Closed) return kWrongState;
    // An empty opener is treated like a device that was not found.
    std::unique_ptr<transport::HidTransport> transport =
        m_opener ? m_opener(kKestUsbVendorId, kKestCalibratorUsbProductId) : nullptr;
    if (!transport) {
        platform::log::plain("Kest Calibrator: no device with the maker's ids\n");
        return kOpenFailed;
    }
    m_router = std::make_unique<transport::HidReportRouter>(std::move(transport), kest_hid::kReportSize);
    if (!m_router->start()) {
        m_router.reset();
        return kOpenFailed;
    }
    // The state is still Closed during this step, so sensorInit and what it calls rely on m_router
    // alone. On failure the router is dropped, and a later deviceOpen starts from the beginning.
    if (const int initialised = sensorInit(); initialised != kDone) {
        platform::log::plain("Kest Calibrator: sensor init failed (%d)\n", initialised);
        m_router.reset();
        return kOpenFailed;
    }
    m_state = State::Open;
    return kDone;
}

// Stops the reader thread and closes the device.
int KestCalibratorModule::deviceClose() {
    // Also succeeds when already closed. The correction record and panel matrix index are kept;
    // the next successful open replaces the record.
    m_router.reset();
    m_state = State::Closed;
    return kDone;
}

int KestCalibratorModule::send(std::uint8_t command) {
    // A missing router counts as a failed write, so sending while closed returns kExchangeFailed.
    if (!m_router || !m_router->write(kest_hid::commandReport(command))) {
        platform::log::plain("HID Write Error.\n");
        return kExchangeFailed;
    }
    platform::log::plain("HID Write Success.\n");
    return kDone;
}

// The first report to come is the reply; another code than the one expected
// fails the exchange.
int KestCalibratorModule::receive(std::uint8_t expectedReply, Report& reply) {
    // The deadline is fixed once, before waiting. m_router is not tested here: the callers have
    // already used it to send.
    const auto deadline = platform::Clock::now() + platform::Clock::scaled(kReplyLimit);
    const std::optional<transport::HidReportRouter::Report> report = m_router->waitForReport(deadline);
    if (!report) {
        platform::log::plain("HID Read Failed.\n");
        return kExchangeFailed;
    }
    platform::log::plain("HID Read Success.\n");
    std::copy(report->begin(), report->end(), reply.begin());
    if (reply[0] != expectedReply) {
        platform::log::plain("Kest Calibrator: reply 0x%02X where 0x%02X was expected\n", reply[0], expectedReply);
        return kExchangeFailed;
    }
    return kDone;
}

// Replies that nobody took are dropped before the command goes out.
int KestCalibratorModule::exchange(std::uint8_t command, std::uint8_t expectedReply, Report& reply) {
    if (!m_router) return kExchangeFailed;
    // receive takes the first report it gets, so a late reply to an earlier command would
    // otherwise be taken for this one's.
    m_router->discardQueued();
    if (const int sent = send(command); sent != kDone) return sent;
    return receive(expectedReply, reply);
}

int KestCalibratorModule::sensorInit() {
    Report reply{};
    if (exchange(kest_hid::kSensorInit, kest_hid::kAcknowledge, reply) != kDone) {
        platform::log::plain("Kest Calibrator: sensor init not acknowledged\n");
        return kExchangeFailed;
    }
    kest_hid::CorrectionRecord record;
    const int read = readCorrectionRecord(record);
    // The stored record is replaced only when all parts arrived and passed decoding, so a failed
    // read never leaves it half updated.
    if (read == kDone) m_correction = record;
    return read;
}

// Four reads, each of which must answer with EEPROM data; then the checksum.
int KestCalibratorModule::readCorrectionRecord(kest_hid::CorrectionRecord& record) {
    std::array<std::uint8_t, kest_hid::kCorrectionRecordSize> bytes{};
    std::uint8_t checksum = 0;
    // The parts fill the 120 bytes without gaps: 40 at 0, 32 at 40, 40 at 72 and 8 at 112.
    // exchange is not used because a pause is needed on both sides of the command.
    for (const kest_hid::EepromPart& part : kest_hid::kEepromParts) {
        m_router->discardQueued();
        platform::Clock::sleepFor(kEepromPause);
        if (const int sent = send(part.command); sent != kDone) return sent;
        platform::Clock::sleepFor(kEepromPause);
        Report reply{};
        if (receive(kest_hid::kEepromData, reply) != kDone) {
            platform::log::plain("Kest Calibrator: EEPROM read 0x%02X not answered\n", part.command);
            return kExchangeFailed;
        }
        // Byte 0 of the reply is its code, so data starts at byte 1. For command 0x52, reply bytes
        // 1 to 32 become record bytes 40 to 71.
        std::copy_n(reply.begin() + 1, part.dataBytes, bytes.begin() + static_cast<std::ptrdiff_t>(part.recordOffset));
        // Overwritten on each pass, so only the last part's value counts. That part has 8 record
        // bytes, and the checksum follows them in reply byte 9.
        checksum = reply[1 + kest_hid::kChecksumDataIndex];
    }
    const std::optional<kest_hid::CorrectionRecord> decoded = kest_hid::decodeCorrectionRecord(bytes, checksum);
    if (!decoded) {
        platform::log::plain("Kest Calibrator: EEPROM record refused (checksum or values)\n");
        return kChecksumFailed;
    }
    record = *decoded;
    return kDone;
}

// Every sample must answer with sensor data, or the reading fails.
int KestCalibratorModule::sensorDataRead(int samples, std::array<std::uint32_t, 4>& sums) {
    // The sums are cleared here, whatever the caller passed in. After a failed sample they hold
    // only the earlier samples and must not be used.
    sums.fill(0);
    for (int sample = 0; sample < samples; ++sample) {
        Report reply{};
        if (const int exchanged = exchange(kest_hid::kSensorDataRead, kest_hid::kSensorData, reply);
            exchanged != kDone) {
            platform::log::plain("Kest Calibrator: no sensor data\n");
            return exchanged;
        }
        const std::array<std::uint16_t, 4> counts = kest_hid::sensorCounts(reply);
        // A count is at most 65535, so a 32-bit sum has room for 65537 samples at full scale.
        for (std::size_t sum = 0; sum < sums.size(); ++sum) sums[sum] += counts[sum];
    }
    return kDone;
}

int KestCalibratorModule::getXyz(int samples, kest_hid::Xyz& xyz) {
    if (m_state != State::Open) return kWrongState;  // while watching, reports go to the button
    // Fewer than one sample is refused, which also keeps the division below from dividing by zero.
    if (samples < 1) return kExchangeFailed;
    std::array<std::uint32_t, 4> sums{};
    if (const int read = sensorDataRead(samples, sums); read != kDone) return read;
    const double count = samples;
    // The channels arrive in reverse: count 3 is X, count 2 is Y and count 1 is Z, while count 0
    // is not used. Dividing as double keeps fractions: samples of 100 and 101 give 100.5.
    const kest_hid::Xyz raw{sums[3] / count, sums[2] / count, sums[1] / count};
    const std::optional<kest_hid::Xyz> corrected =
        kest_hid::correctedXyz(raw, m_correction, kest_hid::panelMatrix(m_panelMatrixIndex));
    if (!corrected) {
        platform::log::plain("Kest Calibrator: the correction record gives no finite XYZ\n");
        return kNoFiniteReading;
    }
    xyz = *corrected;
    return kDone;
}

// Takes effect at the next getXyz and needs no open device. The index is stored unchecked, as
// panelMatrix accepts any value.
void KestCalibratorModule::setMonitorType(std::size_t panelMatrixIndex) {
    m_panelMatrixIndex = panelMatrixIndex;
}

int KestCalibratorModule::startCheckButton(std::function<void()> onButton) {
    if (m_state != State::Open) return kWrongState;
    Report reply{};
    if (const int exchanged = exchange(kest_hid::kStartButtonWatch, kest_hid::kAcknowledge, reply);
        exchanged != kDone) {
        return exchanged;
    }
    // Set only after the acknowledgement was taken, so that reply is not reported as a button
    // press. `onButton` must hold a callable, because an empty std::function throws when called.
    m_router->setListener([handler = std::move(onButton)](const transport::HidReportRouter::Report&) { handler(); });
    m_state = State::WatchingButton;
    return kDone;
}

// No reply is read to the stop command; a reply that comes is dropped by the next exchange.
int KestCalibratorModule::stopCheckButton() {
    if (m_state != State::WatchingButton) return kNotWatching;
    m_router->setListener({});
    // The listener and state are reset before the command is sent, so even when the write fails
    // the module is Open again and getXyz is allowed.
    m_state = State::Open;
    return send(kest_hid::kStopButtonWatch);
}

// Failure is reported in the text, not as a code: on a closed device exchange finds no router and
// the result is "FW Read Error".
std::string KestCalibratorModule::firmwareVersion() {
    Report reply{};
    if (exchange(kest_hid::kFirmwareVersion, kest_hid::kFirmwareVersionReply, reply) != kDone) {
        return kest_hid::firmwareVersionText(std::nullopt);
    }
    return kest_hid::firmwareVersionText(reply[1]);
}

}  // namespace metrova::devices
