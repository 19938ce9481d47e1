/*
 * Maps each JSON key of a record to the profileData field behind it, as a constant table of key
 * and accessor pairs. An accessor takes a record and returns a reference to the field, so one row
 * can serve both reading and assigning. The accessor's type also selects the value form, which is
 * how the writer knows whether to emit an integer, a decimal, a string or something else. Knee
 * points have no accessor, because their count and array are handled together through
 * boundedKneePointCount.
 */
#include "MccKeyTable.h"

#include <algorithm>
#include <array>

namespace app::records::mcc {
namespace {

using Record = profileData;

// Captureless lambdas turn into the plain accessor pointers of the table.
constexpr IntegerField integer(std::int32_t& (*accessor)(Record&)) { return accessor; }
// The parameter type fixes the pointer type and with it the variant alternative. A lambda that
// returns a reference to a field of another type does not convert, so a mismatched row fails to
// compile.
constexpr FloatField decimal(float& (*accessor)(Record&)) { return accessor; }
// For fields stored as double. The writer still narrows them to float before printing, so they
// carry no more than float precision in the text.
constexpr DoubleField wideDecimal(double& (*accessor)(Record&)) { return accessor; }

// Row order is output order, and the key spellings, odd ones such as
// "calibrationResultTragetGamma" included, are part of the file format. Key and field names may
// differ: "3DLUToption" is lut3DOption, and "dAverageDeltaEITP" is a float. The array size must
// match the number of rows, since a missing row would leave an empty key with a null accessor that
// crashes when called. Fields without a row, such as stWhitePoint and dTargetBlackLevel, do not
// reach the JSON text.
const std::array<KeyRow, 39> kKeyRows{{
    {"jsonID", integer([](Record& r) -> std::int32_t& { return r.jsonID; })},
    {"pictureMode", integer([](Record& r) -> std::int32_t& { return r.pictureMode; })},
    {"targetGamut", integer([](Record& r) -> std::int32_t& { return r.targetGamut; })},
    {"calibratorType", integer([](Record& r) -> std::int32_t& { return r.calibratorType; })},
    {"res_X", integer([](Record& r) -> std::int32_t& { return r.res_X; })},
    {"res_Y", integer([](Record& r) -> std::int32_t& { return r.res_Y; })},
    {"targetBrightness", integer([](Record& r) -> std::int32_t& { return r.stCalibrationResult.iTargetBrightness; })},
    {"targetColorTemp", integer([](Record& r) -> std::int32_t& { return r.stCalibrationResult.iTargetColorTemp; })},
    {"colorTriangleRedX1", wideDecimal([](Record& r) -> double& { return r.stCalibrationResult.stPrimaries.RedX1; })},
    {"colorTriangleRedY1", wideDecimal([](Record& r) -> double& { return r.stCalibrationResult.stPrimaries.RedY1; })},
    {"colorTriangleGreenX2",
     wideDecimal([](Record& r) -> double& { return r.stCalibrationResult.stPrimaries.GreenX2; })},
    {"colorTriangleGreenY2",
     wideDecimal([](Record& r) -> double& { return r.stCalibrationResult.stPrimaries.GreenY2; })},
    {"colorTriangleBlueX3", wideDecimal([](Record& r) -> double& { return r.stCalibrationResult.stPrimaries.BlueX3; })},
    {"colorTriangleBlueY3", wideDecimal([](Record& r) -> double& { return r.stCalibrationResult.stPrimaries.BlueY3; })},
    {"calibrationResultTragetGamma", decimal([](Record& r) -> float& { return r.stCalibrationResult.fTargetGamma; })},
    {"calibrationResultWhitePointX", decimal([](Record& r) -> float& { return r.stCalibrationResult.fWhitePointX; })},
    {"calibrationResultWhitePointY", decimal([](Record& r) -> float& { return r.stCalibrationResult.fWhitePointY; })},
    {"monitorTechType", integer([](Record& r) -> std::int32_t& { return r.monitorTechType; })},
    {"calibrationResultDICOMMinBrightness",
     wideDecimal([](Record& r) -> double& { return r.stCalibrationResult.d_DICOM_Min_Brightness; })},
    {"calibrationResultDICOMMaxBrightness",
     wideDecimal([](Record& r) -> double& { return r.stCalibrationResult.d_DICOM_Max_Brightness; })},
    {"calibrationResultHDRMinBrightness",
     wideDecimal([](Record& r) -> double& { return r.stCalibrationResult.d_HDR_Min_Brightness; })},
    {"calibrationResultHDRMaxBrightness",
     wideDecimal([](Record& r) -> double& { return r.stCalibrationResult.d_HDR_Max_Brightness; })},
    {"calibrationResultTargetBlackBrightness",
     wideDecimal([](Record& r) -> double& { return r.stCalibrationResult.dTargetBlackBrightness; })},
    {"targetColorGamut", integer([](Record& r) -> std::int32_t& { return r.targetColorGamut; })},
    {"calibrationMode", integer([](Record& r) -> std::int32_t& { return r.calibrationMode; })},
    {"calibratedHDROption", integer([](Record& r) -> std::int32_t& { return r.calibratedHDROption; })},
    {"calibratedSystemGamma", decimal([](Record& r) -> float& { return r.calibratedSystemGamma; })},
    {"peakBrightnessOption", integer([](Record& r) -> std::int32_t& { return r.peakBrightnessOption; })},
    {"monitorSerialName", StringField([](Record& r) -> std::optional<std::string>& { return r.monitorSerialName; })},
    {"monitorModelName", StringField([](Record& r) -> std::optional<std::string>& { return r.monitorModelName; })},
    {"gammaOption", integer([](Record& r) -> std::int32_t& { return r.gammaOption; })},
    {"3DLUToption", integer([](Record& r) -> std::int32_t& { return r.lut3DOption; })},
    {"caSelectedChannelNum", integer([](Record& r) -> std::int32_t& { return r.caSelectedChannelNum; })},
    {"isManualWhitePoint", BoolField([](Record& r) -> bool& { return r.isManualWhitePoint; })},
    {"whitePointX", ManualWhitePointField{[](Record& r) -> double& { return r.whitePointX; }}},
    {"whitePointY", ManualWhitePointField{[](Record& r) -> double& { return r.whitePointY; }}},
    {"dAverageDeltaEITP", decimal([](Record& r) -> float& { return r.fAverageDeltaEITP; })},
    {"numberOfKneePoints", integer([](Record& r) -> std::int32_t& { return r.numberOfKneePoints; })},
    {"kneePoints", KneePointsField{}},
}};

}  // namespace

// The span views a constant with static storage and the keys view string literals, so callers may
// keep both for as long as the program runs.
std::span<const KeyRow> keyTable() {
    return kKeyRows;
}

// Keeps loops over kneePoints inside the array whatever count a record carries: 12 becomes 10, -3
// becomes 0, and 4 stays 4.
std::int32_t boundedKneePointCount(std::int32_t count) {
    return std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(kKneePointCapacity));
}

}  // namespace app::records::mcc
