#pragma once

#include <QColor>

namespace app::result {

// The result screen's text colours: captions grey, values white.
inline const QColor kCaptionGrey(153, 153, 155);
inline const QColor kValueWhite(215, 221, 222);

}  // namespace app::result
