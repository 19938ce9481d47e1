#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lab/harness/LabApplication.h"
#include "lab/harness/LabProtocolInstruments.h"
#include "manager/DIRIAppManager.h"
#include "manager/RunReports.h"
#include "platform/kits/KitInstrument.h"

namespace driver {

// The virtual lab served as the main program serves a monitor: the application
// manager connects to the lab's monitor through the monitor-control SDK,
// measures through the instrument library (the lab's instrument behind the
// vendors' kits, or one of the lab's protocol instruments on its simulator)
// and answers every engine callback. This driver stands in
// for the run screen: it paints the patches the manager announces on the lab's
// screen, and records what the engine reports in the lab application.
class ManagedLab final : private lumivane::manager::IRunReports {
public:
    using StatusPrinter = std::function<void(T_ERROR_MCC)>;

    // The i1Display Pro (through its kit) unless `instrument` names another
    // instrument the lab attaches, as the program lists it.
    static constexpr const char* kDefaultInstrument = "i1Display Pro";
    ManagedLab(lab::LabApplication& application, StatusPrinter printStatus, std::string instrument = kDefaultInstrument);
    ~ManagedLab() override;
    ManagedLab(const ManagedLab&) = delete;
    ManagedLab& operator=(const ManagedLab&) = delete;

    // Connects, selects the instrument and fills the engine's callbacks; why not, when it could not.
    std::optional<std::string> connect();
    DIRIEngWrapper& wrapper() { return *m_manager->engineWrapper(); }

private:
    void onStatus(T_ERROR_MCC code) override;
    void onCalibrationResult(const CalibrationResultInfo& result) override;
    void onValidationResult(const ValidationResultInfo& result) override;
    int onCalibrationComplete() override { return 0; }
    int onValidationComplete() override { return 0; }
    void paint(const platform::Notification& notification);

    lab::LabApplication& m_application;
    StatusPrinter m_printStatus;
    platform::kits::ScopedKitInstrument m_kitInstrument;
    std::string m_instrument;
    lab::LabProtocolInstruments m_protocolInstruments;
    std::unique_ptr<lumivane::manager::DIRIAppManager> m_manager;
};

}  // namespace driver
