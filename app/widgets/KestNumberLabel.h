#pragma once

#include <vector>

#include <QString>

#include "widgets/PaintedView.h"

namespace app::widgets {

// A number drawn from the digit images "num_0" ... "num_9", one 6 x 10 cell per
// character of the title, right-aligned and without leading zeros; the title
// "Max" is drawn as grey text instead. A value of 0 draws nothing.
class KestNumberLabel : public PaintedView {
    Q_OBJECT
public:
    static constexpr int kCellWidth = 6;
    static constexpr int kCellHeight = 10;

    explicit KestNumberLabel(QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    // Stores the title and takes a width of one cell per character, 10 high.
    void setTitle(const QString& title);

protected:
    void paint(QPainter& painter) override;

private:
    QString m_title = QStringLiteral("0000");
};

// The value of a text's leading integer (after leading white space, with an
// optional sign), clamped to the 32-bit range; 0 when it has none.
int leadingIntegerValue(const QString& text);

// One digit image placed in the label.
struct DigitCell {
    int x;
    QString imageName;
};

// The digit cells of a title, from the last digit to the first.
std::vector<DigitCell> digitCells(const QString& title);

}  // namespace app::widgets
