#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "devices/KestCalibratorProtocol.h"
#include "transport/HidReportRouter.h"
#include "platform/devices/HidTransport.h"

// The maker's HID colorimeter at report level: open and initialise it with
// its EEPROM correction record, read XYZ, and watch its button. Every module
// operation answers 0 on success and a small non-zero number otherwise.
namespace metrova::devices {

class KestCalibratorModule {
public:
    enum class State { Closed = 0, Open = 1, WatchingButton = 2 };

    static constexpr int kDone = 0;
    static constexpr int kExchangeFailed = 1;   // the write failed, or no reply with the expected code in time
    static constexpr int kWrongState = 2;       // open while open; reading or watching while not simply open
    static constexpr int kNotWatching = 3;
    static constexpr int kOpenFailed = 7;
    static constexpr int kChecksumFailed = 8;   // the EEPROM record failed its checksum or holds no numbers
    static constexpr int kNoFiniteReading = 9;  // the correction turned the counts into no finite XYZ

    // How long a reply may take (scaled by the platform clock).
    static constexpr std::chrono::seconds kReplyLimit{5};

    explicit KestCalibratorModule(transport::HidTransportOpener opener);
    ~KestCalibratorModule();
    KestCalibratorModule(const KestCalibratorModule&) = delete;
    KestCalibratorModule& operator=(const KestCalibratorModule&) = delete;

    int deviceOpen();
    int deviceClose();
    int getXyz(int samples, kest_hid::Xyz& xyz);
    void setMonitorType(std::size_t panelMatrixIndex);
    // `onButton` runs on the device's reader thread for every report while watching.
    int startCheckButton(std::function<void()> onButton);
    int stopCheckButton();
    std::string firmwareVersion();

    State state() const { return m_state; }
    const kest_hid::CorrectionRecord& correctionRecord() const { return m_correction; }

private:
    int sensorInit();
    int readCorrectionRecord(kest_hid::CorrectionRecord& record);
    int sensorDataRead(int samples, std::array<std::uint32_t, 4>& sums);
    int send(std::uint8_t command);
    int receive(std::uint8_t expectedReply, kest_hid::Report& reply);
    int exchange(std::uint8_t command, std::uint8_t expectedReply, kest_hid::Report& reply);

    transport::HidTransportOpener m_opener;
    std::unique_ptr<transport::HidReportRouter> m_router;
    State m_state = State::Closed;
    kest_hid::CorrectionRecord m_correction{};
    std::size_t m_panelMatrixIndex = kest_hid::kIdentityPanelMatrix;
};

}  // namespace metrova::devices
