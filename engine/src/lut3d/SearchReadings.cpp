/*
 * Gives the searches a colour difference for a code, by measuring it or from the iterative log,
 * and keeps the best seen. DisplayReadColorHelper looks the code up first and falls back on
 * DisplayRGBAndMeasureDeltaE, which shows, reads and judges it; both paths end in keepIfBest. The
 * caller owns the running state and passes it by reference through successive calls.
 */
#include "lut3d/SearchReadings.h"

#include "lut3d/Lut3DMeasurement.h"
#include "lut3d/NodeColorDifference.h"

namespace tintor {

namespace {

void keepIfBest(double X, double Y, double Z, double dE, const _SMCColorRGB& code, double& bestDE,
                _SMCColorRGB& bestRGB, _sMCColorXYZ& bestXYZ) {
    // The negated form also turns away a NaN dE, which a test for bestDE <= dE would let through;
    // on a tie the earlier code stays.
    if (!(bestDE > dE)) return;
    bestDE = dE;
    bestRGB = code;
    bestXYZ.X = X;
    bestXYZ.Y = Y;
    bestXYZ.Z = Z;
}

}  // namespace

double calculateDeltaE_9_POINTS(_SMCColorRGB requested, _SMCColorRGB code, _sMCColorXYZ measured, _SMCClrInform target,
                                _sMCColorXYZ white) {
    return calculateDeltaE(requested, code, measured, target, white);
}

std::int32_t DisplayRGBAndMeasureDeltaE(double& X, double& Y, double& Z, double& dE, double& bestDE,
                                        _SMCColorRGB& bestRGB, _sMCColorXYZ& bestXYZ, _SMCColorRGB code,
                                        const _SMCColorRGB& requested, _sMCColorXYZ& measured,
                                        const _SMCClrInform& target, const _sMCColorXYZ& white,
                                        stAPIColorPatchType patch) {
    _sMCColorXYZ reading;
    // Reads into a local first, so a failure leaves the caller's values and best code untouched.
    if (!showAndReadPatch(code, patch, reading)) return kLut3DReadingFailed;
    X = reading.X;
    Y = reading.Y;
    Z = reading.Z;
    measured.X = X;
    measured.Y = Y;
    measured.Z = Z;
    dE = calculateDeltaE_9_POINTS(requested, code, measured, target, white);
    keepIfBest(X, Y, Z, dE, code, bestDE, bestRGB, bestXYZ);
    return 0;
}

std::int32_t DisplayReadColorHelper(std::string& key, CInterpolationUtility& utility, CCubeLUT* log, std::int32_t R,
                                    std::int32_t G, std::int32_t B, C_XYZ_DELTA_E& record, _SMCColorRGB& current,
                                    double& X, double& Y, double& Z, double& dE, double& bestDE, _SMCColorRGB& bestRGB,
                                    _sMCColorXYZ& bestXYZ, const _SMCColorRGB& requested, _sMCColorXYZ& measured,
                                    const _SMCClrInform& target, const _sMCColorXYZ& white, stAPIColorPatchType patch) {
    CCubeLUT& store = log != nullptr ? *log : *CCubeLUT::getInstance();
    key = utility.ConvertToString(R, G, B);
    // The key names R, G and B alone, so an entry is valid just for the request, target and white
    // it was judged with.
    if (store.GetIterativeRGBLogKeyCount(key) == 0) {
        current = {R, G, B};
        const std::int32_t result = DisplayRGBAndMeasureDeltaE(X, Y, Z, dE, bestDE, bestRGB, bestXYZ, current,
                                                               requested, measured, target, white, patch);
        // A failed reading is no reading of this code: it is not logged. Logged,
        // the key would hold the values X, Y, Z and dE had before (another code's,
        // or the state's starting values), and a later look-up would take a code
        // never measured for one of that colour difference, and make it the best.
        if (result != 0) return result;
        record = {static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z), dE};
        store.UpdateIterativeRGBLog(key, record);
        return 0;
    }
    // A logged code is not shown again, and current and measured keep their earlier values. X, Y
    // and Z come back rounded to float; dE was logged as a double and returns exactly.
    record = store.GetIterativeRGBLog(key);
    X = record.fX;
    Y = record.fY;
    Z = record.fZ;
    dE = record.dDeltaE;
    keepIfBest(X, Y, Z, dE, {R, G, B}, bestDE, bestRGB, bestXYZ);
    return 0;
}

}  // namespace tintor
