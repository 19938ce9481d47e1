#pragma once

#include <cstdint>
#include <functional>

#include "shell/events/EventPorts.h"

class UIManager;

namespace app::events {

// The windows the event handling asks of, on the user-interface hub. What the
// hub does not reach (the error pop-up's state, the busy indicators, the tray
// menu) comes from the functions given; a missing one does nothing (or answers NO).
class HubShellWindows final : public IShellWindows {
public:
    struct Extras {
        std::function<bool()> isErrorDialogOpen{};
        std::function<void()> showAnimation{};
        std::function<void()> removeAnimation{};
        std::function<void(bool hide)> hideTrayMenuDuringAppInit{};
        std::function<void(std::int32_t state)> enableTrayMenu{};
        std::function<void()> showResolutionWindow{};
        std::function<void(bool show)> updateCancelCalibrationAnimation{};
        std::function<void(bool show)> updateCancelValidationAnimation{};
        // The automatic calibration flow: resume after its peak-brightness
        // display change; put the window back as it was.
        std::function<void()> startAutoCalibrationAfterSetPeakBrightnessDisplayChange{};
        std::function<void()> restoreWindowStateAfterAutoCalibration{};
    };

    HubShellWindows(UIManager& hub, Extras extras) : m_hub(hub), m_extras(std::move(extras)) {}

    bool isErrorDialogOpen() const override;
    void closeErrorDialog() override;
    void showAnimation() override;
    void removeAnimation() override;
    void hideTrayMenuDuringAppInit(bool hide) override;
    void enableTrayMenu(std::int32_t state) override;
    void closeConfigureReservationPopUp() override;
    void handleDisplayChange() override;
    void showResolutionWindow() override;
    void startAutoCalibrationAfterSetPeakBrightnessDisplayChange() override {
        if (m_extras.startAutoCalibrationAfterSetPeakBrightnessDisplayChange) {
            m_extras.startAutoCalibrationAfterSetPeakBrightnessDisplayChange();
        }
    }
    bool isAutoCalibrationInterruptedForPeakBrightness() const override;
    void restoreWindowStateAfterAutoCalibration() override {
        if (m_extras.restoreWindowStateAfterAutoCalibration) m_extras.restoreWindowStateAfterAutoCalibration();
    }
    bool isCalibrationProcessViewOpen() const override;
    bool isValidationProcessViewOpen() const override;
    bool isCalibrationResultViewOpen() const override;
    bool isValidationResultViewOpen() const override;
    bool isTutorialOpen() const override;
    void closeCalibrationProcessViewController(bool showResult, bool clearPattern) override;
    void closeValidationProcessViewController(bool showResult) override;
    void closeCalibrationResultUI() override;
    void closeValidationResultUI() override;
    void closeTutorialViewController() override;
    void updateCancelCalibrationAnimation(bool show) override;
    void updateCancelValidationAnimation(bool show) override;
    std::uint32_t currentWindowDisplayId() const override;

private:
    bool isOnScreen(std::int32_t state) const;

    UIManager& m_hub;
    Extras m_extras;
};

}  // namespace app::events
