// Runs one calibration through the engine on the virtual lab named by
// LUMIVANE_LAB (the default lab when unset). The monitor is measured before and
// after through the virtual instrument, with this program's own colorimetry;
// the run's statuses and its result record's flags are printed, and the
// profile is saved. Exit status: 0 when the run succeeded and its profile was
// saved, 1 when the run failed or did not end in time or the profile could not
// be saved (the reason on standard error), 2 when the lab cannot be loaded.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProfileSaving.h"
#include "ReadingColorimetry.h"
#include "StatusNames.h"
#include "frame/RunThreads.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/Paths.h"
#include "tintor/DIRIEngWrapper.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRunFailed = 1;
constexpr int kLabUnusable = 2;

struct Target {
    int colourTemperature = 6500;
    lab::Chromaticity white{0.3127, 0.3290};
    float gamma = 2.2F;
    int luminance = 120;
};

lab::LabApplication* runningLab = nullptr;

int printStatus(void* /*context*/, T_ERROR_MCC code) {
    std::printf("  status %d: %s (readings so far: %d)\n", static_cast<int>(code), describeRunStatus(code).c_str(),
                runningLab->instrument().measurementCount());
    std::fflush(stdout);
    runningLab->recordStatus(code);
    return 0;
}

// What the virtual instrument reads of full white and of a grey ramp.
struct DisplayReading {
    std::optional<lab::Xyz> white;
    std::optional<driver::GreyRamp> ramp;
};

DisplayReading measureDisplay(lab::LabApplication& application) {
    const auto measureGrey = [&application](int code) {
        application.showHostPatch(code, code, code);
        return application.instrument().measure();
    };
    DisplayReading reading;
    reading.white = measureGrey(255);
    driver::GreyRamp ramp{};
    for (int step = 0; step < driver::kGreyRampSteps; ++step) {
        const auto grey = measureGrey(driver::greyRampCode(step));
        if (!grey) return reading;
        ramp[step] = grey->Y;
    }
    reading.ramp = ramp;
    return reading;
}

