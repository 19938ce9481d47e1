/*
 * Moves values between a tab's controls, its MainViewData target and the engine behind the ports.
 * The fill functions load pop-ups from the model or the engine, the take functions carry picks and
 * typed text back into the target, and takeStartFields() gathers what is still only in the fields
 * when a calibration starts. The functions keep no state of their own; they work on what the tab
 * passes in and mostly give an empty port a neutral answer. SetupTabObservers holds the one
 * lasting link, the notification observers, whose add() must be matched by remove() on the same
 * centre.
 */
#include "screens/setup/SetupTabCommon.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>

#include "engine/values/OptionTables.h"
#include "engine/values/PictureModeTable.h"
#include "screens/setup/BrightnessSliderViewController.h"
#include "screens/setup/PopUpRule.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupTexts.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"
#include "widgets/PaintedSlider.h"

namespace app::setup {

PrimaryValues primaryValuesOf(const ClrSpaceTraiangleCoords& c) {
    // This order, x before y for red, green and blue, is what gives each index its meaning in
    // primaryTextsOf() as well.
    return {c.RedX1, c.RedY1, c.GreenX2, c.GreenY2, c.BlueX3, c.BlueY3};
}

std::array<QString, 6> primaryTextsOf(const ClrSpaceTraiangleCoords& coords) {
    const PrimaryValues values = primaryValuesOf(coords);
    std::array<QString, 6> texts;
    // Four decimals are always written, so 0.64 becomes "0.6400" and 0.31271 becomes "0.3127".
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = QString::asprintf("%.4f", values[i]);
    return texts;
}

namespace {
// The option whose white value comes from the text field and not from the model's map;
// takeContrastRatioPick() tests for it.
constexpr std::int32_t kManualContrastOption = 7;
}  // namespace

bool fillInstrumentPopUp(app::widgets::KestPopUpButton& popUp, const SetupTabPorts& ports) {
    const std::vector<std::string> names = ports.calibratorNames ? ports.calibratorNames() : std::vector<std::string>{};
    const std::optional<std::string> selected = ports.readSelectedCalibrator ? ports.readSelectedCalibrator() : std::nullopt;
    const QStringList sorted = sortedCalibratorNames(names);
    const QString chosen = chosenCalibrator(sorted, selected ? QString::fromStdString(*selected) : QString());
    popUp.fillWithChoices(sorted, chosen);
    popUp.updateMenus();
    if (sorted.isEmpty()) {
        // A menu the user has open would otherwise stay up over a pop-up that no longer has
        // choices. The engine's selection is left alone on this path.
        popUp.menu()->close();
        popUp.setEnabled(false);
        return false;
    }
    // Sent on each refill with instruments, even when the choice is unchanged, so that the engine
    // also learns of a fallback to another name after the selected instrument has gone.
    if (ports.setSelectedCalibrator) ports.setSelectedCalibrator(chosen.toStdString());
    popUp.setEnabled(true);
    return true;
}

bool takeInstrumentPick(app::widgets::KestPopUpButton& popUp, const SetupTabPorts& ports, MainViewData& target) {
    const QAction* picked = popUp.selectedItem();
    // Without a selection the target, the title and the engine all stay as they were.
    if (picked == nullptr) return false;
    const std::string name = picked->text().toStdString();
    popUp.setTitle(picked->text());
    target.calibratorInfo = ports.calibratorTypeForName ? ports.calibratorTypeForName(name) : 0;
    if (ports.setSelectedCalibrator) ports.setSelectedCalibrator(name);
    return true;
}

void applyReservationButtonState(app::widgets::KestCustomButton& button, const SetupTabPorts& ports,
                                 const app::shell::PreferenceManager& preferences) {
    const bool scheduler = ports.isAutoSchedulerSupportedMonitor && ports.isAutoSchedulerSupportedMonitor();
    const bool reservation = preferences.getUserPreference().bIsSchedulerReservationOn;
    // The sensor check is passed as a function, so it is asked only if reservationButtonState()
    // calls it. An empty port counts as no sensor.
    const ReservationButtonState state = reservationButtonState(scheduler, reservation, [&ports] {
        return ports.isRequestedCalibratorConnected && ports.isRequestedCalibratorConnected(kBuiltInSensorType);
    });
    button.setMbIsEnabled(state.enabled);
    button.setHidden(!state.shown);
}

// The field pointers are used without a null check: whitePointX and whitePointY must be set when
// whitePointEdit is true, contrastWhite when contrastChoice is.
void takeStartFields(MainViewData& target, const StartFields& fields) {
    if (fields.whitePointEdit) {
        if (target.bManualWhitePoint) {
            const double x = leadingNumber(fields.whitePointX->text());
            const double y = leadingNumber(fields.whitePointY->text());
            // Both coordinates are taken or neither, so a typed x never pairs with an old y:
            // "0.31" beside "abc" changes nothing.
            if (!std::isnan(x) && !std::isnan(y)) {
                target.dManualWhitepointX = x;
                target.dManualWhitepointY = y;
            }
        } else {
            target.dManualWhitepointX = 0.0;
            target.dManualWhitepointY = 0.0;
        }
    }
    target.bContrastRatioSelected = fields.contrastChoice;
    // Written on every start, so a ratio left from an earlier choice is cleared to 0 when the
    // model offers none.
    target.dWhiteContrastRatio = fields.contrastChoice ? leadingInteger(fields.contrastWhite->text()) : 0.0;
}

BrightnessSliderPorts brightnessSliderPorts(UIManager& hub, platform::NotificationCenter& center, const char* tab,
                                            const SetupTabPorts& ports) {
    BrightnessSliderPorts made;
    made.center = &center;
    made.tab = tab;
    // The hub is captured by reference and must outlive the slider that uses these ports.
    made.updateBrightnessRange = [&hub](const BrightnessRangeInfo& range) { hub.updateBrightnessRange(range); };
    made.edidModelName = ports.edidModelName;
    return made;
}

std::optional<std::int32_t> typedBrightnessOnSlider(const app::widgets::KestSlider& slider, std::int32_t value,
                                                    bool excludeBoundary) {
    // The limits themselves count as inside. On a range of 50 to 350, a typed 400 gives nothing
    // with excludeBoundary and 350 without it; 0 gives nothing or 50.
    const bool outside = value < slider.minimum() || value > slider.maximum();
    if (excludeBoundary && outside) return std::nullopt;
    return std::clamp(value, slider.minimum(), slider.maximum());
}

void endTextEntry(QWidget& view, QLineEdit& brightnessField,
                  const std::function<void(std::int32_t value, bool excludeBoundary)>& sendBrightness) {
    // This must come first: handlers of editingFinished may still rewrite the field, and the test
    // below has to see the text they leave.
    endEditing(view, brightnessField);
    // The 0 goes out with excludeBoundary false so that it can be clamped up to the slider's
    // minimum; with true, a range starting above 0 would drop it.
    if (brightnessEntryTakesMinimum(brightnessField.text())) sendBrightness(0, false);
}

void endEditing(QWidget& view, QLineEdit& brightnessField) {
    QWidget* focused = view.focusWidget();
    if (focused != nullptr && view.isAncestorOf(focused)) focused->clearFocus();
    // An edit in progress ends here even when the field never held the focus.
    Q_EMIT brightnessField.editingFinished();
}

bool brightnessEntryTakesMinimum(const QString& text) {
    // The text shown for the maximum is ruled out before the number is read, since a word could
    // otherwise pass for 0.
    return text != brightnessFieldText(kMaximumBrightness) && leadingInteger(text) == 0;
}

bool isFieldBeingEdited(const QWidget& field) {
    const QWidget* window = field.window();
    // Asks the window and not hasFocus(), so the answer stays true while the window is inactive
    // and the field would get the focus back.
    return window != nullptr && window->focusWidget() == &field;
}

void connectSliderDelegate(app::widgets::PaintedSlider& slider, QObject& context, std::function<void()> clicked,
                           std::function<void()> entered, std::function<void()> exited) {
    // Passing the context as receiver makes Qt drop the connection when it is destroyed, so the
    // callbacks may safely use what lives as long as the context.
    QObject::connect(&slider, &app::widgets::PaintedSlider::sliderClicked, &context, std::move(clicked));
    QObject::connect(&slider, &app::widgets::PaintedSlider::mouseEnteredSlider, &context, std::move(entered));
    QObject::connect(&slider, &app::widgets::PaintedSlider::mouseExitedSlider, &context, std::move(exited));
}

void fillPictureModeList(app::widgets::KestPopUpButton& popUp, const std::vector<app::models::T_E_PICTUREMODE>& modes,
                         std::int32_t selected) {
    QStringList titles;
    QList<int> codes;
    for (const auto mode : modes) {
        // Titles and codes grow in step, so the same index in both lists means the same mode. The
        // selection is handed over by title, not by code.
        titles.append(app::values::findStringForPictureMode(mode));
        codes.append(mode);
    }
    fillWithCodes(popUp, titles, codes, app::values::findStringForPictureMode(selected));
}

std::int32_t whiteContrastRatioOf(const app::models::T_S_MONITOR_MODEL_INFORMATION& model, std::int32_t option) {
    const auto& map = model.stContrastRatioInfo.dWhiteContrastRatio;
    // find() keeps a missing option apart from a stored one and works on the const map, which
    // operator[] would not.
    const auto entry = map.find(static_cast<app::models::T_E_CONTRAST_RATIO_OPTION>(option));
    return entry != map.end() ? entry->second : 0;
}

void fillContrastRatioOptions(app::widgets::KestPopUpButton& popUp, app::widgets::KestTextField& white,
                              MainViewData& target, const app::models::T_S_MONITOR_MODEL_INFORMATION& model,
                              bool reset, std::int32_t lastOption) {
    const auto& options = model.stContrastRatioInfo.listContrastRatio;
    // A model without options empties the pop-up and ends here, so even with reset the target and
    // the white field keep their values.
    if (options.empty()) {
        popUp.fillWithChoices({}, QString());
        return;
    }
    QStringList titles;
    QList<int> codes;
    for (const auto option : options) {
        titles.append(app::values::findStringForContrastRatioOption(option));
        codes.append(option);
    }
    QString chosen;
    if (reset) {
        chosen = app::values::findStringForContrastRatioOption(0);
        const std::int32_t ratio = whiteContrastRatioOf(model, 0);
        // Target and field get the same ratio, so a later read of the field gives the number the
        // target already holds.
        target.dWhiteContrastRatio = ratio;
        white.setText(QString::number(ratio));
    } else {
        chosen = app::values::findStringForContrastRatioOption(lastOption);
    }
    fillWithCodes(popUp, titles, codes, chosen);
}

std::optional<std::int32_t> takeContrastRatioPick(app::widgets::KestPopUpButton& popUp, app::widgets::KestTextField& white,
                                                  MainViewData& target,
                                                  const app::models::T_S_MONITOR_MODEL_INFORMATION& model) {
    const auto option = pickedCode(popUp);
    // Returning before the field is touched keeps a manual entry enabled when there is no new
    // pick.
    if (!option) return std::nullopt;
    white.setEnabled(false);
    if (*option == kManualContrastOption) {
        white.setEnabled(true);
        // The field still shows the last ratio, so manual entry starts from it: after an option
        // with 1000, the target stays at 1000 until something else is typed.
        target.dWhiteContrastRatio = leadingInteger(white.text());
    } else {
        const std::int32_t ratio = whiteContrastRatioOf(model, *option);
        target.dWhiteContrastRatio = ratio;
        white.setText(QString::number(ratio));
    }
    return option;
}

void showManualWhitePointSwitchState(QPushButton& button, bool on) {
    // setChecked() works only on a checkable button. It emits toggled() on a change but not
    // clicked(), so a handler of clicked() is not called again from here.
    button.setChecked(on);
    button.setIcon(QIcon(setupImage(on ? QStringLiteral("check_on") : QStringLiteral("check_off"))));
}

void showPreview(QLabel& label, const SetupTabPorts& ports, const char* image, const _SMOCAParamSet& values) {
    const auto rendered = ports.preview ? ports.preview(image, values) : std::nullopt;
    if (rendered && !rendered->isNull()) {
        // The picture is fitted into the label's current size, so the label must have its final
        // geometry: 400 x 300 in a 200 x 200 label becomes 200 x 150.
        label.setPixmap(QPixmap::fromImage(*rendered).scaled(label.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        // Clearing keeps the preview of an earlier target from standing beside new values.
        label.clear();
    }
}

// Each call overwrites the four ids, so remove() has to run before a second add(), or the earlier
// observers could no longer be removed. What the callbacks capture must live until remove().
void SetupTabObservers::add(platform::NotificationCenter& center, const std::string& tab,
                            std::function<void()> calibratorsChanged,
                            std::function<void(std::int32_t brightness)> brightnessPosted,
                            std::function<void()> reservationChanged, std::function<void()> windowClicked) {
    calibrators = center.addObserver("CalibratorListUpdated",
                                     [changed = std::move(calibratorsChanged)](const platform::Notification&) { changed(); });
    brightness = observeBrightnessValueUpdated(
        center, tab, [posted = std::move(brightnessPosted)](std::int32_t value, const std::string&) { posted(value); });
    reservation = center.addObserver("CONFIGURE_RESERVATION_NOTIFICATION",
                                     [changed = std::move(reservationChanged)](const platform::Notification&) { changed(); });
    mouse = center.addObserver("MOUSE_KEY_PRESSED_NOTIFICATION", [clicked = std::move(windowClicked)](const platform::Notification& n) {
        const auto code = n.userInfo.find("MOUSE_KEY_OBJECT_KEY");
        // A press without the key is ignored, and the fallback of -1 keeps a value that is not an
        // integer from passing for code 0.
        if (code != n.userInfo.end() && code->second.toInteger(-1) == 0) clicked();
    });
}

void SetupTabObservers::remove(platform::NotificationCenter& center) {
    // An id of 0 stands for no observer. Setting all four back to 0 afterwards makes a second
    // remove() harmless and leaves the struct ready for another add().
    for (auto id : {calibrators, brightness, reservation, mouse}) {
        if (id != 0) center.removeObserver(id);
    }
    calibrators = brightness = reservation = mouse = 0;
}

}  // namespace app::setup
