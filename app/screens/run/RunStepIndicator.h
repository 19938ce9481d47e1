#pragma once

#include <array>
#include <cstdint>

#include <QColor>
#include <QString>
#include <QWidget>

#include "screens/run/RunIndicatorTables.h"

class QLabel;
class QVariantAnimation;

namespace app::run {

// The calibration run screen's step indicator: the four step lists (one
// shown, the run's calibration mode's), each step a tick mark and a caption,
// and the stage picture of the step the engine works on, drawn in code and
// turning while it animates. Each tick and caption is a child of its own name.
class RunStepIndicator final : public QWidget {
public:
    explicit RunStepIndicator(QWidget* parent = nullptr);

    // Shows the list of a calibration mode (none for another mode).
    void showList(std::int32_t calibrationMode);
    void setLeading(int leading);
    void hideAllTicks();
    // Gives an entry's row its height in the list or none (0: the row and
    // its tick take no room and the rows below move up).
    void setRowCollapsed(int entry, bool collapsed);
    // The entry's row belongs to the shown list and has its height.
    bool isRowShown(int entry) const;
    // Shows the entry's tick and lights its caption; other values do nothing.
    void lightEntry(int entry);
    bool isTickShown(int entry) const;
    QColor captionColour(int entry) const;

    // The stage picture by its name; it animates until stopped.
    void setStagePicture(const QString& name);
    QString stagePicture() const { return m_stageName; }
    void stopStageAnimation();
    bool isStageAnimating() const;

    static QColor reachedCaptionColour() { return {kReachedCaptionRed, kReachedCaptionGreen, kReachedCaptionBlue}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void drawStage(double turn);

    std::array<QLabel*, kIndicatorEntries> m_ticks{};
    std::array<QLabel*, kIndicatorEntries> m_captions{};
    std::array<bool, kIndicatorEntries> m_collapsed{};
    QLabel* m_stage = nullptr;
    QVariantAnimation* m_stageTurn = nullptr;
    QString m_stageName;
    std::int32_t m_mode = 0;
    int m_leading = 62;
};

}  // namespace app::run
