#pragma once

#include <QPointer>

#include "widgets/PaintedView.h"

namespace app::widgets {

// A half-transparent black sheet laid over a window during a long operation.
// While it is shown it takes the mouse and the keyboard, so nothing beneath can
// be worked; the widget that had the keyboard focus gets it back when the
// overlay is hidden or destroyed.
class KestOverlayView : public PaintedView {
    Q_OBJECT
public:
    explicit KestOverlayView(QWidget* parent = nullptr);
    ~KestOverlayView() override;

protected:
    void paint(QPainter& painter) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void takeFocus();
    void returnFocus();

    QPointer<QWidget> m_focusBefore;
};

}  // namespace app::widgets
