#pragma once

#include <QImage>
#include <QString>

namespace app::run {

// The run screens' instruction pictures, drawn in code by name:
// "Calibration_bg.png" (sensor on the screen), "Calibration_bg_fail.png" (the
// same in red), "ColurMunkiInitialize.png", "ColourMunkiProperPosition.png",
// "i1Display3.png", "1Calibration_pro2_bg.png", "Calibration_img_2.png" (a
// spectrophotometer on the screen), "1Calibration_pell_bg.png",
// "1Calibration_pell_bg2" and "cancel_spinner". A null image for other names,
// reported to the image store as missing.
QImage runPicture(const QString& name);

}  // namespace app::run
