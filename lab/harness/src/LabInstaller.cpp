/*
 * Fits the lab's virtual devices to the interfaces the platform layer takes: the monitor goes in
 * as the SDK's backend, the instrument as a kit instrument.
 */
#include "lab/harness/LabInstaller.h"

#include <optional>
#include <utility>

#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitorBackend.h"
#include "platform/panelink/PanelinkBackend.h"

namespace lab {

void installVirtualMonitor(std::shared_ptr<VirtualMonitor> monitor) {
    platform::panelink::installBackend(std::make_shared<VirtualMonitorBackend>(std::move(monitor)));
}

namespace {

class LabKitInstrument final : public platform::kits::IKitInstrument {
public:
    // Keeps a reference, not a share: the instrument has to outlive every pointer kitInstrumentFor
    // gives out for it.
    explicit LabKitInstrument(VirtualInstrument& instrument) : m_instrument(instrument) {}

    std::optional<platform::kits::KitXyz> measure() override {
        const auto xyz = m_instrument.measure();
        // A failed measurement stays empty and does not turn into 0, 0, 0, which would read as a
        // black screen.
        if (!xyz) return std::nullopt;
        return platform::kits::KitXyz{xyz->X, xyz->Y, xyz->Z};
    }
    void setMeasuringTime(double seconds) override { m_instrument.setMeasuringTime(seconds); }
    bool calibrate() override { return m_instrument.calibrate(); }

private:
    VirtualInstrument& m_instrument;
};

}  // namespace

std::shared_ptr<platform::kits::IKitInstrument> kitInstrumentFor(VirtualInstrument& instrument) {
    return std::make_shared<LabKitInstrument>(instrument);
}

}  // namespace lab
