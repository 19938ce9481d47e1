/*
 * Joins the engine facade and the user interface hub in both directions. FacadeQueries answers the
 * hub's questions, mostly by asking the engine at each call, so nothing is cached here.
 * UIManagerFacadeHub carries the engine's requests the other way, to the hub or to the handlers of
 * the main window. Both hold plain references, so the engine and the hub must outlive them.
 */
#include "facade/HubConnection.h"

#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "shell/hub/UIManager.h"

namespace app::facade {

std::optional<std::string> FacadeQueries::currentMonitorModelName() const { return m_engine.currentMonitorModelName(); }

std::uint32_t FacadeQueries::currentDisplayId() const { return m_engine.currentDisplayId(); }

bool FacadeQueries::is3DLUTSupportedMonitor() const { return m_engine.is3DLUTSupportedMonitor(); }

std::uint16_t FacadeQueries::peakBrightness(std::int32_t pictureMode) const {
    auto* manager = m_engine.m_ptrObjMCCAppManager();
    unsigned short current = 0;
    unsigned short maximum = 0;
    // A missing manager and a non-zero status both give 0, so a caller cannot tell them from a
    // real reading of 0. The maximum is fetched only because the call fills both values.
    if (manager == nullptr || manager->GetPeakBrightnessForPictureMode(pictureMode, &current, &maximum) != 0) return 0;
    return current;
}

bool FacadeQueries::isSameKindOfCalibratorAttached() const {
    return m_sources.isSameKindOfCalibratorAttached && m_sources.isSameKindOfCalibratorAttached();
}

std::int32_t FacadeQueries::initializationStatus() const { return m_engine.readPellInitializationStatus(); }

bool FacadeQueries::isPictureModeChangeOnCalibrationSuccess() const {
    return m_engine.isPictureModeChangeOnCalibrationSuccess();
}

bool FacadeQueries::isPictureModeChangeOnValidationSuccess() const {
    return m_engine.isPictureModeChangeOnValidationSuccess();
}

std::int64_t FacadeQueries::menuTypeSavedForPictureModeChange() const {
    return m_sources.menuTypeSavedForPictureModeChange ? m_sources.menuTypeSavedForPictureModeChange() : 0;
}

void UIManagerFacadeHub::showBusyAnimation() {
    if (m_window.showBusyAnimation) {
        m_window.showBusyAnimation();
    } else {
        platform::log::plain("OrbelEngine: busy animation requested without a main window");
    }
}

void UIManagerFacadeHub::movePellAppToMainScreen() { m_hub.movePellAppToMainScreenUM(); }

void UIManagerFacadeHub::handleDisplayChange() { m_hub.handleDisplayChange(); }

void UIManagerFacadeHub::restoreMultiEdidResultPage() {
    if (m_window.restoreMultiEdidResultPage) {
        m_window.restoreMultiEdidResultPage();
    } else {
        platform::log::plain("OrbelEngine: multi-EDID result page restore requested without a main window");
    }
}

void UIManagerFacadeHub::showErrorDialog(const std::string& message, std::function<void()> onClose) {
    // The hub passes two numbers when the dialog closes; they are dropped, so whichever way it
    // closes leads to the same onClose. An empty onClose is allowed.
    m_hub.showErrorDialog(message, [onClose = std::move(onClose)](std::int32_t, std::int32_t) {
        if (onClose) onClose();
    });
}

void UIManagerFacadeHub::monitorUSBCablePluggedIn() { m_hub.monitorUSBCablePluggedIn(); }

void UIManagerFacadeHub::monitorUSBCablePluggedOut() { m_hub.monitorUSBCablePluggedOut(); }

}  // namespace app::facade
