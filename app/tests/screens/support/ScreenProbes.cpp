/*
 * Locates named widgets in a screen and inspects a rendered image of it at their places. Names
 * become rectangles in the screen's coordinates, which are then used directly as pixel positions,
 * so the render must have one pixel per widget unit and start at the screen's corner. A missing
 * child fails the test but does not stop it, and the helpers go on with an empty rectangle.
 */
#include "ScreenProbes.h"

#include <algorithm>
#include <cstdlib>

#include <QVariant>
#include <QWidget>

namespace screen_test {

QWidget* namedChild(QWidget& screen, const QString& name) {
    if (screen.objectName() == name) return &screen;
    QWidget* child = screen.findChild<QWidget*>(name);
    EXPECT_NE(child, nullptr) << "no child named " << name.toStdString();
    return child;
}

QRect rectOf(QWidget& screen, const QString& name) {
    QWidget* child = namedChild(screen, name);
    if (child == nullptr) return {};
    if (child == &screen) return screen.rect();
    // `mapTo` adds up the offsets of the parents in between, so a child nested several levels deep
    // still gets screen coordinates.
    return QRect(child->mapTo(&screen, QPoint(0, 0)), child->size());
}

QPoint pointOf(QWidget& screen, const QString& name, QPoint offset) {
    return rectOf(screen, name).center() + offset;
}

QColor colourAt(const QImage& render, QWidget& screen, const QString& name, QPoint offset) {
    const QPoint point = pointOf(screen, name, offset);
    if (!render.rect().contains(point)) {
        ADD_FAILURE() << "point " << point.x() << "," << point.y() << " lies outside the render";
        return {};
    }
    return render.pixelColor(point);
}

bool isNearColour(QColor actual, QColor expected, int tolerance) {
    // Each channel is judged alone and alpha is ignored: with a tolerance of 60, a red of 200
    // accepts 140 and above.
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

int countColour(const QImage& render, QRect area, QColor colour, int tolerance) {
    const QRect clipped = area.intersected(render.rect());
    int count = 0;
    // `bottom` and `right` are the last pixels inside, hence `<=`. An area wholly outside the
    // render clips to an empty rectangle and counts 0.
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (isNearColour(render.pixelColor(x, y), colour, tolerance)) ++count;
        }
    }
    return count;
}

::testing::AssertionResult isTextPresent(QWidget& screen, const QImage& render, const QString& name,
                                         const QString& expected, QColor textColour, int tolerance) {
    // Not looked up through `namedChild`, which would record a failure itself; here the caller
    // decides what the result means.
    QWidget* label = screen.objectName() == name ? &screen : screen.findChild<QWidget*>(name);
    if (label == nullptr) return ::testing::AssertionFailure() << "no label named " << name.toStdString();
    // Judged relative to `screen`, so a screen that was rendered without being shown passes too.
    if (!label->isVisibleTo(&screen)) return ::testing::AssertionFailure() << name.toStdString() << " is hidden";
    const QString text = label->property("text").toString();
    if (text != expected) {
        return ::testing::AssertionFailure() << name.toStdString() << " holds \"" << text.toStdString()
                                             << "\", not \"" << expected.toStdString() << "\"";
    }
    const int pixels = countColour(render, rectOf(screen, name), textColour, tolerance);
    if (pixels == 0) {
        return ::testing::AssertionFailure() << name.toStdString() << " shows no pixel of its text colour";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace screen_test
