#pragma once

#include <array>
#include <functional>
#include <string>
#include <memory>

#include <QPointer>

#include "screens/lut3d_hdr/Lut3dTabState.h"
#include "screens/setup/BrightnessSliderViewController.h"
#include "screens/lut3d_hdr/ProfileChooser.h"
#include "shell/window/ScreenControllers.h"


namespace app::widgets {
class KestPopUpButton;
class KestSlider;
class KestTextField;
}

namespace app::lut3d_hdr {

class SetupTabView;
class ContrastRatioChoice;
class RadioTitle;

// The 3D LUT set-up tab: its view built in code, its state, and the brightness
// slider of the connected model. The view loads when the tab is made.
class _3DLUTCalibrationViewController final : public app::window::ISetupScreenController,
                                              public setup::BrightnessSliderViewControllerDelegate {
public:
    static constexpr const char* kName = "_3DLUTCalibrationViewController";

    // `slider`: the brightness slider's ports (its tab name is set here).
    _3DLUTCalibrationViewController(SetupTabPorts ports, setup::BrightnessSliderPorts slider);
    ~_3DLUTCalibrationViewController() override;

    QWidget* view() override;
    void initializeView(bool reset) override;
    void enableTracking(bool on) override;
    void sliderClickedBrightnessController() override;

    Lut3dTabState& state() { return *m_state; }
    SetupTabView& tabView() const;
    setup::BrightnessSliderViewController& slider() const { return *m_slider; }

    // The view appears and disappears (its show and hide).
    void viewWillAppear();
    void viewWillDisappear();

    // Button and pop-up actions.
    void onFastModeSelected();
    void onAccurateModeSelected();
    void selectCalibrator();
    // The colour-temperature and gamma sliders' delegate calls: a click ends
    // text entry; the pointer entering or leaving ends it too, unless a white
    // point entry is being edited.
    void sliderClicked();
    void mouseEnteredSlider();
    void mouseExitedSlider();
    // The profile chooser (a window-modal file dialog unless replaced).
    void setProfileChooser(std::shared_ptr<ProfileChooser> chooser) { m_chooser = std::move(chooser); }

    // Copies the state onto the widgets.
    void refreshView();

private:
    std::shared_ptr<ProfileChooser> m_chooser = makeFileDialogProfileChooser();
    void buildOwnChildren();
    void buildTargetControls();
    void connectTargetControls();
    void showTargetControls();
    // The controls that take the dark look: the two pull-downs, and on layout kind 2 the two sliders.
    void applyDarkAppearance();
    // Ends the editing of the view's fields and hands the brightness entry's text to the state.
    void endTextEditing();
    void endTextEntryUnlessWhitePointEdited();
    Lut3dSliderPort sliderPort();

    QPointer<SetupTabView> m_view;
    std::unique_ptr<setup::BrightnessSliderViewController> m_slider;
    std::unique_ptr<Lut3dTabState> m_state;
    std::unique_ptr<ContrastRatioChoice> m_contrast;
    QPointer<QObject> m_textFilters;
    QWidget* m_targetArea = nullptr;
    QWidget* m_sliderParent = nullptr;
    RadioTitle* m_fastModeRadioButton = nullptr;
    RadioTitle* m_accurateModeRadioButton = nullptr;
    widgets::KestTextField* m_colorTempTextField = nullptr;
    widgets::KestTextField* m_gammaTextField = nullptr;
    widgets::KestSlider* m_colorTempSlider = nullptr;
    widgets::KestSlider* m_gammaSlider = nullptr;
    widgets::KestPopUpButton* m_objPopUpButtonGammaOptions = nullptr;
    // Set while the view moves a slider to the state's value.
    bool m_isSettingSlider = false;
    std::array<widgets::KestTextField*, 6> m_primaryFields{};
    std::string currentModel() const;

    std::function<std::string()> m_modelName;
};

}  // namespace app::lut3d_hdr
