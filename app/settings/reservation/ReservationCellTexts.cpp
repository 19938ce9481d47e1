/*
 * Turns the stored reservation target and the last calibration result into the strings the
 * pop-up's tables show. A record carries its values together with a set of keys whose stored value
 * was of the wrong kind, and that set is consulted before a stored value is formatted. The
 * calibration mode is settled ahead of the gamma texts, because it decides whether a row shows a
 * name, an HDR transfer or a number. The functions return texts and keep no state between calls;
 * an empty optional for the calibration mode or the gamma deviation leaves that cell's text as it
 * was.
 */
#include "settings/reservation/ReservationCellTexts.h"

#include <QDateTime>

#include "engine/values/GamutTable.h"
#include "engine/values/PictureModeTable.h"
#include "platform/NumericConversion.h"
#include "screens/data/CalibrationDataKeys.h"
#include "screens/targettext/TargetTexts.h"
#include "widgets/Localiser.h"
#include "widgets/UIHelper.h"

namespace app::reservation {

namespace {

namespace target_keys = calibration_data_keys;
namespace keys = result_keys;

using screens::targettext::colorTempText;
using screens::targettext::gammaCodeName;
using screens::targettext::HdrTransfer;
using screens::targettext::hdrTransferOf;
using screens::targettext::percentText;
using screens::targettext::printfText;
using screens::targettext::kDICOMGammaCode;
using screens::targettext::kDICOMMode;
using screens::targettext::kHDRMode;
using screens::targettext::kMaximumBrightness;

QString localized(const char* key) { return widgets::localizedString(QString::fromLatin1(key)); }

QString brightnessText(std::int32_t brightness) { return printfText("%d cd/m\u00B2", brightness); }
QString maxBrightnessText() { return localized("Max") + QStringLiteral(" cd/m\u00B2"); }
QString gammaText(float gamma) { return printfText("%.2f", static_cast<double>(gamma)); }

// The mode is settled before the stored gamma is looked at. DICOM shows its name whatever gamma is
// stored, and an HDR target with PQ or HLG shows the transfer, so a gamma of the wrong kind does
// not matter in those cases.
QString targetGammaText(const StoredReservationTarget& target, std::int32_t mode) {
    const MainViewData& data = target.data;
    const WrongKinds& wrong = target.wrongKinds;
    if (mode == kDICOMMode) return QStringLiteral("DICOM");
    if (mode == kHDRMode) {
        if (wrong.contains(target_keys::kInputHDROption)) return unreadableText();
        switch (hdrTransferOf(data.iInputHDROption)) {
        case HdrTransfer::PQ: return localized("T_PQ");
        case HdrTransfer::HLG: return localized("T_HLG");
        case HdrTransfer::None: break;
        }
        // HDR without a PQ or HLG transfer falls back to the number, and skips the code-name
        // lookup that the other modes go through below.
        return wrong.contains(target_keys::kGamma) ? unreadableText() : gammaText(data.gamma);
    }
    if (wrong.contains(target_keys::kGamma)) return unreadableText();
    // Some gamma values stand for a named curve. When the lookup gives an empty name, the number
    // itself is shown with two decimals, so 2.2 becomes "2.20".
    const QString name = gammaCodeName(data.gamma);
    return name.isEmpty() ? gammaText(data.gamma) : name;
}

// One cell holds both coordinates, so a single unreadable one replaces the whole pair.
QString primaryText(const WrongKinds& wrong, const char* xKey, const char* yKey, double x, double y) {
    return wrong.any(xKey, yKey) ? unreadableText() : widgets::UIHelper::rgbColorValue(x, y);
}

// Fills the gamma row of a run that was not HDR.
void fillStandardGamma(const StoredReservationResult& result, ResultTableTexts& texts) {
    // The target gamma decides the form of the row: a named curve gets a verdict, a plain number
    // gets a measured value and a percentage. Without a readable target that choice cannot be
    // made, so the three cells become unreadable together.
    const CalibrationResultInfo& info = result.info;
    const WrongKinds& wrong = result.wrongKinds;
    if (wrong.contains(keys::kTargetGamma)) {
        texts.targetGamma = texts.resultGamma = unreadableText();
        texts.gammaDeviation = unreadableText();
        return;
    }
    // Used only for named curves, where the deviation cell reads "NG" or the localized OK text
    // instead of a percentage.
    const QString verdict = wrong.contains(keys::kGammaReAdjustmentNeeded) ? unreadableText()
                            : info.bGammaReAdjustmentNeeded               ? QStringLiteral("NG")
                                                                          : localized("T_OK");
    // The DICOM code is compared exactly, so it must be stored as that very constant; it is tested
    // first and the name lookup covers the other codes.
    const QString name = info.fTargetGamma == kDICOMGammaCode ? QStringLiteral("DICOM") : gammaCodeName(info.fTargetGamma);
    if (!name.isEmpty()) {
        // Target and result share the name, so the stored result gamma is not read for a named
        // curve.
        texts.targetGamma = texts.resultGamma = name;
        texts.gammaDeviation = verdict;
        return;
    }
    texts.targetGamma = printfText("%1.2f", static_cast<double>(info.fTargetGamma));
    texts.resultGamma = wrong.contains(keys::kResultGamma)
                            ? unreadableText()
                            : printfText("%1.2f", static_cast<double>(info.fResultGamma));
    texts.gammaDeviation = wrong.contains(keys::kGammaDeviation) ? unreadableText() : percentText(info.fGammaDeviation);
}

// Fills the gamma row and the HDR line of an HDR run.
void fillHdrGamma(const StoredReservationResult& result, ResultTableTexts& texts) {
    // Leaves gammaDeviation unset, which keeps that cell's text. errorTargetTexts also calls this
    // for the target gamma alone, so a change to that text shows in the error view too.
    const CalibrationResultInfo& info = result.info;
    const WrongKinds& wrong = result.wrongKinds;
    texts.hdrLineOpen = true;
    texts.gammaCaptionKey = QStringLiteral("T_GAMMA_EOTF");
    // An unreadable option also maps to None here, so the branch below must test for it first;
    // otherwise the row would fall through to the numeric gammas.
    const HdrTransfer transfer = wrong.contains(keys::kInputHDROption) ? HdrTransfer::None
                                                                       : hdrTransferOf(result.inputHDROption);
    if (wrong.contains(keys::kInputHDROption)) {
        texts.targetGamma = texts.resultGamma = unreadableText();
    } else if (transfer == HdrTransfer::PQ) {
        texts.targetGamma = texts.resultGamma = QStringLiteral("PQ");
    } else if (transfer == HdrTransfer::HLG) {
        texts.targetGamma = texts.resultGamma = QStringLiteral("HLG");
    } else {
        texts.targetGamma = wrong.contains(keys::kTargetGamma) ? unreadableText() : gammaText(info.fTargetGamma);
        texts.resultGamma = wrong.contains(keys::kResultGamma) ? unreadableText() : gammaText(info.fResultGamma);
    }
    const QString average = wrong.contains(keys::kDeltaITP)
                                ? unreadableText()
                                : printfText("%.2f", info.dAverageDeltaEITP);
    // The average is joined to its caption in one string, so an unreadable value still leaves the
    // caption visible, followed by "--".
    texts.averageDeltaITP = localized("T_D_AVERAGE_DELTA_ITP") + QStringLiteral(": ") + average;
}

}  // namespace

QString unreadableText() { return QStringLiteral("--"); }

std::optional<QString> calibrationModeText(std::int32_t mode) {
    switch (mode) {
    case 1: return QStringLiteral("(DICOM)");
    case 2: return QStringLiteral("(1DLUT)");
    case 3: return QStringLiteral("(3DLUT)");
    case 4: return QStringLiteral("(HDR)");
    default: return std::nullopt;
    }
}

TargetTableTexts targetTableTexts(const StoredReservationTarget& target) {
    const MainViewData& data = target.data;
    const WrongKinds& wrong = target.wrongKinds;
    TargetTableTexts texts;
    texts.pictureMode = wrong.contains(target_keys::kPictureMode) ? unreadableText()
                                                                   : values::findStringForPictureMode(data.PictureMode);
    texts.gamut = wrong.contains(target_keys::kColorGamut) ? unreadableText()
                                                           : values::findStringForGamutEnum(data.colorGamut);
    texts.colorTemp = wrong.contains(target_keys::kColorTemp) ? unreadableText() : colorTempText(data.colorTemp);
    texts.red = primaryText(wrong, target_keys::kRedX, target_keys::kRedY, data.targetCoords.RedX1,
                            data.targetCoords.RedY1);
    texts.green = primaryText(wrong, target_keys::kGreenX, target_keys::kGreenY, data.targetCoords.GreenX2,
                              data.targetCoords.GreenY2);
    texts.blue = primaryText(wrong, target_keys::kBlueX, target_keys::kBlueY, data.targetCoords.BlueX3,
                             data.targetCoords.BlueY3);

    // Brightness and gamma both depend on the mode, so neither can be worded without it. The mode
    // cell gets "--" explicitly, since an empty optional would leave the text of an earlier
    // showing in place.
    if (wrong.contains(target_keys::kCalibrationMode)) {
        texts.gammaCaptionKey = QStringLiteral("T_GAMMA");
        texts.brightness = texts.gamma = unreadableText();
        texts.calibrationMode = unreadableText();
        return texts;
    }
    const std::int32_t mode = data.calibrationMode;
    // HDR always reads as maximum, even when the stored brightness is of the wrong kind. For other
    // modes the kind is checked before the value is compared with the maximum marker.
    if (mode == kHDRMode || (!wrong.contains(target_keys::kBrightness) && data.brightness == kMaximumBrightness)) {
        texts.brightness = maxBrightnessText();
    } else {
        texts.brightness = wrong.contains(target_keys::kBrightness) ? unreadableText() : brightnessText(data.brightness);
    }
    texts.gammaCaptionKey = screens::targettext::gammaCaptionKey(mode);
    texts.gamma = targetGammaText(target, mode);
    texts.calibrationMode = calibrationModeText(mode);
    return texts;
}

ResultTableTexts resultTableTexts(const StoredReservationResult& result, const StoredReservationTarget& target) {
    const CalibrationResultInfo& info = result.info;
    const WrongKinds& wrong = result.wrongKinds;
    ResultTableTexts texts;
    // A result with no completion time that is not marked as wrong leaves the text empty, rather
    // than "--".
    if (wrong.contains(keys::kCompletedTime)) {
        texts.completedTime = unreadableText();
    } else if (result.completedTime) {
        texts.completedTime = scheduleDateText(*result.completedTime);
    }

    // The wording depends on the mode of the target to reserve, not on the mode of the finished
    // run, so an unreadable target mode blanks this cell even when the result itself is sound. For
    // a DICOM target the stored number is printed even if it equals the maximum marker.
    if (wrong.contains(keys::kTargetBrightness) || target.wrongKinds.contains(target_keys::kCalibrationMode)) {
        texts.targetBrightness = unreadableText();
    } else if (target.data.calibrationMode != kDICOMMode && info.iTargetBrightness == kMaximumBrightness) {
        texts.targetBrightness = maxBrightnessText();
    } else {
        texts.targetBrightness = brightnessText(info.iTargetBrightness);
    }
    // The measured brightness is a float but is shown as a whole number; when the conversion
    // yields no value the cell reads 0 cd/m².
    texts.resultBrightness =
        wrong.contains(keys::kResultBrightness)
            ? unreadableText()
            : brightnessText(platform::truncateClamped<std::int32_t>(info.fResultBrightness).value_or(0));
    texts.brightnessDeviation =
        wrong.contains(keys::kBrightnessDeviation) ? unreadableText() : percentText(info.fBrightnessDeviation);

    texts.targetColorTemp = wrong.contains(keys::kTargetColorTemp) ? unreadableText() : colorTempText(info.iTargetColorTemp);
    texts.resultColorTemp = wrong.contains(keys::kResultColorTemp) ? unreadableText() : colorTempText(info.iResultColorTemp);
    texts.colorTempDeviation =
        wrong.contains(keys::kColorTempDeviation) ? unreadableText() : percentText(info.fColorTempDeviation);

    texts.gammaCaptionKey = QStringLiteral("T_GAMMA");
    // Here the run's own mode counts, unlike the target brightness above. If it is unreadable,
    // hdrLineOpen stays false and no average is given, because nothing shows that the run was HDR.
    if (wrong.contains(keys::kCalibrationMode)) {
        texts.targetGamma = texts.resultGamma = unreadableText();
        texts.gammaDeviation = unreadableText();
    } else if (result.calibrationMode == kHDRMode) {
        fillHdrGamma(result, texts);
    } else {
        fillStandardGamma(result, texts);
    }
    return texts;
}

// Codes 1 to 4 are looked up by localisation key, while 5 and 6 return fixed English text that
// does not follow the language.
std::optional<QString> lastCalibrationErrorMessage(std::int32_t code) {
    switch (code) {
    case 1: return localized("T_COMMUNICATION_ERROR_WITH_MONITOR");
    case 2: return localized("T_COMMUNICATION_ERROR_WITH_METER_FOR_AUTOCALIBRATION");
    case 3: return localized("T_SUPPORTED_METER_NOT_CONNECTED");
    case 4: return localized("T_SUPPORTED_MONITOR_NOT_CONNECTED");
    case 5:
        return QStringLiteral(
            "Calibration failed at previous reserved time. Please check power settings of your PC and monitor.");
    case 6: return QStringLiteral("Calibration failed. Calibration/Validation was running at the reserved time");
    default: return std::nullopt;
    }
}

ErrorTargetTexts errorTargetTexts(const StoredReservationResult& result, const StoredReservationTarget* previous) {
    ErrorTargetTexts texts;
    // A mode of the wrong kind counts as not HDR, so the gamma then comes from the previous
    // reservation.
    const bool hdr = !result.wrongKinds.contains(keys::kCalibrationMode) && result.calibrationMode == kHDRMode;
    if (hdr) {
        // A scratch table lets the HDR wording be shared with the result table; only its target
        // gamma is kept. This works without a previous reservation, so the null check for the
        // other two values comes later.
        ResultTableTexts hdrTexts;
        fillHdrGamma(result, hdrTexts);
        texts.gamma = hdrTexts.targetGamma;
    } else if (previous == nullptr || previous->wrongKinds.contains(target_keys::kGamma)) {
        texts.gamma = unreadableText();
    } else {
        texts.gamma = printfText("%1.2f", static_cast<double>(previous->data.gamma));
    }
    if (previous == nullptr) {
        texts.colorTemp = texts.brightness = unreadableText();
        return texts;
    }
    const WrongKinds& wrong = previous->wrongKinds;
    texts.colorTemp = wrong.contains(target_keys::kColorTemp) ? unreadableText() : colorTempText(previous->data.colorTemp);
    texts.brightness = wrong.contains(target_keys::kBrightness) ? unreadableText()
                                                                : brightnessText(previous->data.brightness);
    return texts;
}

// The tick count is passed on as milliseconds since the Unix epoch, so a Date with another tick or
// epoch would need converting here first.
QString scheduleDateText(platform::Date date) {
    return QDateTime::fromMSecsSinceEpoch(date.time_since_epoch().count()).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace app::reservation
