#pragma once

#include <cstdint>

#include "platform/Value.h"
#include "screens/data/MainViewData.h"

namespace app::shell {
class PreferenceManager;
}

// The tab that stores its target, and what the connected model enables on it.
struct CalibrationDataWriter {
    std::int32_t calibrationMode = 2;          // 1 DICOM, 2 standard (1D LUT), 3 3D LUT, 4 HDR
    bool isGamutMappingSupportedSRGB = false;  // without it the stored gamut is Native (1)
    bool isGammaOptionsSupported = false;      // the gamma option sets the tone-curve code
    bool isWhitePointEditSupported = false;    // the manual white point keys are stored
    bool isContrastRatioSupported = false;     // the contrast-ratio key is stored
    std::int32_t calibratorType = 0;           // the instrument pop-up's title as an instrument type
    // The two white-point text fields as numbers, read when the manual white point is on.
    ChromaticityPoint typedWhitePoint;
};

// The "CalibrationData" dictionary of a target as the writer stores it: the
// keys of every tab, the 3D LUT or HDR keys of those tabs, the manual white
// point and contrast keys where the model enables them.
platform::UserInfo calibrationDataDictionary(const MainViewData& target, const CalibrationDataWriter& writer);

// Completes the tab's target for storage (forced Native gamut, tone-curve code,
// calibration mode, instrument, manual white point) and stores its dictionary
// under "CalibrationData" of the preference file. An equal stored dictionary
// (numbers compared by value) is not stored again: the call logs "Duplicate
// Calibration Data" and answers false. The standard, 3D LUT and HDR tabs compare
// against the reloaded file; the DICOM tab leaves the tone-curve code alone and
// compares against the record in memory, reloading only before it writes.
bool saveCalibrationDataToPreference(MainViewData& target, const CalibrationDataWriter& writer,
                                     app::shell::PreferenceManager& store);
