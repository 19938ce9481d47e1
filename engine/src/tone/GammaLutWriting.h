#pragma once

#include <array>
#include <cstdint>

#include "monitor/MonitorIds.h"
#include "tintor/TintorExport.h"

// Writing the 1D gamma stage's channel LUTs into the monitor in the scaler's
// format, and waiting until the monitor reports them applied.
namespace tintor {

namespace gamma {

using ChannelLut = std::array<std::uint16_t, 256>;

struct LutSet {
    ChannelLut red{};
    ChannelLut green{};
    ChannelLut blue{};
};

// Monitor identity read for Realtek scalers; 0 when not read.
using RealtekIds = monitor::MonitorIds;

// Reads the gamma-LUT transfer status until it reports the LUT applied: 0,
// or -12 for a failed read, the monitor's error answer or no success in time.
std::int32_t pollGammaTransfer();

// Realtek panels that need the default post LUT first: reads the monitor IDs
// into `ids` and writes that LUT where needed. 0, or -12.
std::int32_t prepareRealtekPostLut(RealtekIds& ids);

// Writes the LUTs for the scaler type and waits for the final verification.
// `main` holds the table-method LUTs, `post` the Realtek curve-method ones.
// 0, -12 (transfer) or -14 (no writer for the scaler type).
std::int32_t writeGammaLuts(std::int32_t scalerType, std::int32_t gammaCode, LutSet& main, LutSet& post,
                            const RealtekIds& ids);

}  // namespace gamma

extern "C" {
// Writes caller-made LUTs of 1024 entries (values 0..1) for red, green and
// blue; the last three arrays and the double are not read. 0, -12, or -14 for
// a scaler type without a writer or a value that is not a number.
TINTOR_EXPORT std::int32_t Kest_VEDU_GammaCorrection_RGB(const double* red, const double* green, const double* blue,
                                                         const double* red2, const double* green2,
                                                         const double* blue2, double unused);
}

}  // namespace tintor
