#pragma once

#include "widgets/PaintedView.h"

namespace app::widgets {

// The main window's content area: the tiled body texture "result_body_bg",
// clipped to a rectangle with rounded corners.
class KestMainWindowContentView : public PaintedView {
    Q_OBJECT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    explicit KestMainWindowContentView(QWidget* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

protected:
    void paint(QPainter& painter) override;

private:
    double m_cornerRadius = 0;
};

}  // namespace app::widgets
