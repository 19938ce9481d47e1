/*
 * Talks to USB HID devices through hidapi. hidapiTransportOpener() returns a function that first
 * asks for an override for the ids, and only without one sets up the library and opens a real
 * device. The resulting HidapiTransport owns the device handle until it is destroyed and
 * translates hidapi's return values into those of the HidTransport interface.
 */
#include "platform/devices/HidTransport.h"

#include <mutex>
#include <vector>

#include <hidapi.h>

#include "platform/Logger.h"

namespace metrova::transport {
namespace {

// hidapi's global state is set up once per process.
bool initialiseHidapi() {
    // The static keeps the first result: a failed hid_init() is not tried again, and concurrent
    // first calls run it once.
    static const bool initialised = hid_init() == 0;
    return initialised;
}

class HidapiTransport final : public HidTransport {
public:
    explicit HidapiTransport(hid_device* device) : m_device(device) {}
    ~HidapiTransport() override { hid_close(m_device); }
    HidapiTransport(const HidapiTransport&) = delete;
    HidapiTransport& operator=(const HidapiTransport&) = delete;

    // Report number 0 goes first: the device numbers none of its reports.
    bool writeOutputReport(std::span<const std::uint8_t> report) override {
        std::vector<unsigned char> bytes;
        bytes.reserve(report.size() + 1);
        bytes.push_back(0);
        bytes.insert(bytes.end(), report.begin(), report.end());
        std::lock_guard lock(m_writeMutex);
        // The count includes the added byte: a 64-byte report must return 65, and any other count
        // is a failure.
        return hid_write(m_device, bytes.data(), bytes.size()) == static_cast<int>(bytes.size());
    }

    HidRead readInputReport(std::span<std::uint8_t> buffer, std::chrono::milliseconds limit) override {
        const int count = hid_read_timeout(m_device, buffer.data(), buffer.size(), static_cast<int>(limit.count()));
        if (count < 0) return {HidRead::Status::Failed, 0};
        if (count == 0) return {HidRead::Status::Nothing, 0};
        return {HidRead::Status::Report, static_cast<std::size_t>(count)};
    }

private:
    hid_device* m_device;
    // Serialises writers only; a read that is waiting for its limit does not hold this mutex.
    std::mutex m_writeMutex;
};

}  // namespace

HidTransportOpener hidapiTransportOpener() {
    return [](std::uint16_t vendorId, std::uint16_t productId) -> std::unique_ptr<HidTransport> {
        if (const HidTransportOpener overridden = hidTransportOverride(vendorId, productId)) {
            return overridden(vendorId, productId);
        }
        if (!initialiseHidapi()) {
            LV_LOG("HID library could not be initialised");
            return nullptr;
        }
        hid_device* device = hid_open(vendorId, productId, nullptr);
        if (device == nullptr) return nullptr;
        return std::make_unique<HidapiTransport>(device);
    };
}

}  // namespace metrova::transport
