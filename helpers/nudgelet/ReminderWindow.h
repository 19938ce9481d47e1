#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

class QLabel;

namespace app::widgets {
class CustomImageButton;
class KestCustomButton;
}  // namespace app::widgets

namespace helpers::nudgelet {

// The reminder's floating window: a title band with the title and the close
// cross, a two-line message, Cancel and Calibrate. It stays above other
// windows and moves by dragging its background. Calibrate starts disabled
// until the run check enables it.
class ReminderWindow : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kTitleBandColour{60, 61, 66};
    static inline const QColor kBackgroundColour{34, 35, 39};
    static constexpr int kTitleBandHeight = 36;

    explicit ReminderWindow(QWidget* parent = nullptr);

    void enableCalibrate();

    app::widgets::KestCustomButton* calibrateButton() const { return m_calibrate; }
    app::widgets::KestCustomButton* cancelButton() const { return m_cancel; }
    app::widgets::CustomImageButton* closeButton() const { return m_close; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }

Q_SIGNALS:
    void calibrateClicked();
    void cancelClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_message;
    app::widgets::CustomImageButton* m_close;
    app::widgets::KestCustomButton* m_cancel;
    app::widgets::KestCustomButton* m_calibrate;
    QPoint m_dragOffset;
};

}  // namespace helpers::nudgelet
