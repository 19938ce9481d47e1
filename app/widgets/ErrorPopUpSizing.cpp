/*
 * Turns an error message into the geometry of its pop-up. The functions are free of shared state
 * and fit end to end: the laid-out document yields a fitting height, that yields a window height,
 * and the frame is then resized around its fixed bottom edge.
 */
#include "widgets/ErrorPopUpSizing.h"

#include <algorithm>

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/NumericConversion.h"

namespace app::widgets {
namespace {

constexpr int kBaseHeight = 195;
constexpr int kLineStep = 21;
constexpr int kLineHeight = 22;
constexpr double kLineSpacing = 10;

}  // namespace

int errorPopUpHeight(double fittingHeight) {
    // The fraction is dropped before the integer division, so 65.9 becomes 65, then 2 lines, and
    // the height is 21 * 2 + 195 = 237.
    const int lines = platform::truncateClamped<int>(fittingHeight, 0, 100000).value_or(0) / kLineHeight;
    return kLineStep * lines + kBaseHeight;
}

QRect withHeightKeepingBottom(const QRect& frame, int height) {
    // QRect::bottom() is y + height - 1, so using it here would shift the frame up by one pixel.
    const int bottom = frame.y() + frame.height();
    return QRect(frame.x(), bottom - height, frame.width(), height);
}

std::unique_ptr<QTextDocument> errorMessageDocument(const QString& message, const QFont& font, double width) {
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(font);
    document->setPlainText(message);
    QTextBlockFormat paragraph;
    paragraph.setAlignment(Qt::AlignHCenter);
    paragraph.setLineHeight(kLineSpacing, QTextBlockFormat::LineDistanceHeight);
    QTextCursor cursor(document.get());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(paragraph);
    document->setTextWidth(width);
    return document;
}

double errorMessageFittingHeight(const QTextDocument& document) {
    return std::max(0.0, document.size().height() - kLineSpacing);
}

}  // namespace app::widgets
