#include "screens/placeholders/ResultPlaceholder.h"

#include <QStringList>

#include "screens/placeholders/AutomatedRunDuties.h"
#include "shell/hub/UIManager.h"

namespace app::placeholders {
namespace {

QStringList numbers(const std::vector<double>& values) {
    QStringList texts;
    // Six significant digits, not six decimals: 120.123456 becomes 120.123.
    for (const double value : values) texts << QString::number(value, 'g', 6);
    return texts;
}

QStringList validationFigures(const UIManager& hub) {
    const std::shared_ptr<const ValidationResultInfo> held = hub.m_ptrObjValidationResult();
    if (!held) return {};
    return numbers({held->fResultBrightness, held->fResultColorTemp, held->fResultGamma, held->fAvgDeltaE});
}

}  // namespace

ResultPlaceholder::ResultPlaceholder(Kind kind, std::shared_ptr<const RunFigures> figures, const UIManager& hub,
                                     AutomatedRunDuties* duties)
    : m_view(kind == Kind::Calibration ? "CalibrationResultPlaceholder" : "ValidationResultPlaceholder") {
    const QStringList lines = kind == Kind::Calibration ? numbers(figures->calibration) : validationFigures(hub);
    m_view.setText(lines.isEmpty() ? QStringLiteral("No result") : lines.join(QLatin1Char(' ')));
    // The duties are told last, when the text is already in place.
    if (duties) {
        if (kind == Kind::Calibration) {
            duties->calibrationResultShown(*figures);
        } else {
            duties->validationResultShown();
        }
    }
}

}  // namespace app::placeholders
