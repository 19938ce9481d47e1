/*
 * Gathers a validation result and its surrounding data, renders the report to PDF bytes in memory,
 * writes them to disk and offers the file to a viewer. The surrounding data comes from callbacks
 * set beforehand with setSources; without calibration data the report is refused. Rendering
 * finishes before the target file is opened, so a drawing failure does not touch the target.
 */
#include "report/KestPDFKITCreater.h"

#include <QDebug>
#include <QSaveFile>

#include "report/ReportDocument.h"
#include "report/ReportPageSequence.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::report {
namespace {

template <typename Result>
Result ask(const std::function<Result()>& source) {
    // Calling an empty std::function would throw, so a default Result stands in: a null pointer, 0
    // or an empty string.
    return source ? source() : Result{};
}

ReportWriteResult failure(const QString& error) {
    qWarning("Creating PDF report file is failed: %s", qPrintable(error));
    return {false, error, QString(), false};
}

}  // namespace

KestPDFKITCreater& KestPDFKITCreater::Shared() {
    static KestPDFKITCreater writer;
    return writer;
}

KestPDFKITCreater::KestPDFKITCreater() = default;
KestPDFKITCreater::~KestPDFKITCreater() = default;

void KestPDFKITCreater::setSources(ReportSources sources) {
    // This replaces the opener as well, so a setOpener call has to come after it.
    m_sources = std::move(sources);
}

void KestPDFKITCreater::setOpener(std::shared_ptr<ReportOpener> opener) {
    m_sources.opener = std::move(opener);
}

ReportWriteResult KestPDFKITCreater::createPDFReportWithValues(const ValidationResultInfo& info, const QString& path,
                                                               std::optional<std::int32_t> validationType) {
    const auto result = std::make_unique<ValidationResultInfo>(info);
    const std::shared_ptr<const MainViewData> programData = ask(m_sources.lastCalibrationData);
    std::shared_ptr<const MainViewData> calibration = programData;
    if (ask(m_sources.pictureModeChangeOnValidationSuccess) == 1) {
        // There is no fallback: if this copy is null, the report fails even when programData
        // exists.
        calibration = ask(m_sources.validationLastCalibrationForMultiEdid);
    }
    if (!calibration) return failure(QStringLiteral("There are no last calibration data to report on."));

    // A passed validationType, even 0, wins over the stored preference.
    const ReportRunKind run{calibration->calibrationMode, calibration->iInputHDROption, result->fTargetGamma,
                            validationType ? *validationType : ask(m_sources.validationTypePreference)};
    const ReportPageInputs inputs{*result,
                                  *calibration,
                                  programData && programData->bManualWhitePoint,
                                  ask(m_sources.lastCalibratedDate).value_or(QString()),
                                  ask(m_sources.instrumentName),
                                  ask(m_sources.monitorName),
                                  m_colors};
    const std::optional<QByteArray> document =
        renderReportDocument(reportPageSequence(run), inputs, m_sources.documentInfo);
    if (!document) return failure(QStringLiteral("The report could not be drawn."));

    // QSaveFile writes to a temporary file and puts it in place in commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failure(QStringLiteral("Cannot write the report %1: %2").arg(path, file.errorString()));
    }
    // A short write skips commit(), so a truncated report cannot replace the target.
    if (file.write(*document) != document->size() || !file.commit()) {
        file.cancelWriting();
        return failure(QStringLiteral("Cannot write the report %1: %2").arg(path, file.errorString()));
    }
    // A missing or refusing opener leaves ok true, since the file is already written.
    const bool shown = m_sources.opener && m_sources.opener->open(path);
    return {true, QString(), path, shown};
}

}  // namespace app::report
