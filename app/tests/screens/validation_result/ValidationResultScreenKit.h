/*
 * Builds a validation result screen whose surroundings are all held by the test. ScreenBench owns
 * the records the screen reads and fills its ports with lambdas that count calls, collect errors
 * or hold back the delayed layout. A test adjusts the bench first, then calls make() for a screen
 * still in its pause or makeSetUp() for one laid out. The ports point back into the bench, so the
 * bench must outlive the screen; declaring it first is enough.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QStringList>

#include "ValidationRecords.h"
#include "screens/validation_result/ValidationResultView.h"
#include "screens/validation_result/ValidationResultViewController.h"

namespace validation_result_test {

using namespace app::validationresult;

// A result screen on recording ports: the one-second pause is held until
// `runPause()`, and every call the screen makes is counted.
struct ScreenBench {
    std::shared_ptr<ValidationResultInfo> result = std::shared_ptr<ValidationResultInfo>(
        validation_graphs_test::basicRecord().release());
    std::shared_ptr<MainViewData> last = std::make_shared<MainViewData>();
    // The patch set the run measured. Without a value the screen falls back on
    // validationTypePreference.
    std::optional<std::int32_t> validationType = 1;
    std::int32_t validationTypePreference = 0;
    // Empty unless a test sets it, and copied into the ports by make(), so it has to be assigned
    // before the screen is made.
    std::function<app::report::ReportWriteResult(const ValidationResultInfo&, const QString&,
                                                 std::optional<std::int32_t>)>
        save;
    QString reportName = QStringLiteral("LabMonitor_2026_12_18_05_00_00");

    std::vector<std::function<void()>> paused;
    int shown = 0;
    int closed = 0;
    int pictureModeFlagCleared = 0;
    int animationsRemoved = 0;
    QStringList errors;
    std::function<void()> onClose;  // what the window does on closing, e.g. destroy the screen

    ScreenBench() {
        last->brightness = 160;
        last->colorGamut = 2;
        last->calibrationMode = 2;
        last->targetCoords = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    }

    std::unique_ptr<ValidationResultViewController> make(bool withLastCalibration = true) {
        ValidationResultPorts ports;
        ports.removeAnimation = [this] { ++animationsRemoved; };
        ports.gamutPrimaries = [](std::int32_t) { return ClrSpaceTraiangleCoords{0.64, 0.33, 0.30, 0.60, 0.15, 0.06}; };
        ports.defaultReportName = [this] { return reportName; };
        ports.saveReport = save;
        ports.showError = [this](const QString& message) { errors << message; };
        ports.disablePictureModeChangeOnValidationSuccess = [this] { ++pictureModeFlagCleared; };
        ports.closeResultUI = [this] {
            // Counted before onClose runs, since that call may destroy the screen.
            ++closed;
            if (onClose) onClose();
        };
        ports.shown = [this] { ++shown; };
        // The requested delay is dropped: the task waits in the list until runPause(), so no test
        // sleeps.
        ports.postAfter = [this](platform::Clock::Duration, std::function<void()> task) {
            paused.push_back(std::move(task));
        };
        ValidationResultInputs inputs{result, withLastCalibration ? last : nullptr, validationType,
                                      validationTypePreference};
        return std::make_unique<ValidationResultViewController>(std::move(inputs), std::move(ports));
    }

    void runPause() {
        // The list is moved out first, so a task that posts another adds it to the next pause
        // instead of growing the vector being walked.
        auto tasks = std::move(paused);
        paused.clear();
        for (auto& task : tasks) task();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<ValidationResultViewController> makeSetUp(bool withLastCalibration = true) {
        auto screen = make(withLastCalibration);
        runPause();
        return screen;
    }

    // An HDR PQ result of `option` with a target of `target` cd/m2 and a measured peak of `peak`.
    void hdr(std::int32_t option, std::int32_t target, float peak) {
        last->calibrationMode = 4;
        last->iInputHDROption = option;
        last->brightness = target;
        // Gamma 3.0 would select the DICOM page despite mode 4, so an HDR result needs another
        // gamma.
        result->fTargetGamma = 2.2F;
        result->fResultBrightness = peak;
        result->fTargetBrightness = target;
        // One table fills every PQ and HLG slot, so tests tell the choices apart by shownPqTable()
        // and not by the plotted values.
        const auto table = validation_graphs_test::hdrTable(1023);
        for (int i = 0; i < 5; ++i) {
            result->HDR_PQ_Signal_Result[i] = *table;
            result->HDR_PQ_Clipping_Result[i] = *table;
        }
        result->HDR_HLG_Result = *table;
    }
};

inline ValidationResultView& viewOf(ValidationResultViewController& screen) {
    // The cast is unchecked and relies on the controller's view being a ValidationResultView.
    return *static_cast<ValidationResultView*>(screen.view());
}

}  // namespace validation_result_test
