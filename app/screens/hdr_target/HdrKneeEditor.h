#pragma once

#include <array>
#include <memory>

#include <QWidget>

#include "platform/NotificationCenter.h"
#include "platform/qt/DelayTimer.h"
#include "screens/hdr_target/HdrEntryFields.h"
#include "screens/hdr_target/KneeArrowAcceleration.h"

class QLabel;
class QLineEdit;

namespace app::widgets {
class HDRPreviewCurveView;
class HDRSlider;
class HDRTextField;
class KestAttributedTextField;
}  // namespace app::widgets

namespace app::hdrtarget {

// What the knee editor reads of the HDR tab that embeds it.
class HdrKneeEditorPorts {
public:
    virtual ~HdrKneeEditorPorts() = default;
    virtual bool isPqChosen() const = 0;
    virtual bool isHlgChosen() const = 0;
    // The target's HLG system gamma; 0.9 stands for automatic.
    virtual float systemGamma() const = 0;
    // The curve mode the connected model uses for the target's HDR option
    // (1 PQ clip, 3 PQ knee, 2 or 4 HLG, 0 none), found without changing any target.
    virtual int actualCurveMode() const = 0;
    // Whether the system-gamma pop-up marks the pointer as inside it.
    virtual bool isPointerOnSystemGammaPopUp() const = 0;
    // Whether the HDR tab is the current screen (its text fields act only then).
    virtual bool isTabCurrent() const = 0;
};

// The HDR tab's knee-point group and target-curve preview: five rows of
// clip-point label (in cd/m2), knee slider (the master value, in percent of
// the panel peak) and knee field with its unit; arrow-key stepping of the slider under the pointer;
// and the preview panel that shows the target curve of the control under the
// pointer. The children carry the outlet names of the tab.
class HdrKneeEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 5;
    static constexpr int kKneeAreaOpenHeight = 234;
    static constexpr double kKneeMinimum = 0.0;
    static constexpr double kKneeMaximum = 100.0;
    // The sliders count tenths of a percent.
    static constexpr int kSliderUnitsPerPercent = 10;

    HdrKneeEditor(HdrKneeEditorPorts& ports, std::shared_ptr<platform::qt::DelayTimer> clock, QWidget* parent = nullptr);
    ~HdrKneeEditor() override;

    // Loads the five knee values: fields "%.1f", sliders, the first row's knob
    // hidden with "100.0" (the fixed Max clip option), fields not editable.
    void loadKneeValues(const std::array<float, kRows>& values);
    // The knee values as the fields hold them (what the target saves).
    std::array<float, kRows> kneeValues() const;
    void setFieldsEditable(bool editable);
    // The first row's clip label: the localised "Max" with knee points, else the panel peak.
    void setFirstClipLabel(const QString& text);
    // The knee area's height constant; 0 means collapsed: the rows are hidden
    // (no PQ preview), and so is the editor unless HLG is chosen.
    void setKneePointViewHeight(int height);
    int kneePointViewHeight() const { return m_kneePointViewHeight; }
    void setPanelPeakBrightness(int peak) { m_panelPeakBrightness = peak; }
    int panelPeakBrightness() const { return m_panelPeakBrightness; }
    // The named picture behind the preview graph; drawn when the widgets' image store holds it.
    void setGraphImage(const QString& name);
    const QString& graphImage() const { return m_graphImage; }
    // Hover and click tracking of the knee sliders and fields.
    void enableTracking(bool on);

    // The preview.
    void showGammaCurve(double systemGamma);
    void hideGraphPreview();
    bool isPreviewShown() const;
    int readCurrentClipPoint() const;
    double readCurrentKneePoint() const;
    // Ends text editing in the window and clears the knee fields' hover marks.
    void removeFirstResponderForTextFields();

    // The system-gamma pop-up and its items, as the tab relays their hover calls.
    void mouseEnteredPopupButton(const QString& shownTitle);
    void mouseExitedPopupButton();
    void mouseEnteredKestMenuItem(const QString& title);
    void mouseExitedKestMenuItem() {}

    // The entry filters, for the tab's brightness, contrast and white point fields too.
    HdrEntryFields& entryFields() { return *m_entryFields; }
    const KneeArrowAcceleration& arrowAcceleration() const { return *m_arrows; }

    widgets::KestAttributedTextField* clipLabel(int row) const { return m_rows[row].label; }
    widgets::HDRSlider* slider(int row) const { return m_rows[row].slider; }
    widgets::HDRTextField* field(int row) const { return m_rows[row].field; }
    widgets::HDRPreviewCurveView* previewGraph() const { return m_previewGraph; }
    QWidget* previewPanel() const { return m_previewPanel; }

    // A knee slider's value in percent, and setting it (clamped into its range).
    static double sliderPercent(const widgets::HDRSlider& slider);
    void setSliderPercent(widgets::HDRSlider& slider, double percent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The preview panel at the editor's right edge.
    void placePreview();
    struct Row {
        widgets::KestAttributedTextField* label = nullptr;
        widgets::HDRSlider* slider = nullptr;
        widgets::HDRTextField* field = nullptr;
        widgets::KestAttributedTextField* unit = nullptr;  // "%" after the knee field
    };

    void buildRows();
    void buildPreview();
    void arrowKeyPressed(std::int32_t code);
    void mouseClickedInWindow(std::int32_t code);
    void updateSliderBy(float step);
    void sliderValueChanged(widgets::HDRSlider* slider);
    void updateKneePointUI(QLineEdit* field, float value, bool rewrite);
    void mouseEnteredSlider();
    void mouseEnteredTextField(const QString& identifier);
    void mouseExitedTextField(const QString& identifier);
    widgets::HDRTextField* findActiveTextFieldUsingID(const QString& identifier) const;
    void drawTargetCurve(int peak, double clip, float knee, double systemGamma);
    double gammaOfTitle(const QString& title) const;
    void setFieldText(widgets::HDRTextField* field, double value);

    HdrKneeEditorPorts& m_ports;
    std::array<Row, kRows> m_rows{};
    QWidget* m_previewPanel = nullptr;
    widgets::HDRPreviewCurveView* m_previewGraph = nullptr;
    QLabel* m_graphImageView = nullptr;
    QString m_graphImage;
    std::unique_ptr<KneeArrowAcceleration> m_arrows;
    HdrEntryFields* m_entryFields = nullptr;
    int m_kneePointViewHeight = kKneeAreaOpenHeight;
    int m_panelPeakBrightness = 0;
    bool m_isSettingSlider = false;
    platform::NotificationCenter::ObserverId m_arrowObserver = 0;
    platform::NotificationCenter::ObserverId m_mouseObserver = 0;
};

}  // namespace app::hdrtarget
