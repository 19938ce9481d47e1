/*
 * Builds the display texts for a calibration target and its measured figures from plain mode,
 * option and number codes. Numbers formatted here pass through printfText, and fixed words come
 * either from the translations or as literals. The mode decides first: HDR and DICOM have their
 * own rules for brightness and gamma, and the remaining modes share the general one. Each text
 * depends only on its arguments and the translations.
 */
#include "screens/targettext/TargetTexts.h"

#include <cstdarg>
#include <cstdio>

#include "widgets/Localiser.h"
#include "widgets/UIHelper.h"

namespace app::screens::targettext {

namespace {

QString localized(const char* key) { return widgets::localizedString(QString::fromLatin1(key)); }

}  // namespace

QString printfText(const char* pattern, ...) {
    // vsnprintf cuts a longer result to 127 bytes plus the terminator, so new patterns must stay
    // short.
    char buffer[128];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, arguments);
    va_end(arguments);
    // Decoding as UTF-8 lets patterns carry characters such as "²" and "°".
    return QString::fromUtf8(buffer);
}

bool isMaxBrightnessShown(std::int32_t mode, std::int32_t brightness, bool showTargetBrightnessHDR) {
    // DICOM returns before the comparison with 1000, so a DICOM target of 1000 still shows as a
    // number.
    if (mode == kDICOMMode) return false;
    if (mode == kHDRMode) return !showTargetBrightnessHDR || brightness == kMaximumBrightness;
    return brightness == kMaximumBrightness;
}

QString targetBrightnessText(std::int32_t mode, std::int32_t brightness, bool showTargetBrightnessHDR) {
    if (isMaxBrightnessShown(mode, brightness, showTargetBrightnessHDR)) {
        return localized("Max") + QStringLiteral(" cd/m\u00B2");
    }
    return printfText("%d cd/m\u00B2", brightness);
}

QString colorTempText(std::int32_t kelvin, bool manualWhitePoint) {
    if (manualWhitePoint) return localized("T_GAMUT_TEXT_MANUAL");
    return printfText("%d \u00B0K", kelvin);
}

// The doubled percent sign prints one: 12.5 gives "12.50 %".
QString percentText(float percent) { return printfText("%.2f %%", static_cast<double>(percent)); }

QString gammaCodeName(float gamma) {
    // The one-decimal text makes the comparison tolerant of float error: 3.3F prints as "3.3"
    // although it is not exactly that value.
    const QString code = printfText("%.1f", static_cast<double>(gamma));
    if (code == QStringLiteral("3.4")) return QStringLiteral("BT.1886");
    if (code == QStringLiteral("3.3")) return QStringLiteral("sRGB");
    return {};
}

HdrTransfer hdrTransferOf(std::int32_t hdrOption) {
    if (hdrOption == 1 || hdrOption == 3) return HdrTransfer::PQ;
    if (hdrOption == 2 || hdrOption == 4) return HdrTransfer::HLG;
    // Any other option, 0 included, has no transfer, and targetGammaText then falls back to the
    // number.
    return HdrTransfer::None;
}

QString targetGammaText(std::int32_t mode, float gamma, std::int32_t hdrOption) {
    const QString plain = printfText("%.2f", static_cast<double>(gamma));
    if (mode == kHDRMode) {
        // Each case returns, so in HDR the gamma codes are not looked at: a gamma of 3.4 with no
        // transfer shows "3.40", not "BT.1886".
        switch (hdrTransferOf(hdrOption)) {
        case HdrTransfer::PQ: return localized("T_PQ");
        case HdrTransfer::HLG: return localized("T_HLG");
        case HdrTransfer::None: return plain;
        }
    }
    if (mode == kDICOMMode) return QStringLiteral("DICOM");
    const QString name = gammaCodeName(gamma);
    // An empty name means the gamma is no code, so 2.2 shows as "2.20".
    return name.isEmpty() ? plain : name;
}

QString gammaCaptionKey(std::int32_t mode) {
    return mode == kHDRMode ? QStringLiteral("T_GAMMA_EOTF") : QStringLiteral("T_GAMMA");
}

QString primaryText(double x, double y) { return widgets::UIHelper::rgbColorValue(x, y); }

QString judgementText(bool reAdjustmentNeeded) {
    return reAdjustmentNeeded ? QStringLiteral("NG") : QStringLiteral("OK");
}

}  // namespace app::screens::targettext
