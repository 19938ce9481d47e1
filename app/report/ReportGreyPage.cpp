#include "report/ReportGreyPage.h"

#include "report/ReportPageFrame.h"
#include "report/ReportShapes.h"
#include "report/ReportTextFields.h"
#include "report/ValidationPatchTables.h"
#include "tintor/ResultRecords.h"
#include "widgets/Localiser.h"

namespace app::report {
namespace {

constexpr double kFontSize = 9.0;
constexpr double kFirstRowY = 685.0;
constexpr double kRowPitch = 15.0;
constexpr double kRowHeight = 16.0;

void cell(ReportSurface& surface, const QString& text, const QRectF& rect, const QColor& stroke, const QColor& fill) {
    drawBoxWithCaption(surface, text, Qt::black, kAlignCenter, kFontSize, rect, stroke, fill);
}

}  // namespace

void drawGreyPage(ReportSurface& surface, const ValidationResultInfo& result) {
    cell(surface, widgets::localizedString(QStringLiteral("T_COLOR_PATCHES")), QRectF(20, 700, 301, 20),
         kReportBorderColor, kReportBackgroundColor);
    cell(surface, widgets::localizedString(QStringLiteral("T_COLOR_TEMPERATURE")), QRectF(320, 700, 270, 20),
         kReportBorderColor, kReportBackgroundColor);
    for (std::size_t step = 0; step < tintor::kValidationGreyCount; ++step) {
        const double y = kFirstRowY - kRowPitch * double(step);
        const ValidationPatchCode& code = g_nBasicValidationPatches[step];
        const QColor rowFill = step % 2 == 0 ? kReportBackgroundColor : QColor(Qt::white);
        cell(surface, QString(), QRectF(20, y, 91, kRowHeight), kReportBorderColor,
             QColor(code.iRed, code.iGreen, code.iBlue));
        const std::int32_t codes[] = {code.iRed, code.iGreen, code.iBlue};
        double x = 110;
        for (const std::int32_t value : codes) {
            cell(surface, QString::asprintf("%03d", int(value)), QRectF(x, y, 71, kRowHeight), rowFill, rowFill);
            x += 70;
        }
        render(surface, Box{QRectF(110, y, 211, kRowHeight), kReportBorderColor, std::nullopt});
        const QString temperature =
            step == 0 ? QStringLiteral("--") : QString::asprintf("%0.1f", double(result.fGray_CCT[step]));
        cell(surface, temperature, QRectF(320, y, 270, kRowHeight), kReportBorderColor, rowFill);
    }
}

}  // namespace app::report
