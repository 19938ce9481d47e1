#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "platform/Value.h"
#include "screens/placeholders/NamedPlaceholder.h"
#include "screens/placeholders/RunPorts.h"
#include "shell/window/ScreenControllers.h"

class QPushButton;
class UIManager;

namespace platform {
struct Notification;
}  // namespace platform
namespace platform::qt {
class DistributedNotifications;
}

namespace app::placeholders {

class AutomatedRunDuties;
class CancelCommandWatch;

// Stands in for the calibration or validation run screen: starts the engine's
// run with the hub's current target, paints each patch colour the engine
// sends, shows its status, cancels on request and shows the error pop-up when
// the run fails. A calibration's result opens the result screen with the
// engine's figures; a validation's result is the validation run screen's to take.
// The engine's notifications are distributed ones, delivered on the main thread.
class RunPlaceholder final : public app::window::IRunScreenController {
public:
    enum class Kind { Calibration, Validation };

    RunPlaceholder(Kind kind, UIManager& hub, RunPorts ports, std::shared_ptr<RunFigures> figures,
                   platform::qt::DistributedNotifications& notifications,
                   app::window::IRunScreenDelegate& delegate, AutomatedRunDuties* duties = nullptr);
    ~RunPlaceholder() override;
    RunPlaceholder(const RunPlaceholder&) = delete;
    RunPlaceholder& operator=(const RunPlaceholder&) = delete;

    QWidget* view() override { return m_view.widget(); }
    void setValidationSource(std::int32_t source) override { m_source = source; }
    void handleOnSuccess() override;

    // Starts the run with the hub's current target (a zero target when it has none).
    void start();
    // The cancel hot key: stops the run and closes the screen.
    void cancel();

    bool isRunning() const { return m_running; }
    QColor patchColour() const { return m_patch; }
    QString statusText() const { return m_view.text(); }
    std::int32_t validationSource() const { return m_source; }

private:
    void observe(const char* name, void (RunPlaceholder::*handler)(const platform::Notification&));
    void onPatch(const platform::Notification& notification);
    void onStatus(const platform::Notification& notification);
    void onResult(const platform::Notification& notification);
    void fail(const QString& message);
    void endRun();
    void close();
    bool isCalibration() const { return m_kind == Kind::Calibration; }

    Kind m_kind;
    UIManager& m_hub;
    RunPorts m_ports;
    std::shared_ptr<RunFigures> m_figures;
    platform::qt::DistributedNotifications& m_notifications;
    app::window::IRunScreenDelegate& m_delegate;
    PlaceholderView m_view;
    QPushButton* m_startButton;
    QPushButton* m_cancelButton;
    std::vector<std::uint64_t> m_observers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::int32_t m_source = 1;
    bool m_running = false;
    QColor m_patch = Qt::black;
    AutomatedRunDuties* m_duties;
    std::unique_ptr<CancelCommandWatch> m_cancelWatch;
};

}  // namespace app::placeholders
