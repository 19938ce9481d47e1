/*
 * Shows a short number as a row of digit images. setTitle derives the widget's width from the
 * title's length, and digitCells places the digits from that same length, so both must use the
 * same cell width. Painting draws nothing for an empty title, text for one special title, and
 * otherwise the digits of the parsed value.
 */
#include "widgets/KestNumberLabel.h"

#include <algorithm>
#include <limits>

#include <QPainter>

#include "widgets/FontProvider.h"
#include "widgets/ImageStore.h"
#include "widgets/Theme.h"
#include "widgets/YUpGeometry.h"

namespace app::widgets {
namespace {

// The match is exact: "max" is parsed as a number instead, has the value 0 and draws nothing.
const QString kMaxTitle = QStringLiteral("Max");
constexpr double kMaxTextPoints = 11;
constexpr double kMaxTextHeight = 12;

QString digitImageName(int digit) {
    return QStringLiteral("num_%1").arg(digit >= 1 && digit <= 9 ? digit : 0);
}

}  // namespace

int leadingIntegerValue(const QString& text) {
    qsizetype position = 0;
    while (position < text.size() && text[position].isSpace()) ++position;
    bool isNegative = false;
    if (position < text.size() && (text[position] == u'-' || text[position] == u'+')) {
        isNegative = text[position] == u'-';
        ++position;
    }
    // The limit is a magnitude, so it is one larger for negative numbers: 2147483648 against
    // 2147483647. It is negated in 64 bits because an int cannot hold the result.
    const long long limit = isNegative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                       : std::numeric_limits<int>::max();
    long long magnitude = 0;
    for (; position < text.size() && text[position] >= u'0' && text[position] <= u'9'; ++position) {
        // Clamping after each digit keeps the next product near 21 billion, so a text of any
        // length stays within long long.
        magnitude = std::min(limit, magnitude * 10 + (text[position].unicode() - u'0'));
    }
    return static_cast<int>(isNegative ? -magnitude : magnitude);
}

// The title "0120" is 24 wide and has the value 120: it gives 0 at x = 18, 2 at 12 and 1 at 6, and
// the first cell stays empty. For "0000" the loop does not run.
std::vector<DigitCell> digitCells(const QString& title) {
    std::vector<DigitCell> cells;
    int value = leadingIntegerValue(title);
    int x = KestNumberLabel::kCellWidth * static_cast<int>(title.size());
    while (value != 0) {
        const int digit = value % 10;
        value /= 10;
        x -= KestNumberLabel::kCellWidth;
        cells.push_back(DigitCell{x, digitImageName(digit)});
    }
    return cells;
}

KestNumberLabel::KestNumberLabel(QWidget* parent) : PaintedView(parent) {
    // Going through setTitle gives the default "0000" its size as well, 24 x 10.
    setTitle(m_title);
}

void KestNumberLabel::setTitle(const QString& title) {
    m_title = title;
    const QSize size(kCellWidth * static_cast<int>(title.size()), kCellHeight);
    setPreferredSize(size);
    resize(size);
    update();
}

void KestNumberLabel::paint(QPainter& painter) {
    if (m_title.isEmpty()) return;
    if (m_title == kMaxTitle) {
        const QFont font = systemFontOfSize(kMaxTextPoints);
        painter.setFont(font);
        painter.setPen(theme().maxLabelText);
        // The text area stands on the bottom edge and is higher than the label: with a height of
        // 10 it starts at 10 - 12 = -2.
        const QRectF area = yUpRect(QRectF(0, 0, width(), kMaxTextHeight), height());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop,
                         QFontMetricsF(font).elidedText(m_title, Qt::ElideRight, area.width()));
        return;
    }
    for (const DigitCell& cell : digitCells(m_title)) {
        const QPixmap digit = ImageStore::shared().pixmap(cell.imageName);
        // A missing image leaves its own cell blank, and the other digits keep their places.
        if (!digit.isNull()) painter.drawPixmap(QRect(cell.x, 0, kCellWidth, kCellHeight), digit);
    }
}

}  // namespace app::widgets