void printDisplay(const char* when, const DisplayReading& reading, const Target& target) {
    const auto xy = reading.white ? driver::chromaticityOf(*reading.white) : std::nullopt;
    if (!xy) {
        std::printf("%s: the instrument read no white\n", when);
    } else {
        const auto cct = driver::correlatedColourTemperature(*xy);
        const std::string temperature = cct ? std::to_string(std::lround(*cct)) + " K" : "no colour temperature";
        const driver::WhiteDistance distance = driver::distanceToTarget(*xy, target.white);
        std::printf("%s: white %.1f cd/m2, x %.4f y %.4f, %s (to target: delta u'v' %.4f, dE2000 %.2f)\n", when,
                    reading.white->Y, xy->x, xy->y, temperature.c_str(), distance.deltaUvPrime, distance.deltaE2000);
    }
    const auto gamma = reading.ramp ? driver::fittedGamma(*reading.ramp) : std::nullopt;
    if (gamma) {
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

// A run waits its device sleeps on the lab's (scaled) clock; beyond two hours
// of them and two minutes of computing it is taken to be stuck.
platform::Clock::Duration runTimeLimit() { return platform::Clock::scaled(2h) + 2min; }

bool waitForRunEnd(EngineThreadHandle handle, platform::Clock::Duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (tintor::frame::isRunThreadRunning(handle)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Stops the run and joins it, waiting at most `limit`; false when it did not end.
bool stopRun(DIRIEngWrapper& wrapper, platform::Clock::Duration limit) {
    auto stopped = std::make_shared<std::promise<void>>();
    std::future<void> done = stopped->get_future();
    std::thread([&wrapper, stopped] {
        wrapper.StopCalibrationProcess(false);
        stopped->set_value();
    }).detach();
    return done.wait_for(limit) == std::future_status::ready;
}

int failure(const std::string& reason) {
    std::fprintf(stderr, "Lumivane: %s\n", reason.c_str());
    return kRunFailed;
}

// Runs the calibration and reports; the exit status of the program.
int calibrate(DIRIEngWrapper& wrapper, lab::LabApplication& application, const Target& target) {
    AlgorithmInput input;
    input.bNoGamutMapping = true;
    input.iTargetBrightness = target.luminance;
    input.iTargetColorTemp = target.colourTemperature;
    input.fTargetGamma = target.gamma;
    input.fWhitePointX = static_cast<float>(target.white.x);
    input.fWhitePointY = static_cast<float>(target.white.y);
    std::printf("target: %d K (x %.4f y %.4f), gamma %.1f, %d cd/m2\n", target.colourTemperature, target.white.x,
                target.white.y, static_cast<double>(target.gamma), target.luminance);
    printDisplay("before", measureDisplay(application), target);

    EngineThreadHandle handle = 0;
    if (const int started = wrapper.StartCalibrationProcess(input, &handle); started != 0) {
        return failure("the calibration could not start (code " + std::to_string(started) + ")");
    }
    const auto limit = runTimeLimit();
    if (!waitForRunEnd(handle, limit)) {
        std::fprintf(stderr, "Lumivane: the run did not end within %lld s; stopping it\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(limit).count()));
        if (!stopRun(wrapper, 30s)) {
            std::fprintf(stderr, "Lumivane: the run could not be stopped\n");
            std::fflush(nullptr);
            std::_Exit(kRunFailed);
        }
        return kRunFailed;
    }
    wrapper.StopCalibrationProcess(false);  // joins the ended run

    printDisplay("after", measureDisplay(application), target);
    printResultFlags(application);
    std::printf("instrument readings: %d\n", application.instrument().measurementCount());

    const std::vector<int> statuses = application.statuses();
    if (statuses.empty()) return failure("the run ended without a status");
    if (statuses.back() != MCC_CALIBRATION_SUCCEEDED) {
        return failure("the calibration failed (status " + std::to_string(statuses.back()) + ": " +
                       describeRunStatus(statuses.back()) + ")");
    }
    const auto folder = platform::paths::resolve("~/Library/Lumivane/Profiles");
    const std::string name = platform::paths::safeFileName("Lumivane_" + application.description().serialNumber +
                                                           ".icc")
                                 .value_or("Lumivane.icc");
    if (const auto reason = driver::saveProfile(folder, name)) {
        return failure("the profile could not be saved in " + folder.string() + ": " + *reason);
    }
    std::printf("profile: %s\n", (folder / name).c_str());
    return 0;
}

}  // namespace

int main() {
    platform::log::setEchoToStandardError(false);
    auto load = lab::loadLabDescriptionFromEnvironment();
    if (!load) {
        load = lab::loadLabDescription(lab::labDataFolder() / "default.json");
    }
    if (!*load) {
        std::fprintf(stderr, "Lumivane: %s\n", load->error.c_str());
        return kLabUnusable;
    }
    const lab::LabDescription& description = *load->description;
    std::printf("Lumivane headless calibration driver (no main window yet) on the virtual lab \"%s\" (scaler type %d)\n",
                description.name.c_str(), description.scalerType);

    lab::LabApplication application(description);
    runningLab = &application;
    DIRIEngWrapper* wrapper = nullptr;
    if (GetMCCEngWrapperObj(&wrapper) != 0 || wrapper == nullptr) {
        return failure("the engine could not be created");
    }
    application.fillCallbacks(*wrapper);
    wrapper->pfnOnError = printStatus;
    int status = kRunFailed;
    if (const int initialized = wrapper->InitializeEngWrapper(&application); initialized != 0) {
        status = failure("the engine could not be initialised (code " + std::to_string(initialized) + ")");
    } else {
        status = calibrate(*wrapper, application, Target{});
    }
    ReleaseMCCEngWrapperObj(wrapper);
    return status;
}
