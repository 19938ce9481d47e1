#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace app::validationresult {

// The picture behind the HDR gain curve, "result_graph0_3_<top>.png", drawn in
// code at the size of the curve's plot box: a dark plot with a grid line at
// each fifth of its height, the luminance steps that the curve's axes label.
// A null image for a name that is none of the nine.
QImage graphBackgroundImage(const QString& name, QSize size);

// The top luminance a background name stands for; 0 when it is none of the nine.
int graphBackgroundTop(const QString& name);

}  // namespace app::validationresult
