#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

namespace app::widgets {
class KestCustomButton;
class KestPopUpButton;
class KestTextField;
}

// The pieces the set-up tabs lay their named children out with.
namespace app::setup {

// The tabs' grid on the content beside the main view's tab strip (960 x 690
// in the program's window): the left column's captions and controls, row and
// field sizes, the right column with its summary, and the buttons' row.
namespace grid {
inline constexpr int kContentWidth = 960;
inline constexpr int kContentHeight = 690;
inline constexpr int kLeft = 24;
inline constexpr int kCaptionWidth = 120;
inline constexpr int kControlLeft = kLeft + kCaptionWidth + 16;
inline constexpr int kSliderWidth = 250;
inline constexpr int kBrightnessSliderWidth = 300;  // the brightness slider's own width
inline constexpr int kFieldWidth = 70;
inline constexpr int kRowHeight = 30;
inline constexpr int kFieldHeight = 26;
inline constexpr int kRight = 560;
inline constexpr int kSummaryCaptionWidth = 160;
inline constexpr int kSummaryValueLeft = kRight + kSummaryCaptionWidth + 10;
inline constexpr int kSummaryValueWidth = 200;
inline constexpr int kButtonTop = 630;
inline constexpr int kButtonHeight = 40;
}  // namespace grid

// A child of `parent` with the object name, at `frame`.
template <class Widget>
Widget* named(QWidget* parent, const char* name, QRect frame) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(frame);
    return widget;
}

// A caption with the text of a localisation key, in the secondary text colour.
QLabel* caption(QWidget* parent, const char* name, const QString& key, QRect frame);
// A value label in the primary text colour.
QLabel* summaryValue(QWidget* parent, const char* name, QRect frame);
// A slider's value field: it shows the slider's value and takes no typing.
void makeSliderValueField(app::widgets::KestTextField& field);
// A tab's root view: named `name`, the content over the tiled background.
std::unique_ptr<QWidget> makeTabRoot(const char* name);
// Calls `willDisappear` each time the program hides `root` (another screen
// takes its place), not when the window system hides the whole window.
void onDisappearing(QWidget& root, std::function<void()> willDisappear);

// The rows every tab starts with: the instrument, the picture mode, and the
// brightness slider's host with its number field (named `brightnessFieldName`).
struct TopRows {
    app::widgets::KestPopUpButton* calibrators = nullptr;
    QLabel* pictureModeLabel = nullptr;
    app::widgets::KestPopUpButton* pictureModes = nullptr;
    QWidget* brightnessSliderHost = nullptr;
    app::widgets::KestTextField* brightnessField = nullptr;
    int nextY = 0;  // where the tab's own rows start
};
TopRows layTopRows(QWidget& root, const char* brightnessFieldName);

// A push button titled by a localisation key; `accent` for the start button's colours.
app::widgets::KestCustomButton* pushButton(QWidget* parent, const char* name, const char* key, bool accent, QRect frame);

// The target summary: brightness, colour temperature, gamma, red, green and
// blue, each a caption at `firstCaption` (moved down by `rowStep` per row) and
// its value label from `valueLeft`.
using SummaryRows = std::array<QLabel*, 6>;
SummaryRows laySummaryRows(QWidget& root, QRect firstCaption, int valueLeft, int valueWidth, int rowStep);

// The row at the foot of the right column: Reset, Configure reservation and Start.
struct BottomButtons {
    app::widgets::KestCustomButton* reset = nullptr;
    app::widgets::KestCustomButton* reservation = nullptr;
    app::widgets::KestCustomButton* start = nullptr;
};
BottomButtons layBottomButtons(QWidget& root);

}  // namespace app::setup
