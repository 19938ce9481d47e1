#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ProfileData.h"

namespace app::records {

// Reads, writes, sorts and renumbers lists of calibration records in the
// ".mcc" text forms. Stateless.
class MCCJSONHelper {
public:
    // Appends the records of `text` to `parsedData`. 0 on success; 1 for an
    // absent, empty or unparsable text, an empty array or an absent list, and
    // then the list is unchanged. Records of one picture mode are merged (the
    // greater jsonID wins) and the new records are appended in jsonID order.
    static std::int32_t parseJSON(const std::optional<std::string>& text, ProfileDataList* parsedData);

    // The list as one line of JSON without white space. Always 0.
    static std::int32_t serializeToJSON(ProfileDataList list, std::string& jsonString);

    static std::int32_t isIntNan(std::int32_t value);
    // 0 for NaN and for either infinity, else the value.
    static float isFloatNan(float value);

    // Orders by jsonID ascending; records with equal jsonIDs keep their order.
    static void sortCalibrationData(ProfileDataList& list);
    // Sorts, then numbers the records 1..n in list order.
    static void synchronizeJSONID(ProfileDataList& list);

    // True for the older "#"/"::" text form: the text holds "::" and does not
    // start (after blanks) with "[", which marks JSON.
    static bool isOldMCCFormat(std::string_view text);
    // Appends the records of an older-form text. 0, or 1 when the text holds no chunk.
    static std::int32_t parseOldFormatMCC(std::string_view text, ProfileDataList& arrCalibrationData);
};

}  // namespace app::records
