#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QString>

#include "platform/Clock.h"
#include "report/KestPDFKITCreater.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::validationresult {

// What the result screen shows: the run's record and the last calibration's
// target, both read once when the screen is made.
struct ValidationResultInputs {
    // Null reads as a zero-filled record.
    std::shared_ptr<const ValidationResultInfo> result;
    // Null: the target column stays empty (logged).
    std::shared_ptr<const MainViewData> lastCalibration;
    // The patch set the run measured; nothing when the hub recorded none.
    std::optional<std::int32_t> validationType;
    // The user's validation-type preference when the screen is made.
    std::int32_t validationTypePreference = 0;

    // The patch set the colour bars and the report's patch pages show: the
    // run's, else the preference's. Another set than the run's would show
    // patches it never measured (zero bars, another table's codes beside its
    // measurements) after the preference changed since the run.
    std::int32_t patchSet() const { return validationType.value_or(validationTypePreference); }
};

// What the result screen asks of the window, the engine facade and the report
// writer. An unset port does nothing and answers "nothing there".
struct ValidationResultPorts {
    std::function<void()> removeAnimation;
    // The primaries of a gamut code for the target column.
    std::function<ClrSpaceTraiangleCoords(std::int32_t gamut)> gamutPrimaries;
    // The named preview picture rendered at the measured settings; null when it cannot be.
    std::function<QImage(const QString& imageName, const _SMOCAParamSet& settings)> renderPreview;
    // The default report name, one safe file-name component.
    std::function<QString()> defaultReportName;
    // Writes the report named `name` (no folder, no extension) into the report folder.
    std::function<report::ReportWriteResult(const ValidationResultInfo& result, const QString& name,
                                            std::optional<std::int32_t> validationType)>
        saveReport;
    // The in-window error pop-up.
    std::function<void(const QString& message)> showError;
    // The in-window message pop-up: where a saved report went.
    std::function<void(const QString& message)> showNotice;
    std::function<void()> disablePictureModeChangeOnValidationSuccess;
    // Removes this screen and shows the main screen.
    std::function<void()> closeResultUI;
    // The automated-test duties, once the screen is shown.
    std::function<void()> shown;
    // Runs a task after a delay on the platform clock; unset runs it at once.
    std::function<void(platform::Clock::Duration, std::function<void()>)> postAfter;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("removeAnimation", removeAnimation);
        visit("gamutPrimaries", gamutPrimaries);
        visit("renderPreview", renderPreview);
        visit("defaultReportName", defaultReportName);
        visit("saveReport", saveReport);
        visit("showError", showError);
        visit("showNotice", showNotice);
        visit("disablePictureModeChangeOnValidationSuccess", disablePictureModeChangeOnValidationSuccess);
        visit("closeResultUI", closeResultUI);
        visit("shown", shown);
        visit("postAfter", postAfter);
    }
};

}  // namespace app::validationresult
