#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "screens/data/MainViewData.h"

// The values behind the 3D LUT and HDR tabs' colour-temperature and gamma
// controls and their white-point entries.
namespace app::lut3d_hdr {

// The colour-temperature slider covers the range the white-point conversion
// handles, so every slider position has a white point.
inline constexpr std::int32_t kColorTempSliderMinimum = 4000;
inline constexpr std::int32_t kColorTempSliderMaximum = 25000;

// The colour temperature the slider holds after being moved to `kelvin`.
std::int32_t colorTemperatureOnSlider(std::int32_t kelvin);
// A colour temperature as a whole number of kelvin on the slider's range
// (truncated); nothing for a value outside it or one that is no number.
std::optional<std::int32_t> colorTemperatureInRange(double kelvin);

// A profile's luminance as a brightness target: whole cd/m² (truncated, at most
// the int32 maximum); nothing for a negative luminance or one that is no number.
std::optional<std::int32_t> luminanceTarget(double luminance);

// The gamma slider holds hundredths from 1.00 to 3.40 (the shared slider
// scale), so it can show the sRGB and BT.1886 codes: the value it holds after
// being set to `gamma`, its position, and the gamma of a position the user
// dragged to. The slider is dragged only for a power-law gamma, which stops
// below 3.00 and so never becomes a code.
double gammaOnSlider(double gamma);
int gammaSliderPosition(double gamma);
double draggedGamma(int position);

// How the gamma slider shows a gamma option: power law enabled with its knob
// at full opacity; sRGB and BT.1886 disabled, knob hidden, dimmed.
struct GammaSliderLook {
    bool enabled = true;
    bool knobHidden = false;
    double alpha = 1.0;
};
GammaSliderLook gammaSliderLook(std::int32_t gammaOption);
// The gamma code an option stores (3.3 sRGB, 3.4 BT.1886); nothing for the power law.
std::optional<float> gammaCodeOfOption(std::int32_t gammaOption);

// A white point as the entries show it: four decimals.
QString chromaticityText(double value);

// The white point typed into the x and y entries. Nothing when either entry
// does not read as a finite number, or when y is 0.1858, where the colour
// temperature of a point has no value.
std::optional<ChromaticityPoint> typedWhitePoint(const QString& xText, const QString& yText);

}  // namespace app::lut3d_hdr
