/*
 * Turns four stored components into a colour and fills the panel with it. The setters store
 * numbers only; setBackgroundColor() queues the conversion, and paint() uses the last converted
 * colour.
 */
#include "widgets/KestView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "widgets/GuiThread.h"

namespace app::widgets {
namespace {

float unitComponent(float value) {
    // std::clamp() would let NaN through, since comparisons with it are false.
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

QColor kestViewColor(float red, float green, float blue, float alpha) {
    // A red of 127.5 becomes 0.5, and 300 is cut to 1.
    return QColor::fromRgbF(unitComponent(red / 255.0f), unitComponent(green / 255.0f),
                            unitComponent(blue / 255.0f), unitComponent(alpha));
}

KestView::KestView(QWidget* parent) : PaintedView(parent) {}

void KestView::setBackgroundColor(const QColor&) {
    queueOnGuiThread(this, [this] {
        m_appliedColor = kestViewColor(m_red, m_green, m_blue, m_alpha);
        update();
    });
}

void KestView::paint(QPainter& painter) {
    if (m_appliedColor.isValid()) painter.fillRect(rect(), m_appliedColor);
}

}  // namespace app::widgets
