// Builds the whole 3D LUT colour database once, the way its class does it:
// measures the ColorDB LUT on the distorted lab panel (grid step 32 unless
// given), completes it for all 16,777,216 codes, fills the target LUT, and
// with --export writes both tables as text into $XDG_DESKTOP_DIR (a folder
// under /tmp unless set). Prints the time of each phase; run it under
// `/usr/bin/time -v` for the peak memory.
//
//   color_database_build [step] [--export]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/RunGlobals.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lut3d/ColorDatabase.h"
#include "lut3d/CubeLut.h"
#include "monitor/MonitorInterface.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
    int step = 32;
    bool exportTables = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--export") == 0) {
            exportTables = true;
        } else {
            step = std::atoi(argv[i]);
        }
    }
    if (std::getenv("XDG_DESKTOP_DIR") == nullptr) {
        setenv("XDG_DESKTOP_DIR", (std::filesystem::temp_directory_path() / "color-database-build").c_str(), 1);
    }
    platform::log::setEchoToStandardError(false);

    const auto load = lab::loadLabDescription(lab::labDataFolder() / "distorted-panel-6.json");
    if (!load) {
        std::fprintf(stderr, "lab: %s\n", load.error.c_str());
        return 1;
    }
    lab::LabDescription description = *load.description;
    description.timeScale = 0.0;
    lab::LabApplication application(description);
    DIRIEngWrapper* wrapper = nullptr;
    if (GetMCCEngWrapperObj(&wrapper) != 0) return 1;
    application.fillCallbacks(*wrapper);
    if (wrapper->InitializeEngWrapper(&application) != 0 || tintor::Kest_VEDU_GetMonitorScalerModel() == 0 ||
        tintor::Kest_VEDU_Initialize() != 0) {
        std::fprintf(stderr, "the lab's monitor does not answer\n");
        return 1;
    }
    tintor::m_bFineMeasure = false;

    tintor::Kest_VEDU_3DLUTColorDB database;
    const auto total = Clock::now();
    auto start = Clock::now();
    const std::int32_t measured = database.readAndUpdateDataFromCalibratorToLUT(step, tintor::stAPIColorPatchType{});
    std::printf("measure (step %d)     %8.2f s  result %d\n", step, secondsSince(start), measured);
    if (measured != 0) return 1;

    start = Clock::now();
    database.initiateInterpolation({1, 0, 0, 0, 0, 0, 0}, 6500.0, 2.2, 120.0, 100.0F, tintor::stAPIColorPatchType{});
    if (!database.waitForInterpolation(std::chrono::minutes(30))) {
        std::fprintf(stderr, "the interpolation did not end\n");
        return 1;
    }
    std::printf("complete and fill      %8.2f s\n", secondsSince(start));

    if (exportTables) {
        start = Clock::now();
        const bool colorDB = database.exportColorDBToFile();
        std::printf("export ColorDB         %8.2f s  %s\n", secondsSince(start), colorDB ? "written" : "FAILED");
        start = Clock::now();
        const bool target = database.exportTarget3DLUTToFile();
        std::printf("export target LUT      %8.2f s  %s\n", secondsSince(start), target ? "written" : "FAILED");
        std::printf("into %s\n", std::getenv("XDG_DESKTOP_DIR"));
        if (!colorDB || !target) return 1;
    }
    std::printf("total                  %8.2f s\n", secondsSince(total));
    ReleaseMCCEngWrapperObj(wrapper);
    return 0;
}
