#pragma once

#include <functional>

#include <QPointer>
#include <QSize>
#include <QWidget>

#include "widgets/KestMainWindowContentView.h"

namespace app::widgets {
class CustomImageButton;
}

namespace app::window {

// The main window: a frameless window whose content view paints the textured
// body, with its own close and minimise buttons above a container in which the
// screens are placed. A click on the bare background is reported.
class KestMainWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kWindowSize{1100, 720};
    static constexpr int kCornerRadius = 10;

    explicit KestMainWindow(QWidget* parent = nullptr);

    QWidget* contentView() const { return m_contentView; }
    QWidget* mainContentView() const { return m_mainContentView; }
    QWidget* closeButton() const;

    // Rounded corners on the content view (windowed) or none (full screen).
    void setRounded(bool rounded);
    bool isRounded() const { return m_rounded; }
    // Offset of the content from the window's top: 0 windowed, negative in full screen.
    void setContentTopOffset(int offset);
    // Enabled at full strength, or disabled and drawn at half strength.
    void setCloseButtonEnabled(bool enabled);
    void setButtonTracking(bool on);

    // A view laid over the whole window (a run screen or the tutorial), less
    // `bottomMargin` points at the bottom; null takes the cover away.
    void setCoverView(QWidget* view, int bottomMargin = 0);
    QWidget* coverView() const { return m_coverView; }

    std::function<void()> onBackgroundClick;
    std::function<void()> onCloseClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    app::widgets::KestMainWindowContentView* m_contentView;
    QWidget* m_mainContentView;
    app::widgets::CustomImageButton* m_closeButton;
    app::widgets::CustomImageButton* m_minimizeButton;
    bool m_rounded = true;
    QPointer<QWidget> m_coverView;
    int m_coverBottomMargin = 0;
};

}  // namespace app::window
