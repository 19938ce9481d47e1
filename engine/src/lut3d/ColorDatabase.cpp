/*
 * Ties the steps of the colour database together: measuring, background interpolation and export
 * mostly run on the one shared store, while the two direct interpolation calls may be given
 * another. Each start of the interpolation adds a build with its own thread to a list that is kept
 * until the object is destroyed. The mutex guards that list and the export text, not the store.
 */
#include "lut3d/ColorDatabase.h"

#include <chrono>
#include <exception>

#include "lut3d/ColorDatabaseBuild.h"
#include "lut3d/ColorDatabaseExport.h"
#include "lut3d/ColorDatabaseFill.h"
#include "platform/Logger.h"

namespace tintor {

namespace {

CCubeLUT& storeOr(CCubeLUT* store) { return store != nullptr ? *store : *CCubeLUT::getInstance(); }

bool exportTable(bool colorDB) {
    // The time is taken when the export begins, so the name gives the start of the export and not
    // its end.
    const auto file = exportFilePath(desktopFolder(), colorDB ? kColorDBExportPrefix : kTargetLutExportPrefix,
                                     std::chrono::system_clock::now());
    platform::log::plain(colorDB ? "Exporting ColorDB to File." : "Exporting Target 3D LUT to File.");
    std::string error;
    const bool written = colorDB ? writeColorDBExport(*CCubeLUT::getInstance(), file, ExportRange{}, error)
                                 : writeTargetLutExport(*CCubeLUT::getInstance(), file, ExportRange{}, error);
    if (!written) {
        platform::log::plain("%s export failed: %s", colorDB ? "ColorDB" : "Target 3D LUT", error.c_str());
        return false;
    }
    platform::log::plain(colorDB ? "ColorDB export to File is Done." : "Target 3D LUT export to File is Done.");
    return true;
}

}  // namespace

Kest_VEDU_3DLUTColorDB::Kest_VEDU_3DLUTColorDB() = default;

// Defined here, where ColorDatabaseBuild is a complete type; the header only declares it, and
// deleting the builds needs the full definition. Destroying the list runs each build's destructor,
// which stops and joins its thread.
Kest_VEDU_3DLUTColorDB::~Kest_VEDU_3DLUTColorDB() = default;

std::int32_t Kest_VEDU_3DLUTColorDB::readAndUpdateDataFromCalibratorToLUT(std::int32_t step,
                                                                          stAPIColorPatchType patch) {
    return measureColorDB(*CCubeLUT::getInstance(), step, patch);
}

void Kest_VEDU_3DLUTColorDB::initiateInterpolation(stColorSpace colorSpace, double colorTemperature, double gamma,
                                                   double brightness, float systemGamma, stAPIColorPatchType patch) {
    // Computed before the lock is taken, so that other callers do not wait for it.
    const _SMCClrInform target = CInterpolationUtility().setTargetColorSpace(colorSpace, colorTemperature, gamma,
                                                                             brightness, systemGamma, patch);
    std::lock_guard lock(m_mutex);
    m_strExportData = kTargetLutExportHeader;
    try {
        // The build starts its thread in its constructor. If that throws, nothing is added to the
        // list, the failure is only logged, and the export text has already been reset.
        m_builds.push_back(std::make_unique<ColorDatabaseBuild>(*CCubeLUT::getInstance(), target));
    } catch (const std::exception& error) {
        platform::log::plain("The ColorDB interpolation cannot start: %s", error.what());
    }
}

bool Kest_VEDU_3DLUTColorDB::waitForInterpolation(std::chrono::milliseconds limit) {
    // One deadline is shared by all builds. With a limit of 1000 ms and 700 ms spent on the first
    // build, the second gets the remaining 300 ms.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The builds live as long as the object; only their list is guarded.
    std::vector<ColorDatabaseBuild*> builds;
    {
        std::lock_guard lock(m_mutex);
        // Builds added after this copy are not waited for. The pointers stay valid because builds
        // are never removed from the list while the object lives.
        for (const auto& build : m_builds) builds.push_back(build.get());
    }
    for (ColorDatabaseBuild* build : builds) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A deadline already past becomes a wait of 0 ms, which still answers true for a build
        // that has ended.
        if (!build->waitUntilFinished(std::max(left, std::chrono::milliseconds(0)))) return false;
    }
    return true;
}

bool Kest_VEDU_3DLUTColorDB::exportColorDBToFile() { return exportTable(true); }

bool Kest_VEDU_3DLUTColorDB::exportTarget3DLUTToFile() { return exportTable(false); }

std::int32_t Kest_VEDU_3DLUTColorDB::interpolatePoints(CInterpolationUtility /*utility*/, CCubeLUT* store,
                                                       std::int32_t algorithm, std::int32_t rStart, std::int32_t rEnd,
                                                       std::int32_t gStart, std::int32_t gEnd, std::int32_t bStart,
                                                       std::int32_t bEnd) {
    completeColorDB(storeOr(store), static_cast<INTERPOLATE_ALGORITHM>(algorithm), rStart, rEnd, gStart, gEnd, bStart,
                    bEnd);
    // The return value is just the argument handed back; it does not tell whether the range was
    // completed.
    return rEnd;
}

void Kest_VEDU_3DLUTColorDB::filltarget3DLUT(CInterpolationUtility /*utility*/, CCubeLUT* store, _SMCClrInform target,
                                             std::int32_t rStart, std::int32_t rEnd) {
    fillTargetLut(storeOr(store), target, rStart, rEnd);
}

std::string Kest_VEDU_3DLUTColorDB::exportText() const {
    std::lock_guard lock(m_mutex);
    return m_strExportData;
}

}  // namespace tintor
