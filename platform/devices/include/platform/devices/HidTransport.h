#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

// One open HID device: output reports out, input reports in. Reports carry
// no report number here; a back end that needs one adds report number 0.
namespace metrova::transport {

struct HidRead {
    enum class Status {
        Report,   // `byteCount` bytes of one input report
        Nothing,  // no report within the limit
        Failed,   // the device is gone or the read failed
    };
    Status status = Status::Nothing;
    std::size_t byteCount = 0;
};

class HidTransport {
public:
    virtual ~HidTransport() = default;

    virtual bool writeOutputReport(std::span<const std::uint8_t> report) = 0;

    // Waits at most `limit` of real time (a poll period, not a protocol wait)
    // for one input report.
    virtual HidRead readInputReport(std::span<std::uint8_t> buffer, std::chrono::milliseconds limit) = 0;
};

// Opens the first HID device with the given USB ids; null when there is none.
using HidTransportOpener =
    std::function<std::unique_ptr<HidTransport>(std::uint16_t vendorId, std::uint16_t productId)>;

// The system's HID devices, through hidapi on hidraw.
HidTransportOpener hidapiTransportOpener();

}  // namespace metrova::transport
