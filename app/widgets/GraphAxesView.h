#pragma once

#include <vector>

#include <QPointer>
#include <QSizeF>
#include <QString>

#include "widgets/GraphMappings.h"
#include "widgets/PaintedView.h"

namespace app::widgets {

// The axes behind a result graph: a plot box whose lower-left corner is that
// of the graph view it frames, with grid lines and labelled marks along its
// left and bottom edges and a caption above the values' axis. It draws
// behind the graph, which stays a view of its own on top.
class GraphAxesView : public PaintedView {
    Q_OBJECT
public:
    explicit GraphAxesView(QWidget* parent = nullptr);

    // The view the box frames (a sibling placed over this one, or a scroll area
    // holding it) and the box's size in points.
    void setPlot(QWidget* plot, QSizeF box);
    void setXTicks(std::vector<AxisTick> ticks);
    void setYTicks(std::vector<AxisTick> ticks);
    void setCaption(const QString& caption);

    const std::vector<AxisTick>& xTicks() const { return m_xTicks; }
    const std::vector<AxisTick>& yTicks() const { return m_yTicks; }
    // The box in this view's coordinates (top-left origin); empty without a plot.
    QRectF plotBox() const;

protected:
    void paint(QPainter& painter) override;

private:
    QPointer<QWidget> m_plot;
    QSizeF m_box;
    std::vector<AxisTick> m_xTicks;
    std::vector<AxisTick> m_yTicks;
    QString m_caption;
};

}  // namespace app::widgets
