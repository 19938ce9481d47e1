/*
 * Turns a calibration result and its target into the strings and flags the result screen shows,
 * and maps a calibration mode to a tab page. It keeps no state and touches no widget. The
 * brightness and colour temperature rows are filled the same way for each mode; the gamma row then
 * takes one of three forms: HDR, numeric or named gamma, or DICOM.
 */
#include "screens/result/ResultScreenTexts.h"

#include "platform/NumericConversion.h"
#include "screens/targettext/TargetTexts.h"
#include "widgets/Localiser.h"

namespace app::result {

namespace tt = screens::targettext;

ResultScreenTexts resultScreenTexts(const CalibrationResultInfo& result, const MainViewData& target,
                                    std::int32_t mode, bool showTargetBrightnessHDR) {
    ResultScreenTexts texts;
    texts.targetBrightness = tt::targetBrightnessText(mode, result.iTargetBrightness, showTargetBrightnessHDR);
    // The unit follows a whole number, so the measured float is converted first; a conversion that
    // gives no value shows as 0.
    const auto current = platform::truncateClamped<std::int32_t>(result.fResultBrightness).value_or(0);
    texts.currentBrightness = tt::printfText("%d cd/m\u00B2", current);
    texts.brightnessDeviation = tt::percentText(result.fBrightnessDeviation);
    texts.targetColorTemp = tt::colorTempText(result.iTargetColorTemp);
    texts.currentColorTemp = tt::colorTempText(result.iResultColorTemp);
    texts.colorTempDeviation = tt::percentText(result.fColorTempDeviation);
    texts.gammaCaptionKey = QStringLiteral("T_GAMMA");

    const QString judgement = tt::judgementText(result.bGammaReAdjustmentNeeded);
    // HDR is decided by the mode and tested first, while DICOM below is decided by the target's
    // gamma code, not by mode 1.
    if (mode == tt::kHDRMode) {
        texts.gammaCaptionKey = tt::gammaCaptionKey(mode);
        switch (tt::hdrTransferOf(target.iInputHDROption)) {
        case tt::HdrTransfer::HLG: texts.targetGamma = QStringLiteral("HLG"); break;
        case tt::HdrTransfer::PQ: texts.targetGamma = QStringLiteral("PQ"); break;
        // Without a transfer function the number comes from the target, not from the result.
        case tt::HdrTransfer::None: texts.targetGamma = tt::printfText("%.2f", static_cast<double>(target.gamma));
        }
        // The HDR row has no measured gamma: both columns show the same text and the judgement
        // takes the place of a percentage.
        texts.currentGamma = texts.targetGamma;
        texts.deltaITPRowShown = tt::hdrTransferOf(target.iInputHDROption) != tt::HdrTransfer::None;
        texts.separatorConstant = texts.deltaITPRowShown ? kDeltaITPSeparator : 0;
        texts.gammaDeviation = judgement;
        // Filled even when the row is hidden, so deltaITPRowShown has to decide the display, not
        // an empty text.
        texts.averageDeltaITP = widgets::localizedString(QStringLiteral("T_D_AVERAGE_DELTA_ITP")) +
                                tt::printfText(": %.2f", result.dAverageDeltaEITP);
    } else if (result.fTargetGamma != tt::kDICOMGammaCode) {
        // Numeric texts are set first and replaced when the gamma has a code name. A target of 2.2
        // without a name reads "2.20" beside a percentage.
        texts.currentGamma = tt::printfText("%1.2f", static_cast<double>(result.fResultGamma));
        texts.gammaDeviation = tt::percentText(result.fGammaDeviation);
        const QString code = tt::gammaCodeName(result.fTargetGamma);
        if (!code.isEmpty()) {
            texts.targetGamma = code;
            texts.currentGamma = code;
            texts.gammaDeviation = judgement;
        } else {
            texts.targetGamma = tt::printfText("%1.2f", static_cast<double>(result.fTargetGamma));
        }
    } else {
        texts.targetGamma = QStringLiteral("DICOM");
        texts.currentGamma = texts.targetGamma;
        texts.gammaDeviation = judgement;
    }
    // Chosen outside the branches above, so the gamma code picks the picture in HDR mode too.
    texts.previewImage = result.fTargetGamma == tt::kDICOMGammaCode ? QStringLiteral("preview_Image_02.png")
                                                                   : QStringLiteral("preview_Image_01.png");
    return texts;
}

// An unknown mode, such as 0, falls back to page 0, which is also the DICOM page.
int resultTabPage(std::int32_t mode, bool gamutMappingSRGBMonitor) {
    switch (mode) {
    case 1: return 0;
    case 2: return gamutMappingSRGBMonitor ? 1 : 0;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
    }
}

}  // namespace app::result
