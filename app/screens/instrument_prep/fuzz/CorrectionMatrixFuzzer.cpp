// libFuzzer entry for the correction-matrix file: any text. At most 15 values
// are read, each finite, the unread ones 0; a usable matrix written again
// reads back as all 15 values, each within the writer's six decimals.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzChecks.h"
#include "screens/instrument_prep/CorrectionMatrixFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace app::prep;
    const ParsedCorrection parsed = parseCorrectionMatrix(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::requireWithin(parsed.count, 0, kCorrectionValueCount);
    for (int i = 0; i < kCorrectionValueCount; ++i) {
        const double value = parsed.values[static_cast<std::size_t>(i)];
        fuzz::requireFinite(value);
        if (i >= parsed.count) fuzz::require(value == 0.0);
    }
    if (!isUsableCorrectionMatrix(parsed.values)) return 0;

    const ParsedCorrection again = parseCorrectionMatrix(formatCorrectionMatrix(parsed.values));
    fuzz::require(again.count == kCorrectionValueCount);
    for (std::size_t i = 0; i < parsed.values.size(); ++i) {
        const double written = parsed.values[i];
        fuzz::require(std::fabs(again.values[i] - written) <= 5e-7 + 1e-15 * std::fabs(written));
    }
    return 0;
}
