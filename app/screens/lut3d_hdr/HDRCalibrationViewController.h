#pragma once

#include <memory>

#include <QPointer>

#include "screens/hdr_target/HdrKneeEditor.h"
#include "screens/lut3d_hdr/HdrTabState.h"
#include "screens/lut3d_hdr/PeakBrightnessCycle.h"
#include "screens/lut3d_hdr/ProfileChooser.h"
#include "shell/window/ScreenControllers.h"

class QLabel;

namespace platform::qt {
class SerialWorkQueue;
}
namespace app::widgets {
class KestPopUpButton;
}

namespace app::lut3d_hdr {

class SetupTabView;
class ContrastRatioChoice;
class RadioTitle;
class HdrKneeEditorAdapter;

// The HDR set-up tab: its view built in code and its state. The view loads
// when the tab is made.
class HDRCalibrationViewController final : public app::window::ISetupScreenController {
public:
    static constexpr const char* kName = "HDRCalibrationViewController";

    // `peak`: the monitor's peak-brightness ports. Left empty, the timer is the
    // platform clock's, the worker is the tab's own serial queue, results come
    // back on the main thread, and the model is the tab's.
    explicit HDRCalibrationViewController(SetupTabPorts ports, PeakBrightnessPorts peak = {});
    ~HDRCalibrationViewController() override;

    QWidget* view() override;
    void initializeView(bool reset) override;
    void enableTracking(bool on) override;

    HdrTabState& state() { return *m_state; }
    PeakBrightnessCycle& peakBrightness() { return *m_peak; }
    // The view appears (the curve preview hidden) and disappears (the pending
    // peak-brightness timers stopped): its show and hide.
    void viewWillAppear();
    void viewWillDisappear();
    SetupTabView& tabView() const;

    void selectCalibrator();
    // The profile chooser (a window-modal file dialog unless replaced).
    void setProfileChooser(std::shared_ptr<ProfileChooser> chooser) { m_chooser = std::move(chooser); }
    hdrtarget::HdrKneeEditor* kneeEditor() const;
    // Copies the state onto the widgets.
    void refreshView();

private:
    std::shared_ptr<ProfileChooser> m_chooser = makeFileDialogProfileChooser();
    PeakBrightnessPorts completePeakPorts(PeakBrightnessPorts peak);
    void buildToneArea();
    void buildKneeEditor();
    // The controls that take the dark look: the two pull-downs and the five knee sliders.
    void applyDarkAppearance();
    // The knee editor takes the knee table the state chose for a level.
    void showKneeTable();
    void showToneArea();
    // The tone groups where the state's spacings put them, and the contrast and white-point rows under them.
    void layoutToneArea();
    void layoutLowerRows();
    // The target-curve preview's panel takes the set-up tabs' tile.
    void tilePreviewPanel();

    QPointer<SetupTabView> m_view;
    std::unique_ptr<platform::qt::SerialWorkQueue> m_worker;
    std::unique_ptr<HdrTabState> m_state;
    std::unique_ptr<ContrastRatioChoice> m_contrast;
    std::unique_ptr<PeakBrightnessCycle> m_peak;
    widgets::KestPopUpButton* m_peakBrightnessComboBox = nullptr;
    QLabel* m_peakBrightnessCaption = nullptr;
    widgets::KestPopUpButton* m_gammaTypeComboBox = nullptr;
    QLabel* m_systemGammaCaption = nullptr;
    std::unique_ptr<HdrKneeEditorAdapter> m_kneePorts;
    QPointer<hdrtarget::HdrKneeEditor> m_kneeEditor;
    std::function<bool()> m_extendedLevels;
    RadioTitle* m_pqRadioButton = nullptr;
    RadioTitle* m_hlgRadioButton = nullptr;
    QWidget* m_toneArea = nullptr;
};

}  // namespace app::lut3d_hdr
