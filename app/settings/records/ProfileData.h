#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tintor/ResultRecords.h"

namespace app::records {

// White point of a record read from the older text form.
struct WhitePointInfo {
    float x = 0.0F;
    float y = 0.0F;
};

inline constexpr std::size_t kKneePointCapacity = 10;

// One calibration record of a ".mcc" file: the run's result with the targets
// and options that produced it. A plain value; every field starts at zero and
// both strings absent.
struct profileData {
    CalibrationResultInfo stCalibrationResult;  // stPrimaries holds the run's target primaries
    std::int32_t calibrationMode = 0;           // 9 standard, 10 3D LUT, 11 DICOM, 12 HDR, 13 old form
    std::int32_t calibratorType = 0;
    std::int32_t targetGamut = 0;
    std::int32_t targetColorGamut = 0;
    WhitePointInfo stWhitePoint;
    std::int32_t pictureMode = 0;  // 0 without picture modes, else 1..13
    std::int32_t res_X = 0;        // pixels
    std::int32_t res_Y = 0;        // pixels
    std::int32_t jsonID = 0;
    std::int32_t monitorTechType = 0;
    std::optional<std::string> monitorSerialName;  // UTF-8
    std::optional<std::string> monitorModelName;   // UTF-8
    std::int32_t calibratedHDROption = 0;
    float calibratedSystemGamma = 0.0F;
    std::int32_t peakBrightnessOption = 0;
    std::int32_t lut3DOption = 0;
    std::int32_t caSelectedChannelNum = 0;
    bool isManualWhitePoint = false;
    double whitePointX = 0.0;
    double whitePointY = 0.0;
    std::int32_t numberOfKneePoints = 0;  // 0..10
    std::array<float, kKneePointCapacity> kneePoints{};
    std::int32_t gammaOption = 0;  // 0, 1 or 2
    float fAverageDeltaEITP = 0.0F;
    double dTargetBlackLevel = 0.0;
    bool bIsContrastRatioTarget = false;
    double dTargetWhiteContrastRatio = 0.0;
};

using ProfileDataList = std::vector<profileData>;

// The calibration modes a record stores.
enum RecordCalibrationMode : std::int32_t {
    kRecordModeStandard = 9,
    kRecordMode3DLut = 10,
    kRecordModeDicom = 11,
    kRecordModeHdr = 12,
    kRecordModeOldForm = 13,
};

}  // namespace app::records
