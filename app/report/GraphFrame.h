#pragma once

#include <functional>
#include <string_view>

#include <QImage>
#include <QSize>

#include "report/ReportSurface.h"

namespace app::report {

// A graph image: a canvas of `size` pixels, the named picture stretched over
// all of it (left out when missing), then `drawOver`.
QImage drawGraph(QSize size, std::string_view artwork, const std::function<void(ReportSurface&)>& drawOver);

}  // namespace app::report
