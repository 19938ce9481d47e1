#pragma once

#include <algorithm>
#include <atomic>
#include <memory>

#include "lab/simulators/KestCalibratorSimulator.h"
#include "platform/devices/HidTransport.h"

namespace metrova::testing {

// A HID device in memory: output reports go to the calibrator simulator,
// input reports come from it. Unplugging makes every read and write fail.
class FakeHidTransport final : public transport::HidTransport {
public:
    FakeHidTransport(std::shared_ptr<lab::simulators::KestCalibratorSimulator> device,
                     std::shared_ptr<std::atomic<bool>> unplugged)
        : m_device(std::move(device)), m_unplugged(std::move(unplugged)) {}

    bool writeOutputReport(std::span<const std::uint8_t> report) override {
        if (*m_unplugged) return false;
        m_device->receiveOutputReport(report);
        return true;
    }

    transport::HidRead readInputReport(std::span<std::uint8_t> buffer, std::chrono::milliseconds limit) override {
        if (*m_unplugged) return {transport::HidRead::Status::Failed, 0};
        const auto report = m_device->nextInputReport(limit);
        if (!report) return {transport::HidRead::Status::Nothing, 0};
        const std::size_t count = std::min(buffer.size(), report->size());
        std::copy_n(report->begin(), count, buffer.begin());
        return {transport::HidRead::Status::Report, count};
    }

private:
    std::shared_ptr<lab::simulators::KestCalibratorSimulator> m_device;
    std::shared_ptr<std::atomic<bool>> m_unplugged;
};

// Opens the simulated calibrator when asked for the maker's calibrator ids and it is plugged in.
struct FakeHidBus {
    std::shared_ptr<lab::simulators::KestCalibratorSimulator> device;
    std::shared_ptr<std::atomic<bool>> unplugged = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> openings = std::make_shared<std::atomic<int>>(0);
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;

    transport::HidTransportOpener opener() const {
        return [bus = *this](std::uint16_t vendor, std::uint16_t product) -> std::unique_ptr<transport::HidTransport> {
            if (vendor != bus.vendorId || product != bus.productId || *bus.unplugged) return nullptr;
            ++*bus.openings;
            return std::make_unique<FakeHidTransport>(bus.device, bus.unplugged);
        };
    }
};

}  // namespace metrova::testing
