#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "facade/FacadeEnvironment.h"
#include "shell/hub/IEngineFacadeQueries.h"

class UIManager;

namespace app::facade {

class OrbelEngine;

// The hub's view of the facade. The two answers the facade does not keep (the
// instrument list's and the application delegate's) come from the functions
// given; without them they are NO and 0.
class FacadeQueries final : public IEngineFacadeQueries {
public:
    struct Sources {
        std::function<bool()> isSameKindOfCalibratorAttached;
        std::function<std::int64_t()> menuTypeSavedForPictureModeChange;
    };

    FacadeQueries(const OrbelEngine& engine, Sources sources) : m_engine(engine), m_sources(std::move(sources)) {}

    std::optional<std::string> currentMonitorModelName() const override;
    std::uint32_t currentDisplayId() const override;
    bool is3DLUTSupportedMonitor() const override;
    std::uint16_t peakBrightness(std::int32_t pictureMode) const override;
    bool isSameKindOfCalibratorAttached() const override;
    std::int32_t initializationStatus() const override;
    bool isPictureModeChangeOnCalibrationSuccess() const override;
    bool isPictureModeChangeOnValidationSuccess() const override;
    std::int64_t menuTypeSavedForPictureModeChange() const override;

private:
    const OrbelEngine& m_engine;
    Sources m_sources;
};

// The facade's requests to the user interface, carried out by the hub.
class UIManagerFacadeHub final : public IFacadeHub {
public:
    // What only the main window can do; a request without a handler is logged.
    struct WindowRequests {
        std::function<void()> showBusyAnimation;
        std::function<void()> restoreMultiEdidResultPage;
    };

    explicit UIManagerFacadeHub(UIManager& hub, WindowRequests window = {})
        : m_hub(hub), m_window(std::move(window)) {}

    void showBusyAnimation() override;
    void movePellAppToMainScreen() override;
    void handleDisplayChange() override;
    void restoreMultiEdidResultPage() override;
    void showErrorDialog(const std::string& message, std::function<void()> onClose) override;
    void monitorUSBCablePluggedIn() override;
    void monitorUSBCablePluggedOut() override;

private:
    UIManager& m_hub;
    WindowRequests m_window;
};

}  // namespace app::facade
