#pragma once

#include <QImage>

struct MainViewData;
struct ValidationResultInfo;

namespace app::report {

// The tone-response graph, 1379 x 850 pixels: the target curve in green, then
// the measured grey patches in red, over the linear or (DICOM) logarithmic artwork.
QImage toneResponseImage(const ValidationResultInfo& result, const MainViewData& target, bool dicomForm);

}  // namespace app::report
