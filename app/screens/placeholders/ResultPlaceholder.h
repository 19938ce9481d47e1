#pragma once

#include <memory>

#include "screens/placeholders/NamedPlaceholder.h"
#include "screens/placeholders/RunPorts.h"
#include "shell/window/ScreenControllers.h"

class UIManager;

namespace app::placeholders {

class AutomatedRunDuties;

// Stands in for the calibration or validation result screen, as plain text:
// the figures the engine sent for the last calibration, or the measured
// brightness, colour temperature, gamma and average delta E of the
// validation result the hub holds.
class ResultPlaceholder final : public app::window::IResultScreenController {
public:
    enum class Kind { Calibration, Validation };
    ResultPlaceholder(Kind kind, std::shared_ptr<const RunFigures> figures, const UIManager& hub,
                      AutomatedRunDuties* duties = nullptr);
    QWidget* view() override { return m_view.widget(); }
    QString text() const { return m_view.text(); }

private:
    PlaceholderView m_view;
};

}  // namespace app::placeholders
