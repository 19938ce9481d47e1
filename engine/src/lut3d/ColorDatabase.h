#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "color/ColorRecords.h"
#include "lut3d/CubeLut.h"
#include "lut3d/InterpolationUtility.h"
#include "lut3d/Lut3DRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The 3D LUT colour database: fills the store's ColorDB LUT by measurement,
// completes it for every code, derives the target LUT from it on threads of
// its own, and exports either table to the user's Desktop. Usually in that
// order; none is enforced (an export before the fill writes zero codes).
namespace tintor {

class ColorDatabaseBuild;

class TINTOR_EXPORT Kest_VEDU_3DLUTColorDB {
public:
    Kest_VEDU_3DLUTColorDB();
    // Stops every interpolation started and waits for it: at most the work of
    // one red row of the completion or one grid code of the fill. What was
    // stored so far stays.
    ~Kest_VEDU_3DLUTColorDB();
    Kest_VEDU_3DLUTColorDB(const Kest_VEDU_3DLUTColorDB&) = delete;
    Kest_VEDU_3DLUTColorDB& operator=(const Kest_VEDU_3DLUTColorDB&) = delete;

    // Measures the grid of `step` into the ColorDB LUT (measureColorDB): 0;
    // kLut3DReadingFailed at the first failed reading; kLut3DCalibrationFailed
    // for a step below 2 or a reading the store has no room for.
    std::int32_t readAndUpdateDataFromCalibratorToLUT(std::int32_t step, stAPIColorPatchType patch);

    // Builds the target colour information (CInterpolationUtility::setTargetColorSpace,
    // which measures nothing), resets the export text and starts the
    // completion and the fill (ColorDatabaseBuild); returns at once. Builds
    // started earlier run on.
    void initiateInterpolation(stColorSpace colorSpace, double colorTemperature, double gamma, double brightness,
                               float systemGamma, stAPIColorPatchType patch);

    // True once every build started has ended, within `limit`. Waits without
    // holding the object, so its other methods run meanwhile.
    bool waitForInterpolation(std::chrono::milliseconds limit);

    // Write the whole table (16,777,216 lines) to
    // <Desktop>/ColorDB_3DLUT_Export<seconds>.txt or Target_3DLUT_Export<seconds>.txt
    // (ColorDatabaseExport.h). False, logged, when the file cannot be written.
    bool exportColorDBToFile();
    bool exportTarget3DLUTToFile();

    // completeColorDB on `store` (the store's one when null); returns rEnd.
    std::int32_t interpolatePoints(CInterpolationUtility utility, CCubeLUT* store, std::int32_t algorithm,
                                   std::int32_t rStart, std::int32_t rEnd, std::int32_t gStart, std::int32_t gEnd,
                                   std::int32_t bStart, std::int32_t bEnd);
    // fillTargetLut on `store` (the store's one when null).
    void filltarget3DLUT(CInterpolationUtility utility, CCubeLUT* store, _SMCClrInform target, std::int32_t rStart,
                         std::int32_t rEnd);

    // The export text: empty until the first initiateInterpolation, then the
    // target export's header.
    std::string exportText() const;

private:
    mutable std::mutex m_mutex;
    std::string m_strExportData;
    std::vector<std::unique_ptr<ColorDatabaseBuild>> m_builds;
};

}  // namespace tintor
