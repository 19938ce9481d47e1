#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QString>

#include "shell/window/MainViewPorts.h"
#include "shell/window/ScreenControllers.h"

class QLabel;
class QWidget;
class UIManager;

namespace platform {
class NotificationCenter;
}
namespace app::widgets {
class KestCustomButton;
}

namespace app::window {

// The main view: a strip of seven tab buttons and a content area holding one
// set-up screen (made on first use and kept), or the message that the
// connected monitors cannot be calibrated. Every choice is recorded in the hub.
class MainViewController final : public IMainViewController {
public:
    enum Tab { k1DLUT, kDICOM, k3DLUT, kHDR, kValidation, kSettings, kTutorial, kTabCount };
    static constexpr int kRowHeight = 44;
    // The tab strip's width, margin and row spacing: the set-up tab beside it
    // gets the rest of the window.
    static constexpr int kStripWidth = 140;
    static constexpr int kStripMargin = 8;
    static constexpr int kStripSpacing = 4;

    MainViewController(UIManager& hub, MainViewPorts ports, IMainViewDelegate* delegate,
                       platform::NotificationCenter* center = nullptr);
    ~MainViewController() override;
    MainViewController(const MainViewController&) = delete;
    MainViewController& operator=(const MainViewController&) = delete;

    QWidget* view() override;
    void enableTracking(bool enable) override;
    void initializeView(bool dropManualWhitePoint) override;
    void updatedSupportedCalibrationForMonitor(const std::vector<std::int32_t>& hidden) override;
    void updateViewWithDesiredView() override;
    void open3DLUTTabView() override;
    void openDICOMTabView() override;
    void updateBrightnessSlider(std::int32_t brightness) override;
    void selectTab(std::int64_t menuType) override;

    void viewWillAppear();
    void loadDesiredView(std::int32_t state);
    void updateValidationButtonState();
    void updateLastCalibratedDetails();

    // Button actions.
    void btn1DLUTClicked();
    void btnDICOMClicked();
    void btn3DLUTClicked();
    void btnHDRLUTClicked();
    void btnValidationClicked();
    void btnSettingsClicked();
    void btnTutorialClicked();

    // State, for the window and tests.
    int rowHeight(Tab tab) const { return m_rowHeights[tab]; }
    bool isSelected(Tab tab) const;
    bool isEnabled(Tab tab) const;
    bool isTracking(Tab tab) const;
    ISetupScreenController* setupScreen(std::int32_t state) const;
    // The set-up screen whose view is in the content area, or null.
    ISetupScreenController* shownSetupScreen() const;
    bool isExceptionShown() const;
    QString exceptionText() const;
    QString lastCalibrationDateText() const;
    QString lastCalibrationInstrumentText() const;
    app::widgets::KestCustomButton* button(Tab tab) const { return m_buttons[tab]; }

private:
    void resetPreviousButtonSelection();
    void resetAllTabs();
    void removeTabViews();
    void hideLastCalibrationInfo(bool hide);
    void updateDefaultDesiredView();
    void select(Tab tab);
    bool isPictureModeChangePending() const;
    void showException(std::int64_t kind, bool withBlock);
    void peakBrightnessIdle();
    void animation(bool on);
    // A click on the 3D LUT or HDR tab: nothing when it is already current.
    void openCalibrationTab(Tab tab, std::int32_t mode, std::int64_t menu, std::int32_t state);

    UIManager& m_hub;
    MainViewPorts m_ports;
    IMainViewDelegate* m_delegate;
    platform::NotificationCenter* m_center;
    std::uint64_t m_observer = 0;
    std::unique_ptr<QWidget> m_view;
    QWidget* m_mainContentView;
    QLabel* m_cMonitorExceptionContentLabel;
    QLabel* m_objLblInformation;
    QLabel* m_LblLastCalibrationDate;
    QLabel* m_LblLastCalibrationCalibrator;
    std::array<app::widgets::KestCustomButton*, kTabCount> m_buttons{};
    std::array<int, kTabCount> m_rowHeights{};
    std::map<std::int32_t, std::unique_ptr<ISetupScreenController>> m_setupScreens;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::window
