#pragma once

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

// The tabs' grid on the 1024 x 738 content: the left column's captions and
// controls, row and field sizes, and the right column.
namespace grid {
inline constexpr int kLeft = 32;
inline constexpr int kCaptionWidth = 130;
inline constexpr int kControlLeft = kLeft + kCaptionWidth + 16;
inline constexpr int kSliderWidth = 250;
inline constexpr int kFieldWidth = 70;
inline constexpr int kRowHeight = 30;
inline constexpr int kFieldHeight = 26;
inline constexpr int kRight = 560;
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
// A tab's root view: named `name`, the 1024 x 738 content over the tiled background.
std::unique_ptr<QWidget> makeTabRoot(const char* name);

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

}  // namespace app::setup
