/*
 * Puts the lab's monitor and one of its instruments behind the application manager, so that an
 * engine run works on simulated devices. The constructor installs the monitor; connect() then
 * builds the manager, connects it and selects the instrument. wrapper() dereferences that manager,
 * so it must not be called before connect() has succeeded. During a run the manager calls back
 * into this object: announced patches go to the lab's screen, while statuses and results are
 * recorded in the lab application.
 */
#include "ManagedLab.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "lab/harness/LabInstaller.h"
#include "manager/ApplicationOpcodes.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/devices/UsbSerialDiscovery.h"
#include "productdata/ProductData.h"
#include "usb/InstrumentIdentity.h"
#include "usb/LabInstrumentDevices.h"

namespace driver {
namespace {

constexpr std::uint32_t kLabDisplayId = 1;

}  // namespace

ManagedLab::ManagedLab(lab::LabApplication& application, StatusPrinter printStatus, std::string instrument)
    : m_application(application),
      m_printStatus(std::move(printStatus)),
      m_kitInstrument(lab::kitInstrumentFor(application.instrument())),
      m_instrument(std::move(instrument)),
      m_protocolInstruments(application, app::usb::labInstruments(application.description()).protocol) {
    lab::installVirtualMonitor(application.sharedMonitor());
}

// The manager is destroyed first, while the monitor is still installed and the printer its reports
// use still exists. Left to the member order, it would go only after the monitor had been taken
// out.
ManagedLab::~ManagedLab() {
    m_manager.reset();
    lab::installVirtualMonitor(nullptr);
}

std::optional<std::string> ManagedLab::connect() {
    const auto productData = lumivane::productdata::ProductData::loadDefault();
    if (!productData) return productData.error.toStdString();
    auto remap = lumivane::manager::MonitorIdRemap::fromProductData(*productData.data);
    if (!remap.remap) return remap.error.toStdString();

    // The poster and the run reports are set before the manager connects, so whatever it announces
    // while connecting already has a receiver. Both refer to this object by plain pointer.
    m_manager = std::make_unique<lumivane::manager::DIRIAppManager>(std::move(*remap.remap));
    m_manager->setDistributedPoster([this](const platform::Notification& notification) { paint(notification); });
    m_manager->setRunReports(this);
    const int connected = m_manager->InitializeMCCAppManager(
        lumivane::manager::kProcessName, kLabDisplayId, lumivane::manager::kApplicationOpcodes,
        static_cast<int>(std::size(lumivane::manager::kApplicationOpcodes)), false, false);
    // A zero code is not enough: wrapper() dereferences the engine wrapper, so a null one is
    // refused too, and the message then shows code 0.
    if (connected != 0 || m_manager->engineWrapper() == nullptr) {
        return "the application manager could not connect to the lab's monitor (code " + std::to_string(connected) +
               ")";
    }
    // The named instrument as the lab's bus carries it, on its port when it has one.
    const std::vector<platform::usb::UsbDevice> attached = app::usb::labInstruments(m_application.description()).devices;
    // Vendor and product ids give a type, and the type its name, which must equal m_instrument
    // exactly. Of two instruments of one kind, the first listed is taken.
    const auto device = std::find_if(attached.begin(), attached.end(), [this](const platform::usb::UsbDevice& candidate) {
        return app::usb::readCalibratorNameForType(
                   app::usb::readCalibratorTypeForIds(candidate.productId, candidate.vendorId)) == m_instrument;
    });
    if (device == attached.end()) return "the lab has no instrument \"" + m_instrument + "\"";
    const eCalibratorType type = app::usb::readCalibratorTypeForName(m_instrument);
    const CalibratorMesurementMode mode =
        type == e_CALIBRATOR_I1DISPLAY_PRO ? e_MODE_GENERIC : app::usb::calibrationModeForType(type);
    sCalibratorExtraInitValues extra;
    const std::vector<std::string> ports =
        platform::devices::findUsbSerialPorts(device->vendorId, device->productId, device->serialNumber);
    // With several matching ports the first is used; with none the path keeps its default.
    if (!ports.empty()) extra.strPortPath = ports.front();
    IColorimeterDeviceManager* instruments = m_manager->deviceManager();
    // A missing device manager is turned into the no-instrument code, so both failures leave
    // through the same message.
    const int selected = instruments == nullptr ? metrova::kManagerNoInstrument
                                                : instruments->SetActiveCalibrator(type, mode, 0, extra);
    if (selected != metrova::kManagerSuccess) {
        return "the lab's " + m_instrument + " could not be selected (code " + std::to_string(selected) + ")";
    }
    // Recorded only after the selection succeeded, with the same type and mode.
    m_manager->recordActiveCalibrator(type, mode);
    return std::nullopt;
}

void ManagedLab::paint(const platform::Notification& notification) { m_application.showAnnouncedPatch(notification); }

void ManagedLab::onStatus(T_ERROR_MCC code) {
    m_printStatus(code);
    m_application.recordStatus(code);
}

void ManagedLab::onCalibrationResult(const CalibrationResultInfo& result) {
    m_application.recordCalibrationResult(result);
}

void ManagedLab::onValidationResult(const ValidationResultInfo& result) {
    m_application.recordValidationResult(result);
}

}  // namespace driver
