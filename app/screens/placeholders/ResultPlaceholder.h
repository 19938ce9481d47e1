#pragma once

#include <memory>

#include "screens/placeholders/NamedPlaceholder.h"
#include "screens/placeholders/RunPorts.h"
#include "shell/window/ScreenControllers.h"

namespace app::placeholders {

class AutomatedRunDuties;

// Stands in for the calibration or validation result screen: the figures the
// engine sent for the last run, as plain text.
class ResultPlaceholder final : public app::window::IResultScreenController {
public:
    enum class Kind { Calibration, Validation };
    ResultPlaceholder(Kind kind, std::shared_ptr<const RunFigures> figures, AutomatedRunDuties* duties = nullptr);
    QWidget* view() override { return m_view.widget(); }
    QString text() const { return m_view.text(); }

private:
    PlaceholderView m_view;
};

}  // namespace app::placeholders
