/*
 * Reads the older text form, in which "#" separates records and "::" separates the fields of a
 * record. parseOldFormatMCC splits the text into chunks, and recordFromFields turns the fields of
 * a chunk into a record by position. A chunk may also be a JSON array, which goes to parseJSON, so
 * one text can mix both forms. A record that is too short or has a number out of range is logged
 * and skipped, and the remaining chunks are still read.
 */
#include "MCCJSONHelper.h"

#include <cmath>
#include <vector>

#include "MccNumberText.h"
#include "platform/Logger.h"

namespace app::records {
namespace {

constexpr std::string_view kFieldSeparator = "::";
constexpr std::size_t kRequiredFieldCount = 13;

// The parts are views into text, which must outlive them. Empty parts are kept so that field
// positions hold: "a::::b" gives "a", "" and "b".
std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) break;
        parts.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Sizes and brightnesses cannot be negative; a number too large for a double
// (it reads as an infinity) is no number.
bool isInRange(const profileData& record) {
    const CalibrationResultInfo& result = record.stCalibrationResult;
    return record.res_X >= 0 && record.res_Y >= 0 && result.iTargetBrightness >= 0 &&
           std::isfinite(result.d_DICOM_Min_Brightness) && result.d_DICOM_Min_Brightness >= 0.0 &&
           std::isfinite(result.d_DICOM_Max_Brightness) && result.d_DICOM_Max_Brightness >= 0.0;
}

std::optional<profileData> recordFromFields(const std::vector<std::string_view>& fields, std::int32_t jsonID) {
    if (fields.size() < kRequiredFieldCount) {
        LV_LOG("Skipping an old calibration record of %zu fields", fields.size());
        return std::nullopt;
    }
    // Set by numberAt before any narrowing, because narrowedToFloat turns an infinity into 0 and
    // would hide the overflow from the check below.
    bool overflows = false;
    const auto integerAt = [&](std::size_t index) { return mcc::leadingInteger(fields[index]); };
    const auto numberAt = [&](std::size_t index) {
        const double number = mcc::leadingNumber(fields[index]);
        overflows = overflows || !std::isfinite(number);
        return number;
    };
    const auto decimalAt = [&](std::size_t index) { return mcc::narrowedToFloat(numberAt(index)); };
    profileData record;
    CalibrationResultInfo& result = record.stCalibrationResult;
    record.targetGamut = integerAt(0);
    record.calibratorType = integerAt(1);
    record.res_X = integerAt(2);
    record.res_Y = integerAt(3);
    result.iTargetBrightness = integerAt(4);
    result.iTargetColorTemp = integerAt(5);
    result.stPrimaries = {decimalAt(6), decimalAt(7), decimalAt(8), decimalAt(9), decimalAt(10), decimalAt(11)};
    result.fTargetGamma = decimalAt(12);
    // Later fields are optional but count in groups: a record of 14 or 15 fields keeps the default
    // white point and monitorTechType.
    if (fields.size() >= 16) {
        record.stWhitePoint = {decimalAt(13), decimalAt(14)};
        record.monitorTechType = integerAt(15);
    }
    if (fields.size() >= 18) {
        result.d_DICOM_Min_Brightness = numberAt(16);
        result.d_DICOM_Max_Brightness = numberAt(17);
    }
    // Must follow the last numberAt call; the fields read after it are integers, which are clamped
    // and cannot set the flag.
    if (overflows || !isInRange(record)) {
        LV_LOG("Skipping an old calibration record with a number out of its range");
        return std::nullopt;
    }
    record.targetColorGamut = fields.size() > 18 ? integerAt(18) : 0;
    record.calibrationMode = fields.size() > 19 ? integerAt(19) : kRecordModeOldForm;
    // Taken as the field reads, unlike the JSON form's: whoever reads a record's mode checks it.
    record.pictureMode = fields.size() > 20 ? integerAt(20) : 0;
    record.jsonID = jsonID;
    return record;
}

}  // namespace

// The bracket test is needed because a string inside a JSON array may itself contain "::".
bool MCCJSONHelper::isOldMCCFormat(std::string_view text) {
    return text.find(kFieldSeparator) != std::string_view::npos && !mcc::startsWithJsonArray(text);
}

std::int32_t MCCJSONHelper::parseOldFormatMCC(std::string_view text, ProfileDataList& arrCalibrationData) {
    if (text.empty()) return 1;
    std::int32_t oldRecordCount = 0;
    for (const std::string_view chunk : splitAt(text, "#")) {
        if (chunk.empty()) continue;
        if (chunk.find(kFieldSeparator) != std::string_view::npos && !mcc::startsWithJsonArray(chunk)) {
            // Skipped records use up no number: if the second of three old records is rejected,
            // the others get jsonID 1 and 2.
            if (auto record = recordFromFields(splitAt(chunk, kFieldSeparator), oldRecordCount + 1)) {
                ++oldRecordCount;
                arrCalibrationData.push_back(std::move(*record));
            }
            continue;
        }
        // The status of parseJSON is dropped, so whatever records it leaves here are appended and
        // the loop goes on.
        ProfileDataList chunkRecords;
        (void)parseJSON(std::string(chunk), &chunkRecords);
        arrCalibrationData.insert(arrCalibrationData.end(), chunkRecords.begin(), chunkRecords.end());
    }
    return 0;
}

}  // namespace app::records
