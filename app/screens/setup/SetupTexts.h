#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "screens/data/MainViewData.h"
#include "tintor/RunRecords.h"

// Values and texts the set-up tabs share: the slider ranges, the summary
// formats, the instrument order and the reservation-button rule.
namespace app::setup {

inline constexpr std::int32_t kMinimumColorTemperature = 5000;
inline constexpr std::int32_t kMaximumColorTemperature = 9300;
inline constexpr std::int32_t kColorTemperatureTickMarks = 44;
inline constexpr std::int32_t kDefaultColorTemperature = 6500;

// The gamma slider holds hundredths: 1.00 to 3.40, so the tone-curve codes
// 3.3 (sRGB) and 3.4 (BT.1886) read back exactly. A drag in power-law mode
// stops below 3.00, so it never produces a code.
inline constexpr std::int32_t kGammaSliderScale = 100;
inline constexpr std::int32_t kGammaSliderMinimum = 100;
inline constexpr std::int32_t kGammaSliderMaximum = 340;
inline constexpr std::int32_t kGammaDragMaximum = 299;
inline constexpr float kDefaultGamma = 2.6F;
inline constexpr float kSRGBGammaCode = 3.3F;
inline constexpr float kBT1886GammaCode = 3.4F;

// Gamma options (the model's vector codes).
inline constexpr std::int32_t kGammaOptionPower = 0;
inline constexpr std::int32_t kGammaOptionSRGB = 1;
inline constexpr std::int32_t kGammaOptionBT1886 = 2;

inline constexpr std::int32_t kStandardCalibrationMode = 2;
inline constexpr std::int32_t kNativeGamut = 1;
inline constexpr std::int32_t kManualGamut = 4;
// The instrument type of the monitor's built-in colour sensor.
inline constexpr std::int32_t kBuiltInSensorType = 19;
inline constexpr const char* kPreviewImageName = "preview_Image_01.png";

// Brightness: the "Max" text for 1000, else the number.
QString brightnessFieldText(std::int32_t brightness);
QString brightnessSummaryText(std::int32_t brightness);
// "T_GAMUT_TEXT_MANUAL" text with the manual white point on, else "<K> °K".
QString colorTemperatureSummaryText(std::int32_t colorTemp, bool manualWhitePoint);
// "BT.1886" or "sRGB" for the codes (compared at one decimal), else two decimals.
QString gammaSummaryText(float gamma);
QString primarySummaryText(float x, float y);
// The item title of a gamma-option code; empty for a code that gives no item.
QString gammaOptionTitle(std::int32_t code);

// The preview's parameters: only the colour temperature is limited, to 5000..9300 K.
_SMOCAParamSet previewParameters(const MainViewData& target);

// Display names to offer: "Header" and empty names dropped, sorted
// case-insensitively in the user's locale.
QStringList sortedCalibratorNames(const std::vector<std::string>& names);
// The shown instrument: the selected one while it is listed, else the first.
QString chosenCalibrator(const QStringList& sorted, const QString& selected);

// The number at the start of a text, as the entry fields read it: leading
// white space, an optional sign, ASCII digits with one optional point and an
// optional exponent; 0 when the text starts with no number; NaN for "nan".
double leadingNumber(const QString& text);
// The whole-number part of leadingNumber (0 for NaN or out of range).
std::int32_t leadingInteger(const QString& text);

// A colour temperature in whole kelvin, truncated as the controls hold it;
// nothing for NaN or a value beyond the integer range.
std::optional<std::int32_t> wholeKelvin(double kelvin);

// The reservation button from scheduler support, the reservation option and
// an attached built-in sensor (asked only when the first two hold).
struct ReservationButtonState {
    bool shown = false;
    bool enabled = false;
    bool operator==(const ReservationButtonState&) const = default;
};
ReservationButtonState reservationButtonState(bool schedulerSupported, bool reservationOn,
                                              const std::function<bool()>& builtInSensorAttached);

}  // namespace app::setup
