#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QString>

#include "models/MonitorModelInformation.h"
#include "platform/NotificationCenter.h"
#include "screens/data/MainViewData.h"
#include "screens/setup/BrightnessSliderViewController.h"
#include "screens/setup/ChromaticityRange.h"
#include "screens/setup/SetupTabPorts.h"

class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
class UIManager;

namespace app::shell {
class PreferenceManager;
}
namespace app::widgets {
class KestCustomButton;
class KestPopUpButton;
class KestSlider;
class KestTextField;
class PaintedSlider;
}

// Steps every set-up tab takes the same way, on its own controls and target.
namespace app::setup {

// Refills the instrument pop-up from the attached instruments (sorted, the
// selection kept while attached, else the first), hands the shown one to the
// engine and enables the pop-up; without instruments closes its menu and
// disables it. Answers whether an instrument is listed (the start button's state).
// A target's primaries in the fields' order, and as the fields show them ("0.6400").
PrimaryValues primaryValuesOf(const ClrSpaceTraiangleCoords& coords);
std::array<QString, 6> primaryTextsOf(const ClrSpaceTraiangleCoords& coords);

bool fillInstrumentPopUp(app::widgets::KestPopUpButton& popUp, const SetupTabPorts& ports);

// The user picked an instrument: shown as the title, its type into the
// target, and made the engine's active instrument. False when nothing is selected.
bool takeInstrumentPick(app::widgets::KestPopUpButton& popUp, const SetupTabPorts& ports, MainViewData& target);

// Shows or hides and enables or disables the reservation button by scheduler
// support, the reservation option and an attached built-in sensor.
void applyReservationButtonState(app::widgets::KestCustomButton& button, const SetupTabPorts& ports,
                                 const app::shell::PreferenceManager& preferences);

// What a start takes from the tab's fields where the model enables them:
// the manual white point (kept when a typed value is not a number; 0 while
// switched off) and the contrast white value.
struct StartFields {
    bool whitePointEdit = false;
    bool contrastChoice = false;
    const app::widgets::KestTextField* whitePointX = nullptr;
    const app::widgets::KestTextField* whitePointY = nullptr;
    const app::widgets::KestTextField* contrastWhite = nullptr;
};
void takeStartFields(MainViewData& target, const StartFields& fields);

// The ports of a tab's brightness slider: posts under the tab's name on the
// tab's centre, its range kept by the hub.
BrightnessSliderPorts brightnessSliderPorts(UIManager& hub, platform::NotificationCenter& center, const char* tab,
                                            const SetupTabPorts& ports);
// A typed brightness on the slider's range: with `excludeBoundary` a value
// outside it is ignored (nothing), otherwise it is clamped.
std::optional<std::int32_t> typedBrightnessOnSlider(const app::widgets::KestSlider& slider, std::int32_t value,
                                                    bool excludeBoundary);
// Ends text entry on a tab: the field holding the focus inside `view` gives it
// up and an edit of `brightnessField` still in progress ends, so what was typed
// is taken first. Then an empty or 0 brightness (never the "Max" text) goes to
// `sendBrightness` with the boundary not excluded: it becomes the slider minimum.
void endTextEntry(QWidget& view, QLineEdit& brightnessField,
                  const std::function<void(std::int32_t value, bool excludeBoundary)>& sendBrightness);
// The first part of it alone: the focus given up and the brightness edit ended.
void endEditing(QWidget& view, QLineEdit& brightnessField);
// The second part's test: an ended brightness entry that is empty or reads 0
// (never the "Max" text) goes to the slider minimum.
bool brightnessEntryTakesMinimum(const QString& text);
// A field the user is typing into: the focus widget of its window.
bool isFieldBeingEdited(const QWidget& field);
// Connects a slider's delegate calls: a click on it, and the pointer entering
// and leaving it. The calls stop with `context`.
void connectSliderDelegate(app::widgets::PaintedSlider& slider, QObject& context, std::function<void()> clicked,
                           std::function<void()> entered, std::function<void()> exited);
// Fills the picture-mode pop-up with the model's modes and shows `selected`.
void fillPictureModeList(app::widgets::KestPopUpButton& popUp, const std::vector<app::models::T_E_PICTUREMODE>& modes,
                         std::int32_t selected);

// The model's white contrast ratio of an option (0 when the model has none).
std::int32_t whiteContrastRatioOf(const app::models::T_S_MONITOR_MODEL_INFORMATION& model, std::int32_t option);
// Fills the contrast-ratio pop-up with the model's options: with `reset`
// option 0, whose white ratio goes into the target and the white field;
// otherwise `lastOption`, the target left alone.
void fillContrastRatioOptions(app::widgets::KestPopUpButton& popUp, app::widgets::KestTextField& white,
                              MainViewData& target, const app::models::T_S_MONITOR_MODEL_INFORMATION& model,
                              bool reset, std::int32_t lastOption);
// The user's pick of a contrast ratio: "Manual" enables the white field and
// takes its number, the others the model's ratio. Answers the option (nothing
// for the option already shown).
std::optional<std::int32_t> takeContrastRatioPick(app::widgets::KestPopUpButton& popUp, app::widgets::KestTextField& white,
                                                  MainViewData& target,
                                                  const app::models::T_S_MONITOR_MODEL_INFORMATION& model);

// The manual white point switch: its checked state and its "check_on" / "check_off" image.
void showManualWhitePointSwitchState(QPushButton& button, bool on);

// The engine's preview of the named picture, scaled into the label; emptied when it fails.
void showPreview(QLabel& label, const SetupTabPorts& ports, const char* image, const _SMOCAParamSet& values);

// A tab's observers: the instrument list, its own slider's brightness, the
// reservation option, and the window's mouse presses (code 0 ends text entry).
struct SetupTabObservers {
    void add(platform::NotificationCenter& center, const std::string& tab, std::function<void()> calibratorsChanged,
             std::function<void(std::int32_t brightness)> brightnessPosted, std::function<void()> reservationChanged,
             std::function<void()> windowClicked);
    void remove(platform::NotificationCenter& center);

    platform::NotificationCenter::ObserverId calibrators = 0;
    platform::NotificationCenter::ObserverId brightness = 0;
    platform::NotificationCenter::ObserverId reservation = 0;
    platform::NotificationCenter::ObserverId mouse = 0;
};

}  // namespace app::setup
