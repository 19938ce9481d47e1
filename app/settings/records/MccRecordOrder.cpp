/*
 * Sorts records by jsonID and renumbers them from 1, so IDs 7, 3, 3 become 1, 2, 3 in sorted
 * order.
 */
#include "MCCJSONHelper.h"

#include <algorithm>

namespace app::records {

void MCCJSONHelper::sortCalibrationData(ProfileDataList& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const profileData& left, const profileData& right) { return left.jsonID < right.jsonID; });
}

void MCCJSONHelper::synchronizeJSONID(ProfileDataList& list) {
    // Must precede the renumbering, which overwrites the IDs it sorts by.
    sortCalibrationData(list);
    std::int32_t position = 0;
    for (profileData& record : list) record.jsonID = ++position;
}

}  // namespace app::records
