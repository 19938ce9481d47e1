#pragma once

#include <cstdint>

#include <QString>

namespace app::values {

// The parts of the connected model's record that choose the default gamut
// of a picture-mode calibration.
struct ModelDefaultGamuts {
    bool is3DLUTSupportedMonitor = false;
    std::int32_t e1DLUTDefaultGamut = 0;
    std::int32_t e3DLUTDefaultGamut = 0;
};

// Label of a picture-mode code; "None" outside 1 to 13.
QString findStringForPictureMode(std::int32_t pictureMode);

// Picture-mode code of a label (exact, case-sensitive); 0 when none matches.
std::int32_t findPictureModeForString(const QString& label);

// The value itself when it is a picture-mode code or 0 (0 to 13), else 0.
std::int32_t findPictureModeForInt(std::int64_t value);

// As findPictureModeForString; an absent (null) or empty label gives 0.
std::int32_t findPictureModeTypeByName(const QString& label);

// Gamut code a picture mode calibrates to. The calibration picture modes
// (1, 12, 13) take the model's default gamut: its 3D LUT default when the
// monitor supports 3D LUT calibration, else its 1D LUT default.
std::int32_t findGamutForPictureMode(std::int32_t pictureMode, const ModelDefaultGamuts& model);

}  // namespace app::values
