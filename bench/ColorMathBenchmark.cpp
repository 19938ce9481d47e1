// Times the engine's XYZ-to-Lab conversion and CIEDE2000 against Little CMS on
// one array of inputs and prints the ratio of their times.
#include <cstdio>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include "color/ColorDifferences.h"
#include "color/LabConversions.h"
#include "RatioReporter.h"

namespace {

// One pass of a benchmark's timed loop handles this many inputs.
constexpr std::size_t kSampleCount = 4096;

// The vectors are filled in step: the same index holds the same numbers in each library's own
// type, so both sides work on equal inputs.
struct Inputs {
    std::vector<tintor::_sMCColorXYZ> xyz;
    std::vector<tintor::ColorTriple> labFirst;
    std::vector<tintor::ColorTriple> labSecond;
    std::vector<cmsCIEXYZ> lcmsXyz;
    std::vector<cmsCIELab> lcmsLabFirst;
    std::vector<cmsCIELab> lcmsLabSecond;
};

// Built once, on the first call, from a fixed seed. The benchmarks call it before their timed
// loop, so making the data is not measured.
const Inputs& inputs() {
    static const Inputs data = [] {
        Inputs made;
        std::mt19937 generator(2005);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::uniform_real_distribution<double> lightness(0.0, 100.0);
        std::uniform_real_distribution<double> chroma(-100.0, 100.0);
        for (std::size_t i = 0; i < kSampleCount; ++i) {
            const double x = unit(generator) * 0.95, y = unit(generator), z = unit(generator) * 1.09;
            made.xyz.push_back({x, y, z, 0.0, 0.0});
            made.lcmsXyz.push_back({x, y, z});
            // Braces evaluate from left to right, which fixes the order of the random draws.
            const tintor::ColorTriple first{lightness(generator), chroma(generator), chroma(generator)};
            const tintor::ColorTriple second{lightness(generator), chroma(generator), chroma(generator)};
            made.labFirst.push_back(first);
            made.labSecond.push_back(second);
            made.lcmsLabFirst.push_back({first.dFirst, first.dSecond, first.dThird});
            made.lcmsLabSecond.push_back({second.dFirst, second.dSecond, second.dThird});
        }
        return made;
    }();
    return data;
}

// Both whites must hold the same numbers, or the two conversions would no longer be comparable.
const tintor::_sMCColorXYZ kWhite{0.9642, 1.0, 0.8249, 0.0, 0.0};
const cmsCIEXYZ kLcmsWhite{0.9642, 1.0, 0.8249};

void TintorXyzToLab(benchmark::State& state) {
    const Inputs& data = inputs();
    for (auto _ : state) {
        for (const tintor::_sMCColorXYZ& xyz : data.xyz) {
            tintor::ColorTriple lab;
            tintor::XYZ2Lab(lab, xyz, kWhite);
            // Makes the compiler treat the result as used; without it the conversion could be
            // removed and the loop would time nothing.
            benchmark::DoNotOptimize(lab);
        }
    }
    // Counts single conversions, not passes: 1000 iterations are 4,096,000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSampleCount));
}

void LcmsXyzToLab(benchmark::State& state) {
    const Inputs& data = inputs();
    for (auto _ : state) {
        for (const cmsCIEXYZ& xyz : data.lcmsXyz) {
            cmsCIELab lab;
            cmsXYZ2Lab(&kLcmsWhite, &lab, &xyz);
            benchmark::DoNotOptimize(lab);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSampleCount));
}

void TintorDeltaE2000(benchmark::State& state) {
    const Inputs& data = inputs();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSampleCount; ++i) {
            benchmark::DoNotOptimize(tintor::CalculateDeltaE2000(data.labFirst[i], data.labSecond[i]));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSampleCount));
}

void LcmsDeltaE2000(benchmark::State& state) {
    const Inputs& data = inputs();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSampleCount; ++i) {
            // The three weights for lightness, chroma and hue are 1, which leaves the formula
            // unweighted.
            benchmark::DoNotOptimize(cmsCIE2000DeltaE(&data.lcmsLabFirst[i], &data.lcmsLabSecond[i], 1.0, 1.0, 1.0));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSampleCount));
}

// Each benchmark is registered under its function's name, and main looks the results up by these
// names as strings, so a renamed function must be renamed there too.
BENCHMARK(TintorXyzToLab);
BENCHMARK(LcmsXyzToLab);
BENCHMARK(TintorDeltaE2000);
BENCHMARK(LcmsDeltaE2000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The ratios need the results gathered by the reporter, so they are printed after the run.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "TintorXyzToLab", "LcmsXyzToLab");
    printRatio(reporter, "TintorDeltaE2000", "LcmsDeltaE2000");
    benchmark::Shutdown();
    return 0;
}
