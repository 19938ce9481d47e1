/*
 * Passes a signal through a 3D lookup table with trilinear interpolation. cellOf finds the grid
 * cell and the position inside it for each channel, and apply blends the eight nodes around that
 * point. The stage owns its table and never changes it after construction.
 */
#include "lab/monitor/Lut3DStage.h"

#include <algorithm>
#include <array>
#include <utility>

#include "SignalCodes.h"

namespace lab {

namespace {

using transfers::k3DLutLevels;
using transfers::lut3DGridCode;
using transfers::lut3DTransferIndex;

// The grid cell (lower index) holding a code and the share of the way to its upper level.
struct CellPosition {
    int lower = 0;
    double fraction = 0.0;
};

CellPosition cellOf(double signal) {
    const double code = std::clamp(signal, 0.0, 1.0) * kTopCode;
    int lower = 0;
    while (lower < k3DLutLevels - 2 && code >= lut3DGridCode(lower + 1)) ++lower;
    const double low = lut3DGridCode(lower);
    const double high = lut3DGridCode(lower + 1);
    return {lower, (code - low) / (high - low)};
}

class Lut3DStage : public IProcessingStage {
public:
    explicit Lut3DStage(transfers::Lut3DOutputs outputs) : m_outputs(std::move(outputs)) {}

    Rgb apply(Rgb signal) const override {
        const std::array<CellPosition, 3> cell{cellOf(signal.red), cellOf(signal.green), cellOf(signal.blue)};
        std::array<double, 3> result{};
        for (int corner = 0; corner < 8; ++corner) {
            // Bits 0, 1 and 2 of the corner number choose the lower or upper level for red, green
            // and blue.
            const std::array<int, 3> step{corner & 1, (corner >> 1) & 1, (corner >> 2) & 1};
            double weight = 1.0;
            // The eight weights add up to 1. With fractions 0.25, 0.5 and 0, corner 3 (red and
            // green upper) weighs 0.25 * 0.5 * 1 = 0.125.
            for (std::size_t c = 0; c < 3; ++c) weight *= step[c] ? cell[c].fraction : 1.0 - cell[c].fraction;
            if (weight == 0.0) continue;
            const auto& node = m_outputs[lut3DTransferIndex(cell[0].lower + step[0], cell[1].lower + step[1],
                                                            cell[2].lower + step[2])];
            for (std::size_t c = 0; c < 3; ++c) result[c] += weight * node[c];
        }
        // The nodes hold codes, so the division brings the result back to a signal.
        return {result[0] / kTopCode, result[1] / kTopCode, result[2] / kTopCode};
    }

private:
    transfers::Lut3DOutputs m_outputs;
};

}  // namespace

std::shared_ptr<const IProcessingStage> make3DLutStage(transfers::Lut3DOutputs outputs) {
    return std::make_shared<Lut3DStage>(std::move(outputs));
}

}  // namespace lab
