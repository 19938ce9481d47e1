#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app::widgets {
class KestCustomButton;
class KestPopUpButton;
class KestTextField;
}  // namespace app::widgets
namespace app::report {
class KestCIChartView;
}

namespace app::lut3d_hdr {

class SetupTabState;

// The root view of a 3D LUT or HDR tab with the children both tabs have, each
// named after its outlet, on the set-up tabs' tiled "body_bg.png". Built in
// code for the content beside the main view's tab strip; `showState` copies a
// tab state onto the children.
class SetupTabView : public QWidget {
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 690;
    // The left edge of the tab's left column.
    static constexpr int kLeftColumn = 24;

    explicit SetupTabView(const QString& name, QWidget* parent = nullptr);

    // The shared children from the state.
    void showState(const SetupTabState& state);
    // Hover and click tracking of the shared buttons and pop-ups.
    void setTracking(bool on);
    // The title of the instrument the user chose; nothing without a choice.
    std::optional<QString> chosenInstrument() const;

    widgets::KestPopUpButton* calibratorPopUp = nullptr;
    widgets::KestPopUpButton* pictureModePopUp = nullptr;
    QLabel* pictureModeLabel = nullptr;
    QLabel* brightnessCaption = nullptr;
    widgets::KestPopUpButton* colorGamutPopUp = nullptr;
    QLabel* colorGamutLabel = nullptr;
    widgets::KestCustomButton* calibrateButton = nullptr;
    widgets::KestCustomButton* resetButton = nullptr;
    widgets::KestCustomButton* reservationButton = nullptr;
    // Summary lines: brightness, colour temperature, gamma, red, green, blue.
    std::array<QLabel*, 6> summary{};
    report::KestCIChartView* chart = nullptr;
    QLabel* preview = nullptr;
    QWidget* brightnessView = nullptr;
    widgets::KestTextField* brightnessField = nullptr;
    QWidget* whitePointBase = nullptr;
    widgets::KestTextField* whitePointX = nullptr;
    widgets::KestTextField* whitePointY = nullptr;
    QPushButton* manualWhitePointButton = nullptr;
    QWidget* contrastView = nullptr;
    QLabel* modeDescription = nullptr;

    // Shows a text the state set in an entry; the default writes it only when
    // it differs, so the cursor stays where the user types.
    std::function<void(QLineEdit& field, const QString& text)> showEntryText;

    // Makes a label child named `name` at `geometry`.
    QLabel* addLabel(const QString& name, const QRect& geometry, const QString& text = {});

    // The tab's appearing and disappearing: called when the program shows or
    // hides the view or a view holding it (not when the window system
    // minimises or restores the window).
    std::function<void()> willAppear;
    std::function<void()> willDisappear;
    // The steps both tabs take then: on appearing the hover areas of Calibrate
    // and Reset are taken again from where the pointer is; on disappearing the
    // gamut pull-down loses its highlight and the two buttons their hover and
    // pressed looks.
    void renewButtonHoverAreas();
    void clearPointerLooks();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The instrument pop-up's count of closed menus as last shown.
    int m_calibratorMenuCancels = 0;
};

// The picture-mode and gamut pull-downs send their choices to the state;
// Calibrate, Reset, the reservation and manual-white-point buttons their actions.
void connectTargetMenus(SetupTabView& view, SetupTabState& state);

// Fills a pull-down: the separator, one row per title, the shown title.
void showPopUp(widgets::KestPopUpButton& popUp, const QStringList& titles, const QString& title, bool enabled);

}  // namespace app::lut3d_hdr
