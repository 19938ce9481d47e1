#pragma once

#include <cstdint>

#include <QString>

#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::result {

// What the calibration result screen shows for one result.
struct ResultScreenTexts {
    QString targetBrightness;
    QString currentBrightness;
    QString brightnessDeviation;
    QString targetColorTemp;
    QString currentColorTemp;
    QString colorTempDeviation;
    QString gammaCaptionKey;  // "T_GAMMA" or "T_GAMMA_EOTF"
    QString targetGamma;
    QString currentGamma;
    QString gammaDeviation;   // a percentage, or the judgement "OK"/"NG"
    bool deltaITPRowShown = false;
    int separatorConstant = 0;  // 28 with the delta ITP row, 0 without
    QString averageDeltaITP;    // "<T_D_AVERAGE_DELTA_ITP>: %.2f" (HDR only)
    QString previewImage;       // "preview_Image_02.png" for DICOM, else "preview_Image_01.png"
};

inline constexpr int kDeltaITPSeparator = 28;

// `target`: the current target (HDR option and gamma); `mode`: 1 DICOM, 2 1D LUT, 3 3D LUT, 4 HDR.
ResultScreenTexts resultScreenTexts(const CalibrationResultInfo& result, const MainViewData& target,
                                    std::int32_t mode, bool showTargetBrightnessHDR);

// The page of the tab view for a mode: DICOM 0, 1D LUT 1 with sRGB gamut mapping else 0, 3D LUT 2, HDR 3.
int resultTabPage(std::int32_t mode, bool gamutMappingSRGBMonitor);

}  // namespace app::result
