#include "ManagedLab.h"

#include <iterator>
#include <optional>

#include "lab/harness/LabInstaller.h"
#include "manager/ApplicationOpcodes.h"
#include "metrova/MetrovaStatusCodes.h"
#include "productdata/ProductData.h"

namespace driver {
namespace {

constexpr std::uint32_t kLabDisplayId = 1;

}  // namespace

ManagedLab::ManagedLab(lab::LabApplication& application, StatusPrinter printStatus)
    : m_application(application),
      m_printStatus(std::move(printStatus)),
      m_kitInstrument(lab::kitInstrumentFor(application.instrument())) {
    lab::installVirtualMonitor(application.sharedMonitor());
}

ManagedLab::~ManagedLab() {
    m_manager.reset();
    lab::installVirtualMonitor(nullptr);
}

std::optional<std::string> ManagedLab::connect() {
    const auto productData = lumivane::productdata::ProductData::loadDefault();
    if (!productData) return productData.error.toStdString();
    auto remap = lumivane::manager::MonitorIdRemap::fromProductData(*productData.data);
    if (!remap.remap) return remap.error.toStdString();

    m_manager = std::make_unique<lumivane::manager::DIRIAppManager>(std::move(*remap.remap));
    m_manager->setDistributedPoster([this](const platform::Notification& notification) { paint(notification); });
    m_manager->setRunReports(this);
    const int connected = m_manager->InitializeMCCAppManager(
        lumivane::manager::kProcessName, kLabDisplayId, lumivane::manager::kApplicationOpcodes,
        static_cast<int>(std::size(lumivane::manager::kApplicationOpcodes)), false, false);
    if (connected != 0 || m_manager->engineWrapper() == nullptr) {
        return "the application manager could not connect to the lab's monitor (code " + std::to_string(connected) +
               ")";
    }
    IColorimeterDeviceManager* instruments = m_manager->deviceManager();
    const int selected = instruments == nullptr ? metrova::kManagerNoInstrument
                                                : instruments->SetActiveCalibrator(e_CALIBRATOR_I1DISPLAY_PRO,
                                                                                   e_MODE_GENERIC, 0, {});
    if (selected != metrova::kManagerSuccess) {
        return "the lab's instrument could not be selected (code " + std::to_string(selected) + ")";
    }
    m_manager->recordActiveCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_GENERIC);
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
