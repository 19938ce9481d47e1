#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What the run screens' instrument preparation asks of the application
// manager (`PreparationPorts`) and of the screen that shows it
// (`PreparationScreen`). An empty port answers as "nothing there".
namespace app::prep {

// Instrument calls answer the manager's code: 0 for success, except the
// CA-410 channel calls, whose success is 30.
struct PreparationPorts {
    std::function<std::int32_t()> selectedCalibratorType;
    // The instrument's own start-up calibration (white tile and the like).
    std::function<int()> calibrateCalibrator;
    std::function<int(const std::string& channelTitle)> setCalibrationChannel;
    std::function<int()> executeZeroCalibration;
    std::function<int()> unInitCalibrator;
    // Selects the instrument afresh on its port; a CA-410 with its probe channel.
    std::function<int(std::int32_t type, std::optional<std::int32_t> channel)> setActiveCalibrator;
    std::function<int(std::uint16_t& position)> diffuserPosition;
    // 2 into the measuring position, 1 out of it (built-in sensor only).
    std::function<int(std::int32_t position)> moveSensor;
    std::function<int()> checkAimingLights;
    std::function<void(std::int32_t channel)> updateSelectCAChannel;
    // The target's instrument is among the attached ones.
    std::function<bool()> isCalibratorConnected;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("selectedCalibratorType", selectedCalibratorType);
        visit("calibrateCalibrator", calibrateCalibrator);
        visit("setCalibrationChannel", setCalibrationChannel);
        visit("executeZeroCalibration", executeZeroCalibration);
        visit("unInitCalibrator", unInitCalibrator);
        visit("setActiveCalibrator", setActiveCalibrator);
        visit("diffuserPosition", diffuserPosition);
        visit("moveSensor", moveSensor);
        visit("checkAimingLights", checkAimingLights);
        visit("updateSelectCAChannel", updateSelectCAChannel);
        visit("isCalibratorConnected", isCalibratorConnected);
    }
};

// The screen's side. Texts are localisation keys.
struct PreparationScreen {
    std::function<void(const std::string& key)> showErrorPopUp;
    std::function<void(const std::string& key)> setInfoKey;
    // The calibration screen's align-and-next instruction text.
    std::function<void()> setAlignInfoText;
    std::function<void(const std::string& pictureName)> setPicture;
    std::function<void()> hideInitialize;
    std::function<void(bool on)> enableInitialize;
    std::function<void(bool on)> enableNext;
    // Button tracking: off while the instrument is being prepared.
    std::function<void(bool on)> setTracking;
    // The CA-410 panel's shown channel title.
    std::function<std::string()> channelTitle;
    std::function<void()> hideChannelPanel;
    std::function<void()> updatePatchViewPosition;
    std::function<void()> hidePictureModePanel;
    // Runs `then` on the GUI thread after `delay` on the platform clock.
    std::function<void(std::chrono::milliseconds delay, std::function<void()> then)> after;
    // Runs `task` on the GUI thread after what is queued there.
    std::function<void(std::function<void()> task)> post;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("showErrorPopUp", showErrorPopUp);
        visit("setInfoKey", setInfoKey);
        visit("setAlignInfoText", setAlignInfoText);
        visit("setPicture", setPicture);
        visit("hideInitialize", hideInitialize);
        visit("enableInitialize", enableInitialize);
        visit("enableNext", enableNext);
        visit("setTracking", setTracking);
        visit("channelTitle", channelTitle);
        visit("hideChannelPanel", hideChannelPanel);
        visit("updatePatchViewPosition", updatePatchViewPosition);
        visit("hidePictureModePanel", hidePictureModePanel);
        visit("after", after);
        visit("post", post);
    }
};

}  // namespace app::prep
