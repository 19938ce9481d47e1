#pragma once

#include <cstdint>
#include <string>

#include "ProfileData.h"

namespace app::records {

// The handler's record queries that the set-up tabs and the validation run
// use; tests of those screens give them a fake.
class IProfileRecordQueries {
public:
    virtual ~IProfileRecordQueries() = default;

    // The last saved profile type; 0 when unknown. The argument takes no part.
    virtual std::int32_t getLatestCalibrationMode(const std::string& serialNumber) = 0;

    // The stored record of `pictureMode`, or the default target when no record
    // file can be read; flag 0 gives an empty record.
    virtual profileData getICMProfileData(std::int32_t requestFlag, std::int32_t profileType,
                                          std::int32_t pictureMode) = 0;
};

}  // namespace app::records
