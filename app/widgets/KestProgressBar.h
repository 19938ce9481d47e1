#pragma once

#include <cstdint>

#include "widgets/PaintedView.h"

class QVariantAnimation;

namespace app::widgets {

// The run progress bar: a dark track with a translucent red buffer bar and the
// red main bar over it, each as wide as its percentage of the track. Values are
// not clamped; a bar wider than the track is cut off at the widget's edge.
class KestProgressBar : public PaintedView {
    Q_OBJECT
public:
    static constexpr int kAnimationMilliseconds = 250;

    explicit KestProgressBar(QWidget* parent = nullptr);

    // Stores both percentages and animates the bars to them, later, on the GUI
    // thread, in call order. May be called from any thread; an update that
    // arrives after the bar has gone is dropped.
    void updateProgressBar(std::int32_t mainPercentage, std::int32_t bufferPercentage);

    std::int32_t mainProgressValue() const { return m_mainValue; }
    std::int32_t bufferProgressValue() const { return m_bufferValue; }
    // The bars' current widths; they take the track's size at each update.
    double mainBarWidth() const { return m_mainWidth; }
    double bufferBarWidth() const { return m_bufferWidth; }
    // The animations, for tests that move their time by hand.
    QVariantAnimation& mainBarAnimation() { return *m_mainAnimation; }
    QVariantAnimation& bufferBarAnimation() { return *m_bufferAnimation; }

Q_SIGNALS:
    // Sent on the GUI thread when an update is applied, before the bars move.
    void progressApplied(std::int32_t mainPercentage, std::int32_t bufferPercentage);

protected:
    void paint(QPainter& painter) override;

private:
    void applyProgress(std::int32_t mainPercentage, std::int32_t bufferPercentage);
    QVariantAnimation* makeBarAnimation(double& width);

    std::int32_t m_mainValue = 0;
    std::int32_t m_bufferValue = 0;
    double m_mainWidth = 0;
    double m_bufferWidth = 0;
    double m_barHeight = 0;
    QVariantAnimation* m_mainAnimation;
    QVariantAnimation* m_bufferAnimation;
};

// The width of a bar of `percentage` on a track `trackWidth` wide.
double progressBarWidth(double trackWidth, std::int32_t percentage);

}  // namespace app::widgets
