/*
 * Formats what the set-up tabs display and reads back what their entry fields hold. The summary
 * functions turn numeric targets into short texts, replacing special values such as maximum
 * brightness or a gamma code with a name. In the other direction, leadingNumber parses typed text,
 * and leadingInteger narrows its result to 32 bits. The list from sortedCalibratorNames is meant
 * to go to chosenCalibrator, whose fallback is the first entry and so depends on that order. The
 * functions keep no state between calls.
 */
#include "screens/setup/SetupTexts.h"

#include <algorithm>
#include <cmath>

#include <QCollator>
#include <QLocale>

#include "platform/NumericConversion.h"
#include "screens/setup/BrightnessSliderVariants.h"
#include "widgets/Localiser.h"

namespace app::setup {

QString brightnessFieldText(std::int32_t brightness) {
    if (brightness == kMaximumBrightness) return app::widgets::localizedString(QStringLiteral("Max"));
    return QString::number(brightness);
}

QString brightnessSummaryText(std::int32_t brightness) {
    // The unit follows the "Max" text as well: 300 gives "300 cd/m²" and the maximum gives the
    // localised "Max" with the same suffix.
    return brightnessFieldText(brightness) + QStringLiteral(" cd/m²");
}

QString colorTemperatureSummaryText(std::int32_t colorTemp, bool manualWhitePoint) {
    if (manualWhitePoint) return app::widgets::localizedString(QStringLiteral("T_GAMUT_TEXT_MANUAL"));
    return QString::number(colorTemp) + QStringLiteral(" °K");
}

QString gammaSummaryText(float gamma) {
    // Rounding to one decimal before comparing absorbs float error, since 3.3F is not exactly 3.3.
    // It also widens the match: 3.32 reads as "3.3" and shows sRGB, while 2.2 matches neither code
    // and shows "2.20".
    const QString oneDecimal = QString::asprintf("%.1f", static_cast<double>(gamma));
    if (oneDecimal == QStringLiteral("3.4")) return QStringLiteral("BT.1886");
    if (oneDecimal == QStringLiteral("3.3")) return QStringLiteral("sRGB");
    return QString::asprintf("%0.2f", static_cast<double>(gamma));
}

QString primarySummaryText(float x, float y) {
    return QString::asprintf("(%0.4f, %0.4f)", static_cast<double>(x), static_cast<double>(y));
}

QString gammaOptionTitle(std::int32_t code) {
    switch (code) {
        case kGammaOptionPower: return app::widgets::localizedString(QStringLiteral("GAMMA_OPTION_POWER"));
        case kGammaOptionSRGB: return QStringLiteral("sRGB");
        case kGammaOptionBT1886: return QStringLiteral("BT.1886");
        default: return {};
    }
}

_SMOCAParamSet previewParameters(const MainViewData& target) {
    _SMOCAParamSet set;
    set.fBrightness = static_cast<float>(target.brightness);
    // Limits only what is previewed; the target itself is const and keeps its value. For example
    // 4000 is previewed as 5000 and 10000 as 9300.
    set.fCCT = static_cast<float>(std::clamp(target.colorTemp, kMinimumColorTemperature, kMaximumColorTemperature));
    set.fGamma = target.gamma;
    return set;
}

QStringList sortedCalibratorNames(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) {
        const QString text = QString::fromLatin1(name.c_str());
        // "Header" is matched exactly, case included, so "header" would stay in the list.
        if (text == QStringLiteral("Header") || text.isEmpty()) continue;
        list.append(text);
    }
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps names that differ only in case in their incoming order. Duplicates are
    // not removed.
    std::stable_sort(list.begin(), list.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return list;
}

QString chosenCalibrator(const QStringList& sorted, const QString& selected) {
    if (sorted.isEmpty()) return {};
    // The match is exact and case-sensitive, although the sorting ignores case. An empty list has
    // already returned, so front() has an element to give.
    return sorted.contains(selected) ? selected : sorted.front();
}

double leadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QStringLiteral("nan"), Qt::CaseInsensitive)) return std::nan("");
    int end = 0;
    const auto isDigit = [&trimmed](int i) {
        // The bounds test comes first, so the scanning loops stop at the end of the text without
        // reading past it.
        return i < trimmed.size() && trimmed[i] >= QLatin1Char('0') && trimmed[i] <= QLatin1Char('9');
    };
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('+') || trimmed[end] == QLatin1Char('-'))) ++end;
    int digits = 0;
    while (isDigit(end)) ++end, ++digits;
    if (end < trimmed.size() && trimmed[end] == QLatin1Char('.')) {
        ++end;
        while (isDigit(end)) ++end, ++digits;
    }
    // Digits on either side of the point count, so "5." and ".5" are numbers, while "+", "." and
    // an empty text give 0.
    if (digits == 0) return 0.0;
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('e') || trimmed[end] == QLatin1Char('E'))) {
        int exponent = end + 1;
        if (exponent < trimmed.size() && (trimmed[exponent] == QLatin1Char('+') || trimmed[exponent] == QLatin1Char('-'))) {
            ++exponent;
        }
        // The exponent is taken only if a digit follows it. "1.5e" and "1.5e+" leave end before
        // the "e" and give 1.5; "1e+3x" gives 1000.
        if (isDigit(exponent)) {
            end = exponent;
            while (isDigit(end)) ++end;
        }
    }
    return trimmed.left(end).toDouble();
}

std::int32_t leadingInteger(const QString& text) {
    const double value = leadingNumber(text);
    // Checked before the cast, because converting an out-of-range double to an integer is
    // undefined. The bounds lie one beyond the type's limits because the cast drops the fraction:
    // 2147483647.9 still fits as 2147483647.
    if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) return 0;
    return static_cast<std::int32_t>(value);
}

// Compares the converted value with the plain truncation to detect clamping. 6500.9 gives 6500 on
// both sides and is returned; 3e9 cannot match any 32-bit value and gives nothing.
std::optional<std::int32_t> wholeKelvin(double kelvin) {
    const auto whole = platform::truncateClamped<std::int32_t>(kelvin);
    // A clamped value lies outside the range: no temperature the controls can hold.
    if (!whole || static_cast<double>(*whole) != std::trunc(kelvin)) return std::nullopt;
    return whole;
}

ReservationButtonState reservationButtonState(bool schedulerSupported, bool reservationOn,
                                              const std::function<bool()>& builtInSensorAttached) {
    if (!schedulerSupported) return {false, false};
    if (!reservationOn) return {true, false};
    // An empty function counts as no sensor attached: the button is shown but disabled.
    return {true, builtInSensorAttached && builtInSensorAttached()};
}

}  // namespace app::setup
