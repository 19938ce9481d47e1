#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QBrush>
#include <QWidget>

#include "screens/run/RunIndicatorTables.h"

class QLabel;
class QVariantAnimation;

namespace app::run {
class RunStepIndicator;
}
namespace app::widgets {
class CalibrationProcessView;
class KestAttributedTextField;
class KestCustomButton;
class KestProgressBar;
}  // namespace app::widgets

namespace app::run {

// A background panel of the run screen: painted in the screen's body pattern,
// or in a plain colour while a panel-frequency patch blacks the screen out.
class BackdropView final : public QWidget {
public:
    explicit BackdropView(const char* name, QWidget* parent);
    void setBackdrop(const QBrush& brush);
    const QBrush& backdrop() const { return m_brush; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush m_brush;
};

// The body pattern of the run screens, drawn in code.
QBrush bodyPattern();

// The run screens' frame, built in code: the instruction picture and text, the
// column of Cancel, Initialize, Next and Back, the hot-key hint, the progress
// controls (normal and compact), the cancel animation, the patch view at the
// centre and the background panels. Each outlet is a child of its own name.
// Button rows take their height (30 shown, 0 removed) and a removed row hides
// its button.
class RunWizardView final : public QWidget {
public:
    enum Row { kCancelRow, kInitializeRow, kNextRow, kBackRow, kRowCount };

    explicit RunWizardView(QWidget* parent = nullptr);

    void setRowHeight(Row row, int height);
    int rowHeight(Row row) const { return m_rowHeights[row]; }
    // The spacings between Cancel and Initialize and between Initialize and Next.
    void setRowSpacings(int cancelToInitialize, int initializeToNext);
    int cancelToInitializeSpacing() const { return m_cancelToInitialize; }
    // The compact layout's middle view: vertical offset and height.
    void setMiddleView(int centreOffset, int height);
    // The compact form of internal-pattern monitors: the compact information, bar and
    // time left in place of the patch area, the picture and the normal controls, in a
    // middle view 440 high 188 above the centre; or back to the full form.
    void showCompactForm(bool compact);
    int middleViewHeight() const { return m_middleHeight; }

    widgets::KestCustomButton* button(Row row) const { return m_buttons[row]; }
    // Turns the row's button on or off: the panels' and the preparation's button ports.
    std::function<void(bool on)> buttonSwitch(Row row) const;

    // Takes the CR-100's user-calibration panel into the column, where the
    // CA-410's channel panel stands (the two instruments never meet).
    void setUserCalibrationPanel(QWidget* panel);

    // The layout constants of a screen size.
    void applyLayout(const RunLayout& layout);
    const RunLayout& appliedLayout() const { return m_layout; }

    // Where the patch view stands for the selected instrument (`calibratorType`):
    // the instruction picture is hidden; the built-in sensor (19), which looks
    // at the screen near its top edge, moves the patch view by minus half of
    // the top holder's origin y, which centres it on the band above the
    // holder's lower edge. The offset stays until the frame is gone.
    void updateColorPatchViewPosition(std::int32_t calibratorType);
    // The patch view's centre below (positive) or above the frame's centre.
    int patchCentreOffset() const { return m_patchCentreOffset; }
    // The top holder's origin y, counted up from the frame's bottom edge to
    // the holder's lower edge, as the layout constants count their spaces.
    int topHolderOriginY() const;

    // The cancel animation: the spinner turns about its centre once every 0.5 s until stopped.
    void startSpinner();
    void stopSpinner();
    bool isSpinning() const;

    // The view above the patch area (it draws nothing).
    QWidget* topHolder = nullptr;
    widgets::CalibrationProcessView* patchView = nullptr;
    QLabel* patchText = nullptr;
    QLabel* picture = nullptr;
    widgets::KestAttributedTextField* info = nullptr;
    widgets::KestAttributedTextField* cancelHint = nullptr;
    widgets::KestProgressBar* progressBar = nullptr;
    widgets::KestAttributedTextField* timeRemaining = nullptr;
    QWidget* compactPanel = nullptr;
    widgets::KestAttributedTextField* compactInfo = nullptr;
    widgets::KestProgressBar* compactProgressBar = nullptr;
    widgets::KestAttributedTextField* compactTimeRemaining = nullptr;
    QLabel* animation = nullptr;
    BackdropView* tabView = nullptr;
    RunStepIndicator* steps = nullptr;  // inside the tab view
    QWidget* channelPanel = nullptr;
    QWidget* targetPanelNormal = nullptr;
    QWidget* targetPanelPictureMode = nullptr;
    // The seven panels a panel-frequency patch blacks out, the tab view among them.
    std::array<BackdropView*, 7> backdrops{};

    // The target panels' rows took new texts: the panels take the width their rows need.
    void fitTargetPanels() { layOut(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    std::array<widgets::KestCustomButton*, kRowCount> m_buttons{};
    QVariantAnimation* m_spin = nullptr;
    QWidget* m_userCalibrationPanel = nullptr;
    std::array<int, kRowCount> m_rowHeights{};
    int m_cancelToInitialize = 10;
    int m_initializeToNext = 10;
    int m_middleOffset = 0;
    int m_middleHeight = 0;
    int m_patchCentreOffset = 0;
    RunLayout m_layout;
};

}  // namespace app::run
