/*
 * Animates two bar widths towards percentages of the widget's width and paints them over a track.
 * An update is queued to the GUI thread, where applyProgress() stores the values and restarts both
 * animations. Each animation step then writes its bar's current width and asks for a repaint.
 */
#include "widgets/KestProgressBar.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

#include "widgets/GuiThread.h"
#include "widgets/Theme.h"
#include "widgets/YUpGeometry.h"

namespace app::widgets {

double progressBarWidth(double trackWidth, std::int32_t percentage) {
    // On a track 400 wide, 25 gives 100 and 150 gives 600, beyond the track's end.
    return trackWidth * static_cast<double>(percentage) / 100.0;
}

KestProgressBar::KestProgressBar(QWidget* parent)
    : PaintedView(parent), m_mainAnimation(makeBarAnimation(m_mainWidth)),
      m_bufferAnimation(makeBarAnimation(m_bufferWidth)) {
    setPreferredSize(QSize(400, 6));
}

// The handler keeps its reference to `width` after this call returns, so it must be a member of
// the bar; a local variable would dangle.
QVariantAnimation* KestProgressBar::makeBarAnimation(double& width) {
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(kAnimationMilliseconds);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, &width](const QVariant& value) {
        width = value.toDouble();
        update();
    });
    return animation;
}

void KestProgressBar::updateProgressBar(std::int32_t mainPercentage, std::int32_t bufferPercentage) {
    queueOnGuiThread(this, [bar = QPointer<KestProgressBar>(this), mainPercentage, bufferPercentage] {
        if (bar) bar->applyProgress(mainPercentage, bufferPercentage);
    });
}

void KestProgressBar::applyProgress(std::int32_t mainPercentage, std::int32_t bufferPercentage) {
    m_mainValue = mainPercentage;
    m_bufferValue = bufferPercentage;
    m_barHeight = height();
    const auto animate = [this](QVariantAnimation& animation, double from, std::int32_t percentage) {
        animation.stop();
        // Starting from the width now shown lets an update that arrives in mid-run carry on from
        // there instead of jumping back.
        animation.setStartValue(from);
        animation.setEndValue(progressBarWidth(width(), percentage));
        animation.start();
    };
    animate(*m_mainAnimation, m_mainWidth, mainPercentage);
    animate(*m_bufferAnimation, m_bufferWidth, bufferPercentage);
    Q_EMIT progressApplied(mainPercentage, bufferPercentage);
}

void KestProgressBar::paint(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    const Theme& colours = theme();
    painter.fillRect(rect(), colours.progressTrack);
    const auto barRect = [this](double barWidth) { return yUpRect(QRectF(0, 0, barWidth, m_barHeight), height()); };
    // The buffer goes first so that the main bar covers it. A zero or negative width draws
    // nothing.
    if (m_bufferWidth > 0) painter.fillRect(barRect(m_bufferWidth), colours.progressBuffer);
    if (m_mainWidth > 0) painter.fillRect(barRect(m_mainWidth), colours.progressBar);
}

}  // namespace app::widgets
