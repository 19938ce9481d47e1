/*
 * Turns the stored record of a calibration into the target a validation run measures against, and
 * that target into the texts of the run screen's table. unusableRecordReason tests a record for
 * numbers that are not finite, and lastCalibrationTarget and calibrationRecordLimits copy its
 * fields into the run's types without testing them. The copy also translates the record's mode
 * code into the target's, which targetTableTexts relies on to choose its brightness rule and gamma
 * caption. The functions share no state.
 */
#include "screens/validation/LastCalibrationTarget.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/values/PictureModeTable.h"
#include "widgets/Localiser.h"
#include "widgets/UIHelper.h"

namespace app::validation {
namespace {

// These are target modes as targetCalibrationMode returns them, not the codes stored in a record.
constexpr std::int32_t kTargetDICOM = 1;
constexpr std::int32_t kTargetHDR = 4;
constexpr std::int32_t kFullBrightness = 1000;
// For these two gamuts targetTableTexts uses the primaries carried by the target instead of the
// catalogue's.
constexpr std::int32_t kGamutManual = 4;
constexpr std::int32_t kGamutCustom = 11;

QString localized(const char* key) { return widgets::localizedString(QString::fromLatin1(key)); }

// Float fields widen to double without loss, and infinity and NaN survive the widening, so one
// list can hold both types.
bool allFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

}  // namespace

std::int32_t targetCalibrationMode(std::int32_t recordMode) {
    switch (recordMode) {
    case records::kRecordModeDicom: return 1;
    case records::kRecordMode3DLut: return 3;
    case records::kRecordModeHdr: return 4;
    // Unknown codes land here too, so a record of an unrecognised mode is treated as 1D LUT.
    default: return 2;
    }
}

MainViewData lastCalibrationTarget(const records::profileData& record) {
    const CalibrationResultInfo& result = record.stCalibrationResult;
    MainViewData target;
    target.brightness = result.iTargetBrightness;
    target.colorTemp = result.iTargetColorTemp;
    target.gamma = result.fTargetGamma;
    target.whitePoint = {static_cast<double>(result.fWhitePointX), static_cast<double>(result.fWhitePointY)};
    target.targetCoords = result.stPrimaries;
    target.colorGamut = record.targetColorGamut;
    target.PictureMode = record.pictureMode;
    target.iInputHDROption = record.calibratedHDROption;
    target.iPeakBrightnessOption = record.peakBrightnessOption;
    target.iGammaOption = record.gammaOption;
    target.bManualWhitePoint = record.isManualWhitePoint;
    // The coordinates are passed on only with the manual flag set. Otherwise they become 0, so
    // values left in the record cannot be taken for a manual white point.
    target.dManualWhitepointX = record.isManualWhitePoint ? record.whitePointX : 0.0;
    target.dManualWhitepointY = record.isManualWhitePoint ? record.whitePointY : 0.0;
    target.fSystemGamma = record.calibratedSystemGamma;
    const std::int32_t count = record.numberOfKneePoints;
    // A negative count becomes 0, so loops over the target's knee points have a valid bound.
    target.iNoOfKneePoints = std::clamp(count, std::int32_t{0}, MainViewData::kMaximumKneePoints);
    target.calibrationMode = targetCalibrationMode(record.calibrationMode);
    // Tests the unclamped count, which keeps copy_n within kMaximumKneePoints entries. A count of
    // 3 copies three points.
    if (count >= 0 && count <= MainViewData::kMaximumKneePoints) {
        std::copy_n(record.kneePoints.begin(), count, target.fKneePoints);
    }
    target.dTargetBlackBrightness = result.dTargetBlackBrightness;
    return target;
}

// Carries over the measured limits and the 3D LUT option, which lastCalibrationTarget does not put
// into the target.
screens::CalibrationRecordLimits calibrationRecordLimits(const records::profileData& record) {
    const CalibrationResultInfo& result = record.stCalibrationResult;
    screens::CalibrationRecordLimits limits;
    limits.dicomMaxBrightness = result.d_DICOM_Max_Brightness;
    limits.dicomMinBrightness = result.d_DICOM_Min_Brightness;
    limits.hdrMaxBrightness = result.d_HDR_Max_Brightness;
    limits.hdrMinBrightness = result.d_HDR_Min_Brightness;
    limits.lut3DOption = record.lut3DOption;
    return limits;
}

// A record without a calibration (all zero), of an unknown mode or gamut
// starts the run as it stands (an unknown gamut validates as code 1). A number
// that is not finite is refused: the engine's arithmetic would carry it into
// every result of the run.
std::optional<std::string> unusableRecordReason(const records::profileData& record) {
    const CalibrationResultInfo& r = record.stCalibrationResult;
    const ClrSpaceTraiangleCoords& p = r.stPrimaries;
    // Covers the manual white point even when the record's flag is off, so a NaN there refuses the
    // record although lastCalibrationTarget would replace it with 0.
    if (!allFinite({r.fTargetGamma, r.fWhitePointX, r.fWhitePointY, p.RedX1, p.RedY1, p.GreenX2, p.GreenY2, p.BlueX3,
                    p.BlueY3, r.d_DICOM_Max_Brightness, r.d_DICOM_Min_Brightness, r.d_HDR_Max_Brightness,
                    r.d_HDR_Min_Brightness, r.dTargetBlackBrightness, record.calibratedSystemGamma,
                    record.whitePointX, record.whitePointY})) {
        return "a stored number is not finite";
    }
    // Clamping keeps the index within the maximum and makes a negative count check nothing. Only
    // points within the count are tested: with a count of 3, a NaN in the fourth entry does not
    // refuse the record.
    const std::int32_t knees = std::clamp(record.numberOfKneePoints, 0, MainViewData::kMaximumKneePoints);
    for (std::int32_t i = 0; i < knees; ++i) {
        if (!std::isfinite(record.kneePoints[static_cast<std::size_t>(i)])) return "a stored knee point is not finite";
    }
    // An empty result means that the record can be used.
    return std::nullopt;
}

TargetTableTexts targetTableTexts(const MainViewData& target, bool showHDRTargetBrightness,
                                  const values::CataloguePrimariesLookup& catalogue) {
    TargetTableTexts texts;
    const QString maximum = QStringLiteral("%1 cd/m²").arg(localized("Max"));
    const QString number = QStringLiteral("%1 cd/m²").arg(target.brightness);
    // DICOM is the one mode without the "Max" text: a target of 1000 shows "1000 cd/m²" here, but
    // "Max cd/m²" in a LUT mode.
    if (target.calibrationMode == kTargetDICOM) {
        texts.brightness = number;
    } else if (target.calibrationMode == kTargetHDR) {
        // With the preference off, an HDR target shows the maximum text whatever its number is;
        // with it on, only 1000 does.
        texts.brightness = !showHDRTargetBrightness || target.brightness == kFullBrightness ? maximum : number;
    } else {
        texts.brightness = target.brightness == kFullBrightness ? maximum : number;
    }
    texts.gamut = values::findStringForGamutEnum(target.colorGamut);
    texts.colorTemperature = QStringLiteral("%1 °K").arg(target.colorTemp);

    const QString oneDecimal = QString::asprintf("%.1f", static_cast<double>(target.gamma));
    // The order of these tests matters: the gamma codes come before the HDR option, so a gamma of
    // 3.4 shows "BT.1886" even with option 1. DICOM is compared exactly, which works because 3.0
    // has an exact float form; 3.3 and 3.4 have none and are compared as rounded text.
    if (target.gamma == 3.0F) {
        texts.gamma = localized("T_DICOM");
    } else if (oneDecimal == QLatin1String("3.4")) {
        texts.gamma = QStringLiteral("BT.1886");
    } else if (oneDecimal == QLatin1String("3.3")) {
        texts.gamma = QStringLiteral("sRGB");
    } else if (target.iInputHDROption == 1 || target.iInputHDROption == 3) {
        texts.gamma = localized("T_PQ");
    } else if (target.iInputHDROption == 2) {
        texts.gamma = localized("T_HLG");
    } else {
        // A gamma that matches no code or option shows as a number, for example 2.2 as "2.20".
        texts.gamma = QString::asprintf("%.2f", static_cast<double>(target.gamma));
    }

    const bool ownPrimaries = target.colorGamut == kGamutManual || target.colorGamut == kGamutCustom;
    // A manual or custom gamut is defined by the coordinates stored with the calibration, so those
    // are shown. For other gamuts the stored coordinates are ignored, and the table shows what the
    // lookup gives for the code.
    const ClrSpaceTraiangleCoords primaries =
        ownPrimaries ? target.targetCoords : values::findRGBForColorGamut(target.colorGamut, catalogue);
    texts.red = widgets::UIHelper::rgbColorValue(primaries.RedX1, primaries.RedY1);
    texts.green = widgets::UIHelper::rgbColorValue(primaries.GreenX2, primaries.GreenY2);
    texts.blue = widgets::UIHelper::rgbColorValue(primaries.BlueX3, primaries.BlueY3);
    texts.pictureMode = values::findStringForPictureMode(target.PictureMode);
    // The caption follows the calibration mode alone, while the gamma text above follows the gamma
    // code and the HDR option.
    texts.gammaCaption = localized(target.calibrationMode == kTargetHDR ? "T_GAMMA_EOTF" : "T_GAMMA");
    return texts;
}

}  // namespace app::validation
