#include "screens/validation_result/ValidationResultBackground.h"

#include <QPainter>
#include <QRegularExpression>

#include "screens/validation_result/ValidationResultPages.h"

namespace app::validationresult {
namespace {

const QColor kPlot(30, 33, 40);
const QColor kGrid(70, 76, 88);
const QColor kTick(160, 166, 170);
constexpr int kGridLines = 5;
constexpr int kLeftMargin = 36;

}  // namespace

int graphBackgroundTop(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^result_graph0_3_(\\d+)\\.png$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) return 0;
    const int top = match.captured(1).toInt();
    return backgroundImageName(top) == name && top >= 200 && top <= 1000 && top % 100 == 0 ? top : 0;
}

QImage graphBackgroundImage(const QString& name, QSize size) {
    const int top = graphBackgroundTop(name);
    if (top == 0 || size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPlot);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const double plotHeight = size.height() - 12.0;
    for (int line = 0; line <= kGridLines; ++line) {
        const double y = 6.0 + plotHeight * (kGridLines - line) / kGridLines;
        painter.setPen(kGrid);
        painter.drawLine(QPointF(kLeftMargin, y), QPointF(size.width() - 4.0, y));
        painter.setPen(kTick);
        painter.drawText(QRectF(0, y - 6.0, kLeftMargin - 4.0, 12.0), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(top * line / kGridLines));
    }
    return image;
}

}  // namespace app::validationresult
