#pragma once

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace app::widgets::testing {

// A shown top-level window with the pointer driven through it, as on a
// desktop: the platform cursor follows each move (the offscreen platform's
// cursor keeps its own position), and Qt sends enter and leave from it.
class PointerScene {
public:
    explicit PointerScene(QSize size = QSize(400, 300)) {
        m_window.resize(size);
        m_window.move(0, 0);
    }
    // The pointer leaves before the window goes, so the next scene starts clean.
    ~PointerScene() {
        if (m_window.isVisible()) pointerTo(QPoint(-100, -100));
    }
    PointerScene(const PointerScene&) = delete;
    PointerScene& operator=(const PointerScene&) = delete;

    QWidget* window() { return &m_window; }

    bool show() {
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        return QTest::qWaitForWindowExposed(&m_window);
    }

    QWindow* handle() { return m_window.windowHandle(); }

    // `point` is in window coordinates.
    void pointerTo(QPoint point) {
        QCursor::setPos(m_window.mapToGlobal(point));
        QTest::mouseMove(handle(), point);
    }
    void pointerInto(const QWidget* widget) { pointerTo(centreOf(widget)); }
    void pointerOut() { pointerTo(QPoint(m_window.width() - 2, m_window.height() - 2)); }

    void press(QPoint point) { QTest::mousePress(handle(), Qt::LeftButton, {}, point); }
    void release(QPoint point) { QTest::mouseRelease(handle(), Qt::LeftButton, {}, point); }
    void click(QPoint point) {
        press(point);
        release(point);
    }

    QPoint centreOf(const QWidget* widget) const {
        return widget->mapTo(&m_window, QPoint(widget->width() / 2, widget->height() / 2));
    }

private:
    QWidget m_window;
};

// The widget drawn into an image of its own size.
inline QImage render(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Distance between two colours, summed over red, green and blue.
inline int colourDistance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The pixel of `image` farthest from `background`, over the whole image.
inline QColor farthestFrom(const QImage& image, QColor background) {
    QColor farthest = background;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (colourDistance(pixel, background) > colourDistance(farthest, background)) farthest = pixel;
        }
    }
    return farthest;
}

}  // namespace app::widgets::testing
