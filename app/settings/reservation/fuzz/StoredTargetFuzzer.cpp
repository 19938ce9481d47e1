// libFuzzer entry for the readers of stored targets and results: any property
// list, its root and each dictionary in it read as a target, a reserved target
// and a reserved result. Every number read is finite, the counts and switches
// keep their documented ranges, and each target value is missing (0) or one the
// set-up tabs take.
#include <cstddef>
#include <cstdint>

#include "FuzzChecks.h"
#include "FuzzUserInfo.h"
#include "screens/data/StoredTargetReader.h"
#include "screens/data/TargetRanges.h"
#include "settings/reservation/ReservationRecords.h"

namespace {

// Missing (0), or within the range.
template <class T>
void requireMissingOrIn(double value, target_ranges::Range<T> range) {
    fuzz::require(value == 0.0 || (value >= static_cast<double>(range.minimum) && value <= static_cast<double>(range.maximum)));
}

void requireTarget(const MainViewData& t) {
    namespace ranges = target_ranges;
    requireMissingOrIn(t.brightness, ranges::kBrightness);
    requireMissingOrIn(t.colorTemp, ranges::kColorTemperature);
    requireMissingOrIn(t.gamma, ranges::kGamma);
    fuzz::require(ranges::isSystemGamma(t.fSystemGamma));
    requireMissingOrIn(t.E_3DLUTMode, ranges::k3DLUTMode);
    requireMissingOrIn(t.iInputHDROption, ranges::kInputHDROption);
    requireMissingOrIn(t.iPeakBrightnessOption, ranges::kPeakBrightnessOption);
    for (const double coordinate : {t.whitePoint.x, t.whitePoint.y, t.targetCoords.RedX1, t.targetCoords.RedY1,
                                    t.targetCoords.GreenX2, t.targetCoords.GreenY2, t.targetCoords.BlueX3,
                                    t.targetCoords.BlueY3, t.dManualWhitepointX, t.dManualWhitepointY}) {
        requireMissingOrIn(coordinate, ranges::kChromaticity);
    }
    for (const float knee : t.fKneePoints) requireMissingOrIn(knee, ranges::kKneePoint);
    fuzz::requireFinite(t.gamma, t.whitePoint.x, t.whitePoint.y, t.targetCoords.RedX1, t.targetCoords.RedY1,
                        t.targetCoords.GreenX2, t.targetCoords.GreenY2, t.targetCoords.BlueX3, t.targetCoords.BlueY3,
                        t.fSystemGamma, t.dManualWhitepointX, t.dManualWhitepointY, t.dTargetBlackBrightness,
                        t.dWhiteContrastRatio);
    fuzz::requireWithin(t.iNoOfKneePoints, 0, MainViewData::kMaximumKneePoints);
    for (const float knee : t.fKneePoints) fuzz::requireFinite(knee);
    fuzz::require(t.bManualWhitePoint == (t.dManualWhitepointX != 0.0 || t.dManualWhitepointY != 0.0));
    fuzz::require(t.bContrastRatioSelected == (t.dWhiteContrastRatio > 0.0));
}

void requireResult(const app::reservation::StoredReservationResult& result) {
    const CalibrationResultInfo& r = result.info;
    fuzz::requireFinite(r.fResultBrightness, r.fBrightnessDeviation, r.fColorTempDeviation, r.fTargetGamma,
                        r.fResultGamma, r.fGammaDeviation, r.dAverageDeltaEITP);
}

void readAll(const platform::UserInfo& dictionary) {
    requireTarget(readStoredTarget(dictionary));
    requireTarget(app::reservation::readReservationTarget(dictionary).data);
    requireResult(app::reservation::readReservationResult(dictionary));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto root = fuzz::userInfoFromPropertyList(data, size);
    if (!root) return 0;
    readAll(*root);
    for (const auto& [key, value] : *root) {
        if (value.isDictionary()) readAll(value.toDictionary());
    }
    return 0;
}
