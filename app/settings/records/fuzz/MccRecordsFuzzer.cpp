// libFuzzer entry for the ".mcc" readers: any text, in both forms. Every
// record read holds finite numbers in the record's ranges, and whatever a
// reader accepts, the writer must turn into text the reader accepts again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Logger.h"
#include "records/MCCJSONHelper.h"

using app::records::MCCJSONHelper;
using app::records::ProfileDataList;
using app::records::profileData;

namespace {

void require(bool holds) {
    if (!holds) __builtin_trap();
}

// What every record holds, whichever form it was read from.
void requireRanges(const profileData& record) {
    const CalibrationResultInfo& r = record.stCalibrationResult;
    const double numbers[] = {r.fResultBrightness, r.fBrightnessDeviation, r.fColorTempDeviation, r.fTargetGamma,
                              r.fResultGamma, r.fGammaDeviation, r.stPrimaries.RedX1, r.stPrimaries.RedY1,
                              r.stPrimaries.GreenX2, r.stPrimaries.GreenY2, r.stPrimaries.BlueX3, r.stPrimaries.BlueY3,
                              r.fWhitePointX, r.fWhitePointY, r.fWhitePointZ, r.d_DICOM_Min_Brightness,
                              r.d_DICOM_Max_Brightness, r.d_HDR_Min_Brightness, r.d_HDR_Max_Brightness,
                              r.dManualWhitepointX, r.dManualWhitepointY, r.dTargetBlackBrightness,
                              r.dWhiteValueOfContrastRatio, r.dAverageDeltaEITP, record.stWhitePoint.x,
                              record.stWhitePoint.y, record.calibratedSystemGamma, record.whitePointX,
                              record.whitePointY, record.fAverageDeltaEITP, record.dTargetBlackLevel,
                              record.dTargetWhiteContrastRatio};
    for (const double number : numbers) require(std::isfinite(number));
    for (const float knee : record.kneePoints) require(std::isfinite(knee));
    require(record.numberOfKneePoints >= 0 && record.numberOfKneePoints <= 10);
    require(record.gammaOption >= 0 && record.gammaOption <= 2);
}

// A record of the JSON form: its picture mode is a code or 0 (the old form
// takes the field as it reads, in an old-form file and in the old-form
// records after a JSON array alike).
void requireJsonPictureMode(const profileData& record) {
    require(record.pictureMode >= 0 && record.pictureMode <= 13);
}

// An old-form record: no negative size or brightness.
void requireOldFormRanges(const profileData& record) {
    const CalibrationResultInfo& r = record.stCalibrationResult;
    require(record.res_X >= 0 && record.res_Y >= 0 && r.iTargetBrightness >= 0);
    require(r.d_DICOM_Min_Brightness >= 0.0 && r.d_DICOM_Max_Brightness >= 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    platform::log::setEchoToStandardError(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    ProfileDataList oldForm;
    (void)MCCJSONHelper::parseOldFormatMCC(text, oldForm);
    for (const auto& record : oldForm) {
        requireRanges(record);
        // Without a JSON chunk every record is of the old form.
        if (text.find('[') == std::string::npos) requireOldFormRanges(record);
    }

    ProfileDataList records;
    const std::int32_t result = MCCJSONHelper::parseJSON(text, &records);
    if (result != 0 && !records.empty()) __builtin_trap();
    // Old-form records need the field separator; without one every record is of the JSON form.
    const bool mayHoldOldFormRecords = text.find("::") != std::string::npos;
    for (const auto& record : records) {
        requireRanges(record);
        if (!mayHoldOldFormRecords) requireJsonPictureMode(record);
    }
    if (records.empty()) return 0;

    MCCJSONHelper::synchronizeJSONID(records);
    std::string written;
    MCCJSONHelper::serializeToJSON(records, written);
    ProfileDataList reread;
    if (MCCJSONHelper::parseJSON(written, &reread) != 0 || reread.empty() || reread.size() > records.size()) {
        __builtin_trap();
    }
    for (const auto& record : reread) requireJsonPictureMode(record);
    std::string rewritten;
    MCCJSONHelper::serializeToJSON(reread, rewritten);
    ProfileDataList again;
    MCCJSONHelper::parseJSON(rewritten, &again);
    std::string third;
    MCCJSONHelper::serializeToJSON(again, third);
    if (third != rewritten) __builtin_trap();
    return 0;
}
