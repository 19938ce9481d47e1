#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "screens/validation_result/ValidationResultViewController.h"

class UIManager;

namespace app::facade {
class OrbelEngine;
}
namespace app::shell {
class PreferenceManager;
}

namespace app::validationresult {

// The result screen's inputs as the program holds them: the facade's copies
// while a picture-mode change follows a successful validation (multi-EDID
// monitors), otherwise the hub's last calibration data and validation result;
// the patch set the hub recorded with the result; the validation-type preference.
ValidationResultInputs programValidationResultInputs(const UIManager& hub, const facade::OrbelEngine& engine,
                                                     const shell::PreferenceManager& preferences);

// The result screen's ports on the hub, the facade and the shared report
// writer; `shown` runs the automated-test duties, `postAfter` the pauses.
ValidationResultPorts programValidationResultPorts(UIManager& hub, facade::OrbelEngine& engine,
                                                   std::function<void()> shown,
                                                   decltype(ValidationResultPorts::postAfter) postAfter);

// Where the shared report writer finds what the record does not hold; the
// instrument line names the type `selectedCalibratorType` answers (the user's
// selection in the instrument list).
report::ReportSources programReportSources(UIManager& hub, facade::OrbelEngine& engine,
                                           shell::PreferenceManager& preferences,
                                           std::function<std::int32_t()> selectedCalibratorType);

}  // namespace app::validationresult
