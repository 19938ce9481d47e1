/*
 * Measures the virtual display through its instrument and prints the figures, along with the flags
 * of the engine's last calibration result. Measuring shows host patches one after another, full
 * white first and then the grey ramp, and hands the readings on as optional values. Printing copes
 * with each of them missing, so a failed instrument still gives a readable report.
 */
#include "DisplayReport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"

namespace driver {

DisplayReading measureDisplay(lab::LabApplication& application) {
    // An internal pattern a failed run left on the screen would hide the host's patches.
    application.monitor().clearInternalPattern();
    const auto measureGrey = [&application](int code) {
        application.showHostPatch(code, code, code);
        return application.instrument().measure();
    };
    DisplayReading reading;
    reading.white = measureGrey(255);
    GreyRamp ramp{};
    for (int step = 0; step < kGreyRampSteps; ++step) {
        const auto grey = measureGrey(greyRampCode(step));
        // One failed grey drops the whole ramp, since a gamma fitted to a partly filled array
        // would be wrong; the white already read is kept.
        if (!grey) return reading;
        ramp[step] = grey->Y;
    }
    reading.ramp = ramp;
    return reading;
}

void printDisplay(const char* when, const DisplayReading& reading, const DisplayTarget& target) {
    // Empty both when the instrument read nothing and when the reading yields no chromaticity, so
    // the two cases share one message.
    const auto xy = reading.white ? chromaticityOf(*reading.white) : std::nullopt;
    if (!xy) {
        std::printf("%s: the instrument read no white\n", when);
    } else {
        const auto cct = correlatedColourTemperature(*xy);
        const std::string temperature = cct ? std::to_string(std::lround(*cct)) + " K" : "no colour temperature";
        const WhiteDistance distance = distanceToTarget(*xy, target.white);
        std::printf("%s: white %.1f cd/m2, x %.4f y %.4f, %s (to target: delta u'v' %.4f, dE2000 %.2f)\n", when,
                    reading.white->Y, xy->x, xy->y, temperature.c_str(), distance.deltaUvPrime, distance.deltaE2000);
    }
    const auto gamma = reading.ramp ? fittedGamma(*reading.ramp) : std::nullopt;
    if (gamma) {
        // The empty string padded to the length of the label, plus two spaces for its colon and
        // blank, sets this line under the word "white". The ramp can be dereferenced because a
        // gamma exists only when there is a ramp.
        std::printf("%*s  grey ramp gamma %.3f, black %.3f cd/m2\n", static_cast<int>(std::strlen(when)), "", *gamma,
                    reading.ramp->front());
    } else {
        std::printf("%*s  grey ramp: no gamma\n", static_cast<int>(std::strlen(when)), "");
    }
}

void printResultFlags(const lab::LabApplication& application) {
    const std::vector<CalibrationResultInfo> results = application.calibrationResults();
    if (results.empty()) {
        std::printf("result flags: no result record was delivered\n");
        return;
    }
    const CalibrationResultInfo& result = results.back();
    std::string flags;
    // Puts a comma before each flag but the first, so an empty string at the end means that no
    // flag was set.
    const auto add = [&flags](const std::string& flag) { flags += (flags.empty() ? "" : ", ") + flag; };
    if (result.bBrghtReAdustmentNeeded) add("brightness re-adjustment needed");
    if (result.bClrTmpReAdustmentNeeded) add("colour temperature re-adjustment needed");
    if (result.bGammaReAdjustmentNeeded) add("gamma re-adjustment needed");
    if (result.stBrightnessRangeInfo.bIsBrghtValOutOfRange) {
        add("brightness outside the monitor's range " +
            std::to_string(result.stBrightnessRangeInfo.unBrightnessMinValue) + " to " +
            std::to_string(result.stBrightnessRangeInfo.unBrightnessMaxValue) + " cd/m2");
    }
    std::printf("result flags: %s\n", flags.empty() ? "none" : flags.c_str());
}

}  // namespace driver
