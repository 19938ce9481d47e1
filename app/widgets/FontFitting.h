#pragma once

#include <functional>

#include <QString>

namespace app::widgets {

// The face of the hand-drawn controls' titles, and title and text sizes in
// points of one device-independent pixel. Widths are measured by the caller,
// so the rules can be checked without fonts.

inline constexpr char kTitleFace[] = "Kest Display11_Light";
inline constexpr double kTitleMeasureSize = 18;          // push and tab titles are measured at this size
inline constexpr double kCheckTitleMeasureSize = 20;     // the check button measures at this size
inline constexpr double kJapaneseTutorialTitleSize = 11;
inline constexpr int kSmallestShrinkSize = 6;            // where the push button's shrinking gives up

// The push button's title size. `widthAt18` is the title's width at 18 points of
// the button's face; `systemWidthAt(p)` its width in the system font at p points.
// Titles up to 30 points too wide start at 14/15/16 and then shrink until the
// system-font width is below `buttonWidth`, at the latest at 6 points; a title
// that fits at 18 draws at 13.
double pushButtonTitleSize(double buttonWidth, double widthAt18,
                           const std::function<double(double points)>& systemWidthAt);

// The tab button's title size: 14, 15 or 16 points for a title over 30, 20 or 0
// points too wide at 18; 18 for one that fits. No shrinking.
double tabButtonTitleSize(double buttonWidth, double widthAt18);

// The check button's title size from its width at 20 points: 13 when it is more
// than 20 points wider than the button, 17 when wider, else 20.
double checkButtonTitleSize(double buttonWidth, double widthAt20);

// Whether the push button's title is the tutorial title shown in Japanese:
// `title` equals `tutorialText` and the first preferred language is "ja" or "ja-…".
bool isJapaneseTutorialTitle(const QString& title, const QString& tutorialText, const QString& firstLanguage);

// The text field's size for a text of `textWidth` × `textHeight` measured in the
// field's own font of `ownSize` points, in a field of `fieldWidth` × `fieldHeight`:
// 12, 15 or 16 points for a text taller than the field and over twice, over 20
// points or just wider than it; otherwise the field's own size.
double textFieldTextSize(double ownSize, double textWidth, double textHeight, double fieldWidth, double fieldHeight);

}  // namespace app::widgets
