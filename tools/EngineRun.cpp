// Runs one calibration and then one validation through the engine on the
// virtual lab named by LUMIVANE_LAB (the default lab when unset), with the
// application manager serving the engine's callbacks (ManagedLab.h), toward the
// lab description's target (SDR 6500 K, gamma 2.2, 120 cd/m2 when it has
// none; or an HDR PQ or HLG target). The monitor is measured before and after
// the calibration through the virtual instrument, with this program's own
// colorimetry (after an HDR calibration also its HDR white and black); the
// runs' statuses, the calibration result record's flags and, for HDR, the
// HDR figures of both results are printed, the profile is saved, and a table
// sums up both runs: last status, instrument readings, duration on real waits
// and the validation's mean and maximum dE2000. Exit status: 0 when the calibration
// succeeded, its profile was saved and the validation finished with its
// result; 1 when a run failed or did not end in time or the profile could not
// be saved (the reasons on standard error); 2 when the lab cannot be loaded.
// With --list-monitors it only lists the monitors it reaches (MonitorListCommand.h);
// --instrument NAME measures through that instrument of the lab (as the program
// names it; the i1Display Pro through its kit by default); another argument is
// refused with exit status 64. LUMIVANE_TIME_SCALE, when it holds a number of 0
// or more, scales the lab's clock in place of the description's "timeScale".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DisplayReport.h"
#include "HdrReport.h"
#include "ManagedLab.h"
#include "MonitorListCommand.h"
#include "ProfileSaving.h"
#include "RunControl.h"
#include "RunInput.h"
#include "RunSummary.h"
#include "RunVerdict.h"
#include "StatusNames.h"
#include "helpers/TimeScaleFromEnvironment.h"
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
constexpr int kUsage = 64;

void printStatus(lab::LabApplication& application, T_ERROR_MCC code) {
    std::printf("  status %d: %s (readings so far: %d)\n", static_cast<int>(code), describeRunStatus(code).c_str(),
                application.instrument().measurementCount());
    std::fflush(stdout);
}

// Starts a run, waits for its end within the run time limit and joins it with
// `stop` (a run that did not end in time is stopped the same way; when even
// that does not return, the program ends at once).
driver::RunRecord runOnLab(lab::LabApplication& application, const char* name,
                           const std::function<int(EngineThreadHandle*)>& start, const std::function<void()>& stop) {
    const std::size_t statusesBefore = application.statuses().size();
    const int readingsBefore = application.instrument().measurementCount();
    const platform::Clock::Duration waitedBefore = application.realWaits().elapsed();
    driver::RunRecord record;
    EngineThreadHandle handle = 0;
    record.startCode = start(&handle);
    if (record.startCode == 0) {
        const auto limit = driver::runTimeLimit();
        record.ended = driver::waitForRunEnd(handle, limit);
        if (!record.ended) {
            std::fprintf(stderr, "Lumivane: the %s did not end within %lld s; stopping it\n", name,
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(limit).count()));
        }
        if (!driver::stopWithin(stop, 30s)) {
            std::fprintf(stderr, "Lumivane: the %s could not be stopped\n", name);
            std::fflush(nullptr);
            std::_Exit(kRunFailed);
        }
    }
    const std::vector<int> statuses = application.statuses();
    record.statuses.assign(statuses.begin() + static_cast<std::ptrdiff_t>(std::min(statusesBefore, statuses.size())),
                           statuses.end());
    record.readings = application.instrument().measurementCount() - readingsBefore;
    record.realTime = application.realWaits().elapsed() - waitedBefore;
    return record;
}

// The colour differences of the validation result delivered since `resultsBefore` results.
std::optional<driver::ValidationFigures> deliveredValidation(const lab::LabApplication& application,
                                                             std::size_t resultsBefore) {
    const std::vector<ValidationResultInfo> results = application.validationResults();
    if (results.size() <= resultsBefore) return std::nullopt;
    return driver::ValidationFigures{results.back().fAvgDeltaE2000, results.back().fMaxDeltaE2000};
}

// Saves the profile and prints where; why not when it could not be saved.
std::optional<std::string> saveProfile(const lab::LabApplication& application) {
    const auto folder = platform::paths::resolve("~/Library/Lumivane/Profiles");
    const std::string name = platform::paths::safeFileName("Lumivane_" + application.description().serialNumber +
                                                           ".icc")
                                 .value_or("Lumivane.icc");
    if (const auto reason = driver::saveProfile(folder, name)) {
        return "the profile could not be saved in " + folder.string() + ": " + *reason;
    }
    std::printf("profile: %s\n", (folder / name).c_str());
    return std::nullopt;
}

// Prints the table of the runs (when any ran), then each failure on standard error; the exit status.
int finish(const std::vector<driver::RunSummary>& runs, const std::vector<std::string>& failures) {
    if (!runs.empty()) std::printf("\n%s", driver::formatRunTable(runs).c_str());
    std::fflush(stdout);
    for (const std::string& reason : failures) std::fprintf(stderr, "Lumivane: %s\n", reason.c_str());
    return failures.empty() ? 0 : kRunFailed;
}

