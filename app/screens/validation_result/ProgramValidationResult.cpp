/*
 * Connects the result screen and the report writer to the running program. The inputs are a
 * snapshot taken once, while the ports and nearly all report sources are callbacks that ask the
 * hub, the engine or the preferences at the moment they are called. Those callbacks hold
 * references, so the hub, the engine and the preferences must outlive the structures returned
 * here. One flag of the engine decides whether results come from the engine or from the hub, and
 * one of the ports clears it.
 */
#include "screens/validation_result/ProgramValidationResult.h"

#include "facade/LastCalibration.h"
#include "facade/OrbelEngine.h"
#include "platform/Logger.h"
#include "productdata/ProductData.h"
#include "report/ReportDocumentInfo.h"
#include "report/ReportOpener.h"
#include "report/ReportSaving.h"
#include "records/ProfileManagementHandler.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/ModelValueQueries.h"
#include "shell/hub/UIManager.h"
#include "usb/InstrumentIdentity.h"

namespace app::validationresult {
namespace {

// The author and creator names of the product-data file; the shipped ones when it cannot be read.
report::ReportDocumentInfo programReportDocumentInfo() {
    const auto productData = lumivane::productdata::ProductData::loadDefault();
    // A failed load costs only the names: the error is logged and the report still gets its
    // document details.
    if (!productData) {
        LV_LOG("%s", productData.error.toStdString().c_str());
        return report::defaultReportDocumentInfo();
    }
    return report::reportDocumentInfo(*productData.data);
}

}  // namespace

ValidationResultInputs programValidationResultInputs(const UIManager& hub, const facade::OrbelEngine& engine,
                                                     const shell::PreferenceManager& preferences) {
    ValidationResultInputs inputs;
    // Both types are read ahead of the branch, so they are filled whichever side supplies the
    // result.
    inputs.validationType = hub.readValidationResultType();
    inputs.validationTypePreference = preferences.getValidationType();
    // The flag chooses the source of the result and of the last calibration together, so that the
    // pair never mixes the engine's data with the hub's. On this side a result is always set,
    // while the last calibration may be absent.
    if (engine.isPictureModeChangeOnValidationSuccess()) {
        inputs.result = std::make_shared<const ValidationResultInfo>(engine.multiEdidResults().readValidationResult());
        if (const auto last = engine.multiEdidResults().readLastCalibrationData()) {
            inputs.lastCalibration = std::make_shared<const MainViewData>(*last);
        }
        return inputs;
    }
    // Copies: the screen shows the run it was opened for, not later changes.
    if (const auto held = hub.m_ptrObjValidationResult()) {
        inputs.result = std::make_shared<const ValidationResultInfo>(*held);
    }
    if (const auto last = hub.readLastCalibrationData()) {
        inputs.lastCalibration = std::make_shared<const MainViewData>(*last);
    }
    // Whatever the hub does not hold is left unset, so a reader must test both before use.
    return inputs;
}

ValidationResultPorts programValidationResultPorts(UIManager& hub, facade::OrbelEngine& engine,
                                                   std::function<void()> shown,
                                                   decltype(ValidationResultPorts::postAfter) postAfter) {
    ValidationResultPorts ports;
    ports.gamutPrimaries = [&hub](std::int32_t gamut) { return hub_queries::findRGBForColorGamut(hub, gamut); };
    ports.renderPreview = [&engine](const QString& name, const _SMOCAParamSet& settings) {
        // A preview that cannot be rendered becomes a null image.
        return engine.applyPreviewAlogOnImageName(name.toStdString(), settings).value_or(QImage());
    };
    ports.defaultReportName = [&engine] {
        // The handler is read anew for each call and may be absent, in which case the name is a
        // null string.
        const auto handler = engine.readProfileManagementHandler();
        return handler ? QString::fromStdString(handler->getDefaultPDFReportName()) : QString();
    };
    // Captures nothing, because the report writer is a shared instance; this port does not depend
    // on the lifetime of the hub or the engine.
    ports.saveReport = [](const ValidationResultInfo& result, const QString& name,
                          std::optional<std::int32_t> validationType) {
        return report::saveValidationReport(report::KestPDFKITCreater::Shared(), result, name, validationType);
    };
    ports.showError = [&hub](const QString& message) {
        // The callback is empty because nothing here depends on how the user answers the dialog.
        hub.showErrorDialog(message.toStdString(), [](std::int32_t, std::int32_t) {});
    };
    // A copy of the port above, so notices appear in the same dialog as errors. It must follow
    // that assignment, or it would copy an empty function.
    ports.showNotice = ports.showError;
    // Once this has run, programValidationResultInputs reads from the hub, and the report source
    // that tests the same flag answers 0.
    ports.disablePictureModeChangeOnValidationSuccess = [&engine] {
        engine.setPictureModeChangeOnValidationSuccess(false);
    };
    ports.closeResultUI = [&hub] { hub.closeValidationResultUI(); };
    ports.shown = std::move(shown);
    ports.postAfter = std::move(postAfter);
    return ports;
}

report::ReportSources programReportSources(UIManager& hub, facade::OrbelEngine& engine,
                                           shell::PreferenceManager& preferences,
                                           std::function<std::int32_t()> selectedCalibratorType) {
    report::ReportSources sources;
    sources.pictureModeChangeOnValidationSuccess = [&engine] {
        // Asked at each call, so a flag cleared after this setup is seen by the next report.
        return engine.isPictureModeChangeOnValidationSuccess() ? 1 : 0;
    };
    sources.validationLastCalibrationForMultiEdid = [&engine]() -> std::shared_ptr<const MainViewData> {
        // Makes a new copy at each call, so a report keeps its data even if the engine's changes;
        // null when there is no calibration.
        const auto last = engine.multiEdidResults().readLastCalibrationData();
        return last ? std::make_shared<const MainViewData>(*last) : nullptr;
    };
    sources.lastCalibrationData = [&hub]() -> std::shared_ptr<const MainViewData> {
        return hub.readLastCalibrationData();
    };
    sources.lastCalibratedDate = [&engine]() -> std::optional<QString> {
        // Only the second part of the answer, the date text, is used. An empty text becomes no
        // value, so that the report can tell a missing date from a real one.
        const std::string date = facade::fetchLastCalibratedDate(engine).second;
        if (date.empty()) return std::nullopt;
        return QString::fromStdString(date);
    };
    sources.instrumentName = [selected = std::move(selectedCalibratorType)] {
        // Calling an empty std::function would throw, so a missing selector counts as type 0. The
        // selector runs at each call and so follows the user's current choice.
        const std::int32_t type = selected ? selected() : 0;
        return QString::fromStdString(usb::readCalibratorNameForType(type));
    };
    sources.monitorName = [&engine] { return QString::fromStdString(engine.currentEdidMonitorModelName()); };
    sources.validationTypePreference = [&preferences] { return preferences.getValidationType(); };
    // Read once, here, unlike the callbacks above: a later change to the product-data file does
    // not reach these sources.
    sources.documentInfo = programReportDocumentInfo();
    sources.opener = std::make_shared<report::DesktopReportOpener>();
    return sources;
}

}  // namespace app::validationresult
