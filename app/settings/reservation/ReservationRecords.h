#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/Value.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::reservation {

// Keys of the last automatic calibration's result ("CalibrationResultData").
namespace result_keys {
inline constexpr const char* kTargetBrightness = "iTargetBrightness";
inline constexpr const char* kResultBrightness = "fResultBrightness";
inline constexpr const char* kBrightnessDeviation = "fBrightnessDeviation";
inline constexpr const char* kTargetColorTemp = "iTargetColorTemp";
inline constexpr const char* kResultColorTemp = "iResultColorTemp";
inline constexpr const char* kColorTempDeviation = "fColorTempDeviation";
inline constexpr const char* kTargetGamma = "fTargetGamma";
inline constexpr const char* kResultGamma = "fResultGamma";
inline constexpr const char* kGammaDeviation = "fGammaDeviation";
inline constexpr const char* kGammaReAdjustmentNeeded = "bGammaReAdjustmentNeeded";
inline constexpr const char* kCompletedTime = "LastReservationCompletedTime";
inline constexpr const char* kCalibrationMode = "calibrationMode";
inline constexpr const char* kDeltaITP = "DELTA_ITP_KEY";
inline constexpr const char* kInputHDROption = "INPUT_HDR_OPTION_KEY";
}  // namespace result_keys

// The keys of a stored dictionary whose values are of the wrong kind (a text
// where a number belongs, a number where a date belongs), or, in a target, a
// number outside what the set-up tabs take. Such a value reads as absent; the
// cells it feeds show "--".
class WrongKinds {
public:
    void add(std::string key) { m_keys.insert(std::move(key)); }
    bool contains(const char* key) const { return m_keys.count(key) != 0; }
    // True when any of the keys holds a value of the wrong kind.
    template <class... Keys>
    bool any(Keys... keys) const {
        return (contains(keys) || ...);
    }
    bool empty() const { return m_keys.empty(); }

private:
    std::set<std::string, std::less<>> m_keys;
};

// A stored calibration target ("CalibrationData", "PreviouslySavedCalibrationData").
struct StoredReservationTarget {
    MainViewData data;
    WrongKinds wrongKinds;
};

// The target of a stored dictionary: every key of a target is read (a missing
// key reads as 0 or false); the shown keys are checked for their kind.
StoredReservationTarget readReservationTarget(const platform::UserInfo& dictionary);

// The last automatic calibration as the pop-up reads it.
struct StoredReservationResult {
    CalibrationResultInfo info;
    std::optional<platform::Date> completedTime;
    std::int32_t calibrationMode = 0;
    std::int32_t inputHDROption = 0;
    WrongKinds wrongKinds;
};

// The result of a stored dictionary; the delta ITP and the HDR option are read
// only for an HDR run (mode 4). A missing key reads as 0, false or no date.
StoredReservationResult readReservationResult(const platform::UserInfo& dictionary);

}  // namespace app::reservation
