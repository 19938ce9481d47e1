#pragma once

#include <memory>

#include <QRect>
#include <QString>

class QFont;
class QTextDocument;

namespace app::widgets {

// The error pop-up's height for a message of `fittingHeight` pixels: 195 plus
// 21 for every whole 22 pixels of it.
int errorPopUpHeight(double fittingHeight);

// `frame` given `height`, its bottom edge kept, so it grows and shrinks upwards.
QRect withHeightKeepingBottom(const QRect& frame, int height);

// The message laid out as the pop-up shows it: centred, 10 pixels between
// lines, wrapped to `width`. The text is plain, never markup.
std::unique_ptr<QTextDocument> errorMessageDocument(const QString& message, const QFont& font, double width);

// The height the message's lines take in `document`, without the spacing
// under its last line.
double errorMessageFittingHeight(const QTextDocument& document);

}  // namespace app::widgets
