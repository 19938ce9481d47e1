#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

class QWidget;

namespace screen_test {

// The named child of `screen` (searched recursively); fails the test when absent.
QWidget* namedChild(QWidget& screen, const QString& name);

// The rectangle of a named child in the screen's (and its render's) coordinates.
QRect rectOf(QWidget& screen, const QString& name);

// The point at the centre of a named child, moved by `offset`.
QPoint pointOf(QWidget& screen, const QString& name, QPoint offset = {});

// The colour the render shows at that point.
QColor colourAt(const QImage& render, QWidget& screen, const QString& name, QPoint offset = {});

// Colours within `tolerance` on each channel.
bool isNearColour(QColor actual, QColor expected, int tolerance);

// Number of pixels of `area` within `tolerance` of `colour`.
int countColour(const QImage& render, QRect area, QColor colour, int tolerance);

// A text is present: the named label (a QLabel or anything with a "text"
// property) is visible, holds `expected` (a key or the text), and its rectangle
// in the render holds pixels of the text colour.
::testing::AssertionResult isTextPresent(QWidget& screen, const QImage& render, const QString& name,
                                         const QString& expected, QColor textColour, int tolerance = 60);

}  // namespace screen_test
