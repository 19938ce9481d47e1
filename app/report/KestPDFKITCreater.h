#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QString>

#include "report/ReportColors.h"
#include "report/ReportDocumentInfo.h"
#include "report/ReportOpener.h"

struct MainViewData;
struct ValidationResultInfo;

namespace app::report {

// Where the writer takes what the result record does not hold. An unset
// function reads as "nothing there".
struct ReportSources {
    // 1 when a validation on a monitor with several picture modes kept its own
    // copy of the last calibration data; that copy is then the one reported.
    std::function<std::int32_t()> pictureModeChangeOnValidationSuccess;
    std::function<std::shared_ptr<const MainViewData>()> validationLastCalibrationForMultiEdid;
    // The program's last calibration data; its manual-white-point flag is always the one printed.
    std::function<std::shared_ptr<const MainViewData>()> lastCalibrationData;
    std::function<std::optional<QString>()> lastCalibratedDate;
    std::function<QString()> instrumentName;
    std::function<QString()> monitorName;
    // The preferred patch set, read only when the run recorded none.
    std::function<std::int32_t()> validationTypePreference;
    ReportDocumentInfo documentInfo = defaultReportDocumentInfo();
    std::shared_ptr<ReportOpener> opener;
};

struct ReportWriteResult {
    bool ok = false;
    QString error;  // why no report was written
    QString path;   // where the report was written
    bool shown = false;  // a viewer took the written report
};

// Writes a validation report as a PDF file and shows it. The file appears
// complete or not at all; on failure no file is left and nothing is opened.
class KestPDFKITCreater {
public:
    // The one writer of the program.
    static KestPDFKITCreater& Shared();

    KestPDFKITCreater();
    ~KestPDFKITCreater();
    KestPDFKITCreater(const KestPDFKITCreater&) = delete;
    KestPDFKITCreater& operator=(const KestPDFKITCreater&) = delete;

    void setSources(ReportSources sources);
    // Replaces only the way finished reports are shown.
    void setOpener(std::shared_ptr<ReportOpener> opener);

    // Unset unless set; no page draws in it.
    const QColor& textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    // The fill of the tables' label and heading cells and of their alternate rows.
    const QColor& backgroundColor() const { return m_colors.background; }
    void setBackgroundColor(const QColor& color) { m_colors.background = color; }
    // The outline of the tables' cells.
    const QColor& borderColor() const { return m_colors.border; }
    void setBorderColor(const QColor& color) { m_colors.border = color; }

    // `validationType` is the patch set the run measured (2 ISO 12646, else basic).
    ReportWriteResult createPDFReportWithValues(const ValidationResultInfo& info, const QString& path,
                                                std::optional<std::int32_t> validationType = std::nullopt);

private:
    ReportSources m_sources;
    QColor m_textColor;
    ReportColors m_colors;
};

}  // namespace app::report
