// Times building a matrix-based display profile in memory: the engine's builder
// from the readings of an sRGB-like display, against Little CMS creating an RGB
// profile of the same primaries and white and saving it to memory once. Both
// compute the same 256-entry 2.2 curve in the loop.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include "RatioReporter.h"
#include "icc/IccProfileWriter.h"
#include "icc/ProfileBuilder.h"

namespace {

// BT.709 primaries and a D65 white of 250 cd/m².
tintor::_sMCColorXYZ reading(double X, double Y, double Z) { return {250.0 * X, 250.0 * Y, 250.0 * Z, 0.0, 0.0}; }

const tintor::ProfileReadings kReadings = {reading(0.9505, 1.0, 1.089), reading(0, 0, 0),
                                           reading(0.4124, 0.2126, 0.0193), reading(0.3576, 0.7152, 0.1192),
                                           reading(0.1805, 0.0722, 0.9505)};

tintor::_SProfilingParam request() {
    tintor::_SProfilingParam param;
    param.fBrightness = 250.0F;
    param.fColorTemperature = 6500.0F;
    param.fGamma = 2.2F;
    param.usYear = 2024;
    param.usMonth = 5;
    param.usDay = 7;
    return param;
}

void TintorMatrixProfile(benchmark::State& state) {
    const tintor::_SProfilingParam param = request();
    for (auto _ : state) {
        const auto colorimetry = tintor::computeProfileColorimetry(param, kReadings);
        const auto content = tintor::buildProfileContent(param, kReadings, *colorimetry, std::nullopt);
        std::vector<std::uint8_t> bytes = tintor::icc::Kest_VEDU_MakeProfile(*content);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void LcmsMatrixProfile(benchmark::State& state) {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    // Room for the profile, so that one save writes it.
    constexpr cmsUInt32Number kRoom = 4096;
    for (auto _ : state) {
        cmsUInt16Number entries[256];
        for (int i = 0; i < 256; ++i) {
            entries[i] = static_cast<cmsUInt16Number>(65535.0F * std::pow(static_cast<float>(i) / 255.0F, 2.2F));
        }
        cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, 256, entries);
        cmsToneCurve* curves[3] = {curve, curve, curve};
        cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
        cmsSetProfileVersion(profile, 2.1);
        std::vector<std::uint8_t> bytes(kRoom);
        cmsUInt32Number size = kRoom;
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) state.SkipWithError("Little CMS could not save");
        bytes.resize(size);
        benchmark::DoNotOptimize(bytes.data());
        cmsCloseProfile(profile);
        cmsFreeToneCurve(curve);
    }
}

BENCHMARK(TintorMatrixProfile);
BENCHMARK(LcmsMatrixProfile);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "TintorMatrixProfile", "LcmsMatrixProfile");
    benchmark::Shutdown();
    return 0;
}
