#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QString>

#include "engine/values/GamutTable.h"
#include "records/ProfileData.h"
#include "screens/data/MainViewData.h"
#include "screens/data/RunInputBuilder.h"

// The last calibration's targets as a validation reads them from its stored
// record, and the target table the validation run screen shows.
namespace app::validation {

// A record's calibration mode as a target's: 11 DICOM gives 1, 10 3D LUT 3,
// 12 HDR 4, every other value 2 (1D LUT).
std::int32_t targetCalibrationMode(std::int32_t recordMode);

// The target of the calibration a record holds. Knee points are copied only
// for a count of at most 10; a larger count is kept as 10.
MainViewData lastCalibrationTarget(const records::profileData& record);
screens::CalibrationRecordLimits calibrationRecordLimits(const records::profileData& record);

// Why a record cannot be validated against (a number that is not finite);
// nothing when it can, an all-zero record included.
std::optional<std::string> unusableRecordReason(const records::profileData& record);

// The texts of one target table.
struct TargetTableTexts {
    QString brightness;
    QString gamut;
    QString colorTemperature;
    QString gamma;
    QString red;
    QString green;
    QString blue;
    QString pictureMode;
    QString gammaCaption;
};
// `showHDRTargetBrightness`: the preference that shows an HDR calibration's
// brightness. HDR options 1 and 3 read as PQ, 2 and 4 as HLG.
TargetTableTexts targetTableTexts(const MainViewData& target, bool showHDRTargetBrightness,
                                  const values::CataloguePrimariesLookup& catalogue);

}  // namespace app::validation
