// Runs one calibration through the engine on the virtual lab named by
// LUMIVANE_LAB (the default lab when unset), printing the run's statuses and
// the white the virtual instrument measures before and after.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <thread>

#include "StatusNames.h"
#include "color/ColorTemperature.h"
#include "frame/RunThreads.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "platform/Logger.h"
#include "platform/Paths.h"
#include "tintor/DIRIEngWrapper.h"

namespace {

lab::LabApplication* runningLab = nullptr;

int printStatus(void* /*context*/, T_ERROR_MCC code) {
    std::printf("  status %d: %s (readings so far: %d)\n", static_cast<int>(code), describeRunStatus(code).c_str(),
                runningLab->instrument().measurementCount());
    std::fflush(stdout);
    runningLab->recordStatus(code);
    return 0;
}

void printWhite(const char* when, lab::LabApplication& application) {
    application.showHostPatch(255, 255, 255);
    const auto reading = application.instrument().measure();
    if (!reading) {
        std::printf("%s: the instrument gave no reading\n", when);
        return;
    }
    const double sum = reading->X + reading->Y + reading->Z;
    const double x = reading->X / sum;
    const double y = reading->Y / sum;
    const double cct = tintor::Kest_VEDU_CalculateCT(x, y);
    std::printf("%s: white %.1f cd/m2, x %.4f y %.4f, %.0f K\n", when, reading->Y, x, y, cct);
}

// Least-squares gamma of a 21-step grey ramp measured through the virtual instrument.
void printGamma(lab::LabApplication& application) {
    double luminance[21] = {};
    for (int k = 0; k <= 20; ++k) {
        const int code = static_cast<int>(std::lround(255.0 * k / 20.0));
        application.showHostPatch(code, code, code);
        const auto reading = application.instrument().measure();
        if (!reading) return;
        luminance[k] = reading->Y;
    }
    double sxx = 0.0;
    double sxy = 0.0;
    for (int k = 1; k < 20; ++k) {
        const double relative = (luminance[k] - luminance[0]) / (luminance[20] - luminance[0]);
        if (relative < 0.01) continue;
        const double lx = std::log(static_cast<double>(std::lround(255.0 * k / 20.0)) / 255.0);
        sxx += lx * lx;
        sxy += lx * std::log(relative);
    }
    std::printf("grey ramp: gamma %.3f, black %.3f cd/m2\n", sxy / sxx, luminance[0]);
}

std::u16string utf16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Saves the calibrated monitor's profile into the Lumivane profile folder.
void saveProfile(DIRIEngWrapper& wrapper, const lab::LabDescription& description) {
    const auto folder = platform::paths::resolve("~/Library/Lumivane/Profiles");
    const std::string name =
        platform::paths::safeFileName("Lumivane_" + description.serialNumber + ".icc").value_or("Lumivane.icc");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    auto name16 = utf16(name);
    auto folder16 = utf16(folder.string());
    if (wrapper.SaveProfile(name16.data(), static_cast<int>(name16.size()), folder16.data(),
                            static_cast<int>(folder16.size())) == 0) {
        std::printf("profile: %s\n", (folder / name).c_str());
    } else {
        std::printf("profile: could not be saved in %s\n", folder.c_str());
    }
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
        return 2;
    }
    const lab::LabDescription& description = *load->description;
    std::printf("Lumivane engine run on the virtual lab \"%s\" (scaler type %d)\n", description.name.c_str(),
                description.scalerType);

    lab::LabApplication application(description);
    runningLab = &application;
    DIRIEngWrapper* wrapper = nullptr;
    if (GetMCCEngWrapperObj(&wrapper) != 0) return 1;
    application.fillCallbacks(*wrapper);
    wrapper->pfnOnError = printStatus;
    if (wrapper->InitializeEngWrapper(&application) != 0) return 1;

    printWhite("before", application);
    printGamma(application);
    AlgorithmInput target;
    target.bNoGamutMapping = true;
    target.iTargetBrightness = 120;
    target.iTargetColorTemp = 6500;
    target.fTargetGamma = 2.2F;
    target.fWhitePointX = 0.3127F;
    target.fWhitePointY = 0.329F;
    std::printf("target: 6500 K, gamma 2.2, 120 cd/m2\n");

    EngineThreadHandle handle = 0;
    if (const int started = wrapper->StartCalibrationProcess(target, &handle); started != 0) {
        std::fprintf(stderr, "Lumivane: the calibration could not start (%d)\n", started);
        return 1;
    }
    while (tintor::frame::isRunThreadRunning(handle)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    wrapper->StopCalibrationProcess(false);
    printWhite("after", application);
    printGamma(application);
    std::printf("instrument readings: %d\n", application.instrument().measurementCount());
    const bool succeeded = !application.statuses().empty() && application.statuses().back() == 330;
    if (succeeded) {
        saveProfile(*wrapper, description);
    }
    ReleaseMCCEngWrapperObj(wrapper);
    return 0;
}
