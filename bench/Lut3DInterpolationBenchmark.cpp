// Times filling the whole 17 × 17 × 17 3D LUT from its 9-level coarse grid
// (trilinear and prism, on node codes and through the code-text map) against
// Little CMS evaluating a 17 × 17 × 17 CLUT stage at the same 4,913 inputs
// (the stage in a one-stage pipeline: Little CMS evaluates a stage only
// through a pipeline), and prints the ratio of their times.
#include <cmath>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include "lut3d/InterpolatedData.h"
#include "lut3d/InterpolationUtility.h"
#include "RatioReporter.h"

namespace {

using tintor::Lut3DNodeCodes;
namespace grid = tintor::lut3d;

// Distance in input codes between neighbouring coarse levels: 8 steps of 32 cover 256 codes, which
// gives the 9 coarse levels.
constexpr std::int32_t kCoarseSpacing = 32;

// A smooth, non-linear code of the panel for an input code: what the
// prediction leaves in the nodes before the interpolation.
double panelCode(double red, double green, double blue, int channel) {
    // The mean of the other two channels feeds in as slight cross-talk. White (255, 255, 255)
    // gives 0.93 × 255 + 0.04 × 255 = 247.35 in each channel, so the cap of 255 is not reached.
    const double own = channel == 0 ? red : channel == 1 ? green : blue;
    const double others = (red + green + blue - own) / 2.0;
    return std::fmin(255.0, 255.0 * std::pow(own / 255.0, 1.1) * 0.93 + 0.04 * others);
}

// Built on the first call and shared from then on, so the node and map benchmarks start from the
// same data. The Little CMS stage samples panelCode directly instead.
const Lut3DNodeCodes& nodeCodes() {
    static const Lut3DNodeCodes codes = [] {
        Lut3DNodeCodes made{};
        for (int r = 0; r < grid::kLevels; ++r) {
            for (int g = 0; g < grid::kLevels; ++g) {
                for (int b = 0; b < grid::kLevels; ++b) {
                    const double in[3] = {double(grid::levelCode(r)), double(grid::levelCode(g)),
                                          double(grid::levelCode(b))};
                    // The conversion to int truncates: the 247.35 of white is stored as 247.
                    made[grid::nodeIndex(r, g, b)] = {int(panelCode(in[0], in[1], in[2], 0)),
                                                      int(panelCode(in[0], in[1], in[2], 1)),
                                                      int(panelCode(in[0], in[1], in[2], 2))};
                }
            }
        }
        return made;
    }();
    return codes;
}

void interpolateNodes(benchmark::State& state, tintor::INTERPOLATE_ALGORITHM kind) {
    Lut3DNodeCodes codes;
    for (auto _ : state) {
        // Each pass starts again from the nodes as they were before interpolation, because the
        // array is handed over to be changed in place. The copy is therefore part of the measured
        // time.
        codes = nodeCodes();
        if (!tintor::interpolateNodeCodes(codes, kind, kCoarseSpacing)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(codes);
    }
    // One item is one LUT node, so the reported rate reads as nodes per second in each benchmark
    // here.
    state.SetItemsProcessed(state.iterations() * grid::kNodeCount);
}

void TintorTrilinear(benchmark::State& state) { interpolateNodes(state, tintor::INTERPOLATE_TRILINEAR); }
void TintorPrism(benchmark::State& state) { interpolateNodes(state, tintor::INTERPOLATE_PRISM); }

// The same work through the code-text map, as the map's callers see it.
void TintorTrilinearMap(benchmark::State& state) {
    const tintor::CInterpolationUtility utility;
    tintor::Lut3DMap original;
    const Lut3DNodeCodes& codes = nodeCodes();
    for (int r = 0; r < grid::kLevels; ++r) {
        for (int g = 0; g < grid::kLevels; ++g) {
            for (int b = 0; b < grid::kLevels; ++b) {
                // The text keys are made before the timed loop, so formatting these entries does
                // not count towards the result.
                original[utility.ConvertToString(grid::levelCode(r), grid::levelCode(g), grid::levelCode(b))] =
                    codes[grid::nodeIndex(r, g, b)];
            }
        }
    }
    for (auto _ : state) {
        // A fresh copy keeps the original unchanged for the next pass; copying it is timed too.
        tintor::Lut3DMap map = original;
        if (tintor::GetInterpolatedData(map, tintor::INTERPOLATE_TRILINEAR, kCoarseSpacing) != 1) {
            state.SkipWithError("refused");
        }
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * grid::kNodeCount);
}

// Little CMS calls this once per CLUT node. A 16-bit channel is 257 times an 8-bit one, so white's
// 247.35 is stored as round(247.35 × 257) = 63569 and keeps its fraction, unlike the int nodes.
// Returning TRUE lets the sampling go on.
cmsInt32Number samplePanel(const cmsUInt16Number in[], cmsUInt16Number out[], void*) {
    const double red = in[0] * 255.0 / 65535.0, green = in[1] * 255.0 / 65535.0, blue = in[2] * 255.0 / 65535.0;
    for (int c = 0; c < 3; ++c) out[c] = cmsUInt16Number(std::lround(panelCode(red, green, blue, c) * 257.0));
    return TRUE;
}

void LcmsClut(benchmark::State& state) {
    cmsContext context = cmsCreateContext(nullptr, nullptr);
    // With a null table the stage starts without node values; the sampling below has to fill them.
    cmsStage* stage = cmsStageAllocCLut16bit(context, grid::kLevels, 3, 3, nullptr);
    cmsPipeline* pipeline = cmsPipelineAlloc(context, 3, 3);
    // The order matters: the null tests guard the calls after them, and the stage is sampled
    // before the pipeline takes it over.
    if (stage == nullptr || pipeline == nullptr || !cmsStageSampleCLut16bit(stage, samplePanel, nullptr, 0) ||
        !cmsPipelineInsertStage(pipeline, cmsAT_END, stage)) {
        state.SkipWithError("no CLUT stage");
        return;
    }
    std::vector<float> inputs;
    for (int r = 0; r < grid::kLevels; ++r) {
        for (int g = 0; g < grid::kLevels; ++g) {
            for (int b = 0; b < grid::kLevels; ++b) {
                // Three consecutive floats make one input, scaled to the 0 to 1 range that the
                // float evaluation works in.
                for (int code : {grid::levelCode(r), grid::levelCode(g), grid::levelCode(b)}) {
                    inputs.push_back(float(code) / 255.0F);
                }
            }
        }
    }
    std::vector<float> outputs(inputs.size());
    for (auto _ : state) {
        // Input and output both have three channels, so one index serves both arrays.
        for (std::size_t i = 0; i < inputs.size(); i += 3) cmsPipelineEvalFloat(&inputs[i], &outputs[i], pipeline);
        benchmark::DoNotOptimize(outputs.data());
    }
    state.SetItemsProcessed(state.iterations() * grid::kNodeCount);
    // The pipeline owns the inserted stage and frees it as well. The context goes last because
    // both were allocated from it.
    cmsPipelineFree(pipeline);
    cmsDeleteContext(context);
}

// The function names become the keys that main passes to printRatio. The reporter stores times in
// each benchmark's own unit, so both sides of a ratio must keep the same unit.
BENCHMARK(TintorTrilinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(TintorPrism)->Unit(benchmark::kMicrosecond);
BENCHMARK(TintorTrilinearMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(LcmsClut)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Ratios can be read only after the run has filled the reporter. A benchmark left out by a
    // command-line filter has no entry, and its ratio is not printed.
    printRatio(reporter, "TintorTrilinear", "LcmsClut");
    printRatio(reporter, "TintorPrism", "LcmsClut");
    printRatio(reporter, "TintorTrilinearMap", "LcmsClut");
    benchmark::Shutdown();
    return 0;
}
