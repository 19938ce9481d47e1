#pragma once

#include <functional>
#include <memory>

class QWidget;
class UIManager;

namespace platform::qt {
class DistributedNotifications;
class SerialWorkQueue;
}  // namespace platform::qt
namespace app::automation {
class AutoCalibrationFlow;
class HelperRequests;
class SchedulerService;
}  // namespace app::automation
namespace app::facade {
class OrbelEngine;
}
namespace app::shell {
class PreferenceManager;
}
namespace app::usb {
class InstrumentList;
}

namespace app::program {

// What the program's automatic calibration and helper services act on; each must outlive them.
struct ProgramAutomationParts {
    UIManager& hub;
    facade::OrbelEngine& engine;
    // The attached instruments and the user's selection.
    usb::InstrumentList& instruments;
    shell::PreferenceManager& preferences;
    platform::qt::DistributedNotifications& distributed;
    // The main window's widget, null before the hub has made it.
    std::function<QWidget*()> mainWindow;
    std::function<bool()> isTutorialOpen;
    // The tray's "open" and "exit".
    std::function<void()> openProgram;
    std::function<void()> exitProgram;
};

// The reserved automatic calibration flow, the scheduler's login item and
// restart, and the helper programs' requests, wired to the engine facade, the
// hub and the main window. Main thread.
class ProgramAutomation {
public:
    explicit ProgramAutomation(ProgramAutomationParts parts);
    ~ProgramAutomation();
    ProgramAutomation(const ProgramAutomation&) = delete;
    ProgramAutomation& operator=(const ProgramAutomation&) = delete;

    automation::AutoCalibrationFlow& flow() { return *m_flow; }
    automation::SchedulerService& scheduler() { return *m_scheduler; }
    automation::HelperRequests& helperRequests() { return *m_helperRequests; }

private:
    ProgramAutomationParts m_parts;
    std::unique_ptr<platform::qt::SerialWorkQueue> m_background;
    std::unique_ptr<automation::AutoCalibrationFlow> m_flow;
    std::unique_ptr<automation::SchedulerService> m_scheduler;
    std::unique_ptr<automation::HelperRequests> m_helperRequests;
};

}  // namespace app::program
