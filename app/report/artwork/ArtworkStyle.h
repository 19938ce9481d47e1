#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include "report/ReportSurface.h"

namespace app::report::artwork {

QColor paperColor();
QColor gridColor();
QColor minorGridColor();
QColor axisColor();
QColor labelColor();

// The label font: the product's family at `points` (one pixel each).
QFont labelFont(double points);

// The room between a label and its anchor point.
inline constexpr double kLabelGap = 6.0;

// Where a label sits relative to its y-up anchor point.
enum class LabelAnchor { Below, Left, Above, Right };

// Draws `text` next to `anchor`, centred on it across the side it lies on.
void drawLabel(ReportSurface& surface, const QString& text, QPointF anchor, LabelAnchor side, const QFont& font);

// A straight line between two y-up points.
void drawSegment(ReportSurface& surface, QPointF from, QPointF to, const QColor& color, double width);

}  // namespace app::report::artwork
