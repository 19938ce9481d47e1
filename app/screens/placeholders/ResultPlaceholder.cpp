#include "screens/placeholders/ResultPlaceholder.h"

#include <QStringList>

#include "screens/placeholders/AutomatedRunDuties.h"

namespace app::placeholders {

ResultPlaceholder::ResultPlaceholder(Kind kind, std::shared_ptr<const RunFigures> figures, AutomatedRunDuties* duties)
    : m_view(kind == Kind::Calibration ? "CalibrationResultPlaceholder" : "ValidationResultPlaceholder") {
    const std::vector<double>& values = kind == Kind::Calibration ? figures->calibration : figures->validation;
    QStringList lines;
    for (const double value : values) lines << QString::number(value, 'g', 6);
    m_view.setText(lines.isEmpty() ? QStringLiteral("No result") : lines.join(QLatin1Char(' ')));
    if (duties) {
        if (kind == Kind::Calibration) {
            duties->calibrationResultShown(*figures);
        } else {
            duties->validationResultShown(*figures);
        }
    }
}

}  // namespace app::placeholders
