#pragma once

#include <QScrollBar>
#include <QString>

namespace app::widgets {

// A scroll bar drawn from images: a transparent slot and a knob of five pieces
// (start cap, middle, grip line, middle, end cap) in the normal (0), hover (1)
// or pressed (2) set; any other knob state draws the normal set. The hover set
// shows while the pointer is over the knob where it is now.
class ImageScroller : public QScrollBar {
    Q_OBJECT
public:
    // The image base names of the four pieces; the state suffix and ".png" are added.
    struct PieceNames {
        QString startCap;
        QString middle;
        QString grip;
        QString endCap;
    };

    ImageScroller(Qt::Orientation orientation, PieceNames names, QWidget* parent = nullptr);

    int knobState() const { return m_knobState; }
    void setKnobState(int state);
    // The knob's rectangle in the scroller.
    QRect knobRect() const;
    // The image name of a piece base in a knob state.
    static QString pieceImageName(const QString& base, int knobState);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void followPointer(QPoint position);

    PieceNames m_names;
    int m_knobState = 0;
};

}  // namespace app::widgets