// After an HDR calibration: the HDR white and black as the instrument reads
// them, and the HDR figures of the engine's result record.
std::optional<driver::HdrLuminanceRange> reportHdrCalibration(lab::LabApplication& application,
                                                              lab::HdrTarget target) {
    std::printf("%s\n", driver::formatHdrReading(driver::measureHdrDisplay(application, target), target).c_str());
    const std::vector<CalibrationResultInfo> results = application.calibrationResults();
    if (results.empty()) {
        std::printf("HDR result: no result record was delivered\n");
        return std::nullopt;
    }
    std::printf("HDR result: %s\n", driver::formatHdrResult(results.back()).c_str());
    return driver::HdrLuminanceRange{results.back().d_HDR_Min_Brightness, results.back().d_HDR_Max_Brightness};
}

// Calibrates, saves the profile and validates the calibrated monitor; the exit status of the program.
int calibrateAndValidate(DIRIEngWrapper& wrapper, lab::LabApplication& application, const lab::RunTarget& target) {
    const bool hasInternalPatterns = application.description().hasInternalPatterns;
    const AlgorithmInput input = driver::runInput(target, hasInternalPatterns);
    const driver::DisplayTarget display;
    std::printf("target: %s\n", driver::describeTarget(target).c_str());
    driver::printDisplay("before", driver::measureDisplay(application), display);

    const driver::RunRecord calibration = runOnLab(
        application, "calibration",
        [&](EngineThreadHandle* handle) { return wrapper.StartCalibrationProcess(input, handle); },
        [&] { wrapper.StopCalibrationProcess(false); });
    if (calibration.startCode != 0) return finish({}, {*driver::calibrationFailure(calibration)});
    std::vector<driver::RunSummary> runs{driver::summaryOf("calibration", calibration)};
    if (calibration.ended) {
        driver::printDisplay("after", driver::measureDisplay(application), display);
        driver::printResultFlags(application);
    }
    if (auto failure = driver::calibrationFailure(calibration)) {
        if (target.isHdr()) std::printf("HDR result: none, the calibration did not succeed\n");
        return finish(runs, {*failure});
    }
    const auto hdrRange = target.isHdr() ? reportHdrCalibration(application, target.hdr) : std::nullopt;

    std::vector<std::string> failures;
    const std::optional<std::string> unsaved = saveProfile(application);
    if (unsaved) failures.push_back(*unsaved);

    // A validation measures the calibrated monitor; it changes neither the calibration nor the profile.
    const AlgorithmInput validationInput = driver::runInput(target, hasInternalPatterns, hdrRange);
    const std::size_t resultsBefore = application.validationResults().size();
    const driver::RunRecord validation = runOnLab(
        application, "validation",
        [&](EngineThreadHandle* handle) {
            return wrapper.StartValidationProcess(validationInput, eValidationMethodBasic, handle);
        },
        [&] { wrapper.StopValidationProcess(); });
    const auto result = deliveredValidation(application, resultsBefore);
    runs.push_back(driver::summaryOf("validation", validation, result));
    if (target.isHdr() && application.validationResults().size() > resultsBefore) {
        std::printf("HDR validation: %s\n", driver::formatHdrResult(application.validationResults().back()).c_str());
    }
    if (const auto failure = driver::validationFailure(validation, result)) {
        failures.push_back(*failure + (unsaved ? "; the calibration stays valid"
                                               : "; the calibration and its saved profile stay valid"));
    }
    return finish(runs, failures);
}

}  // namespace

int main(int argc, char** argv) {
    platform::log::setEchoToStandardError(false);
    if (argc == 2 && std::string_view(argv[1]) == "--list-monitors") return driver::listMonitors();
    std::string instrument = driver::ManagedLab::kDefaultInstrument;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--instrument" && i + 1 < argc && instrument == driver::ManagedLab::kDefaultInstrument) {
            instrument = argv[++i];
            continue;
        }
        std::fprintf(stderr,
                     "Lumivane: unexpected argument \"%s\" (known: --list-monitors alone, or --instrument NAME once)\n",
                     argv[i]);
        return kUsage;
    }
    auto load = lab::loadLabDescriptionFromEnvironment();
    if (!load) {
        load = lab::loadLabDescription(lab::labDataFolder() / "default.json");
    }
    if (!*load) {
        std::fprintf(stderr, "Lumivane: %s\n", load->error.c_str());
        return kLabUnusable;
    }
    lab::LabDescription description = *load->description;
    // The environment's clock scale overrides the description's, as in the Lumivane program.
    if (const auto scale = helpers::timeScaleFromEnvironment()) description.timeScale = *scale;
    std::printf("Lumivane headless calibration driver on the virtual lab \"%s\" (scaler type %d, clock scale %g)\n",
                description.name.c_str(), description.scalerType, description.timeScale);

    lab::LabApplication application(description);
    // The engine's callbacks are served by the application manager, as in the main program.
    driver::ManagedLab managed(application, [&application](T_ERROR_MCC code) { printStatus(application, code); },
                               instrument);
    std::printf("instrument: %s\n", instrument.c_str());
    if (const auto failure = managed.connect()) {
        std::fprintf(stderr, "Lumivane: %s\n", failure->c_str());
        return kRunFailed;
    }
    return calibrateAndValidate(managed.wrapper(), application, description.target);
}
