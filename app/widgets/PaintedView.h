#pragma once

#include <QSize>
#include <QWidget>

class QPainter;

namespace app::widgets {

// Base of the passive views: a widget that paints itself from its properties
// and takes neither focus nor clicks of its own. Setters of subclasses store
// and call update(); all drawing happens in paint().
class PaintedView : public QWidget {
    Q_OBJECT
public:
    explicit PaintedView(QWidget* parent = nullptr);

    QSize sizeHint() const override { return m_preferredSize; }
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    // The size layouts give the view; subclasses set their natural size.
    void setPreferredSize(const QSize& size);

protected:
    // Draws the view; the painter is antialiased and covers the whole widget.
    virtual void paint(QPainter& painter) = 0;

    void paintEvent(QPaintEvent* event) final;

private:
    QSize m_preferredSize{100, 30};
};

}  // namespace app::widgets
