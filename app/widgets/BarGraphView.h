#pragma once

#include <vector>

#include <QColor>
#include <QPointer>

#include "widgets/GraphMappings.h"
#include "widgets/PaintedView.h"

class QScrollArea;

namespace app::widgets {

// One bar per validation patch, in the patch's colour, as high as its colour
// difference (the value top, 10 unless set higher, stands 125 points above a
// baseline 5 points up), framed by a thin grey line. The bars are painted; the
// view draws no background. It takes a width of 20 points per
// colour key plus 10; inside a scroll area it takes the height of the area's
// viewport less the horizontal scroll bar, so that it scrolls sideways only.
class BarGraphView : public PaintedView {
    Q_OBJECT
public:
    explicit BarGraphView(QWidget* parent = nullptr);

    const std::vector<QColor>& colorKeys() const { return m_colorKeys; }
    // Stores the colours and takes the width they need; the screen asks for the redraw.
    void setColorKeys(std::vector<QColor> keys);
    const std::vector<double>& colorValues() const { return m_colorValues; }
    void setColorValues(std::vector<double> values) { m_colorValues = std::move(values); }
    // The value that stands 125 points high (10 unless the screen's values reach higher).
    double valueTop() const { return m_valueTop; }
    void setValueTop(double top) { m_valueTop = top; }
    // The line each bar is framed with, so that a bar of a dark patch shows on the dark plot.
    static const QColor kOutline;

protected:
    void paint(QPainter& painter) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* enclosingScrollArea() const;
    void followScrollArea();
    void applySize();

    std::vector<QColor> m_colorKeys;
    std::vector<double> m_colorValues;
    double m_valueTop = kBarGraphTop;
    // Held as a QObject: its events may arrive while the scroll area is being destroyed.
    QPointer<QObject> m_scrollArea;
};

}  // namespace app::widgets
