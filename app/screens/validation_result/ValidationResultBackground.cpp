/*
 * Recognises the names of the HDR curve's background pictures and paints the picture in code. The
 * painter first asks graphBackgroundTop, which in turn rebuilds the name with backgroundImageName,
 * so the names produced and the names accepted cannot drift apart.
 */
#include "screens/validation_result/ValidationResultBackground.h"

#include <QPainter>
#include <QRegularExpression>

#include "screens/validation_result/ValidationResultPages.h"

namespace app::validationresult {
namespace {

const QColor kPlot(30, 33, 40);
const QColor kGrid(70, 76, 88);
constexpr int kGridLines = 5;

}  // namespace

int graphBackgroundTop(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^result_graph0_3_(\\d+)\\.png$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) return 0;
    const int top = match.captured(1).toInt();
    // The comparison with the rebuilt name rejects leading zeros: "0300" parses as 300 but does
    // not give the same name back.
    return backgroundImageName(top) == name && top >= 200 && top <= 1000 && top % 100 == 0 ? top : 0;
}

QImage graphBackgroundImage(const QString& name, QSize size) {
    if (graphBackgroundTop(name) == 0 || size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPlot);
    QPainter painter(&image);
    painter.setPen(kGrid);
    const double plotHeight = size.height() - 1.0;
    for (int line = 0; line <= kGridLines; ++line) {
        const double y = plotHeight * (kGridLines - line) / kGridLines;
        painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
    }
    return image;
}

}  // namespace app::validationresult
