#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "lab/simulators/MeasurementSource.h"

namespace lab::simulators {

// The maker's HID colorimeter at report level, for a fake HID transport or a
// /dev/uhid device: 43-byte output reports (command code, 42 data bytes) in,
// 43-byte input reports (reply code, 42 data bytes) out. Its sensor counts
// what its correction (the factory one unless a test sets another) turns into
// the source's reading; its EEPROM holds that correction unless a test stores
// another record there.
class KestCalibratorSimulator {
public:
    static constexpr std::size_t kReportSize = 43;
    using Report = std::array<std::uint8_t, kReportSize>;
    // The input report the device sends when its button is pressed while watched.
    static constexpr std::uint8_t kButtonReport = 0x0B;

    enum class Behaviour {
        Answer,          // answers as the device does
        Silent,          // answers nothing
        WrongReplyCode,  // answers every command with an unexpected code
    };

    // The factory correction record: M row by row, input offsets D, output offsets O.
    struct Correction {
        std::array<double, 9> matrix{};
        std::array<double, 3> inputOffset{};
        std::array<double, 3> outputOffset{};
    };
    // Counts of 100 per cd/m², a little crosstalk, small dark counts and offsets.
    static Correction factoryCorrection();

    explicit KestCalibratorSimulator(MeasurementSource source);

    // The host sent an output report; the replies it causes are queued.
    void receiveOutputReport(std::span<const std::uint8_t> report);
    // The oldest queued input report, waiting at most `limit` of real time.
    std::optional<Report> nextInputReport(std::chrono::milliseconds limit);

    // A press is reported only while the host watches the button.
    void pressButton();

    void setBehaviour(Behaviour behaviour);
    // The sensor's correction and the record the EEPROM holds.
    void setCorrection(const Correction& correction);
    // Only the record the EEPROM holds: the sensor still counts as its
    // correction says, so a reading through this record is off by the
    // difference (or, for a record of huge values, no number at all).
    void setEepromRecord(const Correction& record);
    // The EEPROM image's checksum byte is off by one.
    void corruptChecksum(bool isCorrupt);
    void setFirmwareVersion(std::uint8_t versionTimesHundred);
    // Whether the stop-watch command gets an acknowledgement. It comes late:
    // just before the reply to the next command.
    void answerStopCommand(bool answers);

    std::vector<std::uint8_t> receivedCommands() const;
    bool isWatchingButton() const;

    // The correction record's 120 bytes (fifteen little-endian binary64 values).
    static std::array<std::uint8_t, 120> recordBytes(const Correction& correction);

private:
    void queue(std::uint8_t code, std::span<const std::uint8_t> data = {});
    void answer(std::uint8_t command);
    void queueSensorData();
    void queueEepromPart(std::uint8_t command);

    MeasurementSource m_source;
    mutable std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<Report> m_inputReports;
    std::vector<std::uint8_t> m_commands;
    Behaviour m_behaviour = Behaviour::Answer;
    Correction m_response = factoryCorrection();  // what the sensor's counts follow
    Correction m_eepromRecord = factoryCorrection();
    bool m_isChecksumCorrupt = false;
    std::uint8_t m_firmwareVersion = 123;
    bool m_answersStopCommand = false;
    bool m_owesStopAcknowledgement = false;
    bool m_isWatchingButton = false;
};

}  // namespace lab::simulators
