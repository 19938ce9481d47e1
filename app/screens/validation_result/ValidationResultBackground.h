#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace app::validationresult {

// The picture behind the HDR gain curve, "result_graph0_3_<top>.png", drawn in
// code: a dark plot with five grid lines and the luminance ticks 0 ... `top`
// cd/m2 along the left edge. A null image for a name that is none of the nine.
QImage graphBackgroundImage(const QString& name, QSize size);

// The top luminance a background name stands for; 0 when it is none of the nine.
int graphBackgroundTop(const QString& name);

}  // namespace app::validationresult
