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

// The system's HID devices, through hidapi on hidraw; for ids with an
// override, the override's devices.
HidTransportOpener hidapiTransportOpener();

// Puts an opener where the system's HID devices with these ids would be, so
// that tests and the virtual lab can serve a simulated device.
void setHidTransportOverride(std::uint16_t vendorId, std::uint16_t productId, HidTransportOpener opener);
void clearHidTransportOverride(std::uint16_t vendorId, std::uint16_t productId);
// The override for these ids; empty when none is set.
HidTransportOpener hidTransportOverride(std::uint16_t vendorId, std::uint16_t productId);

class ScopedHidTransportOverride {
public:
    ScopedHidTransportOverride(std::uint16_t vendorId, std::uint16_t productId, HidTransportOpener opener)
        : m_vendorId(vendorId), m_productId(productId) {
        setHidTransportOverride(vendorId, productId, std::move(opener));
    }
    ~ScopedHidTransportOverride() { clearHidTransportOverride(m_vendorId, m_productId); }
    ScopedHidTransportOverride(const ScopedHidTransportOverride&) = delete;
    ScopedHidTransportOverride& operator=(const ScopedHidTransportOverride&) = delete;

private:
    std::uint16_t m_vendorId;
    std::uint16_t m_productId;
};

}  // namespace metrova::transport
