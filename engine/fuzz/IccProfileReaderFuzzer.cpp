// libFuzzer entry for the ICC profiles the engine takes from outside: any
// bytes, any length, through the profile reader and the tag splice. libFuzzer
// itself fails a run that writes to its input, so code that changes the
// caller's buffer is a finding as well.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "icc/IccTagSplice.h"
#include "icc/ProfileReader.h"
#include "platform/Logger.h"

namespace {

// A result the reader cannot produce: every field 42.
_SParsingResult sentinel() {
    _SParsingResult result;
    float* const values[] = {&result.fWhiteX, &result.fWhiteY, &result.fRedX,      &result.fRedY,
                             &result.fGreenX, &result.fGreenY, &result.fBlueX,     &result.fBlueY,
                             &result.fLuminance, &result.fGamma, &result.fCCT};
    for (float* value : values) *value = 42.0F;
    result.usYear = result.usMonth = result.usDay = result.usHour = result.usMinute = result.usSecond = 42;
    return result;
}

bool allFinite(const _SParsingResult& r) {
    const float values[] = {r.fWhiteX, r.fWhiteY, r.fRedX,      r.fRedY,  r.fGreenX, r.fGreenY,
                            r.fBlueX,  r.fBlueY,  r.fLuminance, r.fGamma, r.fCCT};
    for (const float value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// Chromaticities from 0 to 1, a luminance of 0 or more, a tone exponent and a
// colour temperature above 0, a date of the calendar.
bool inRange(const _SParsingResult& r) {
    const float chromaticities[] = {r.fWhiteX, r.fWhiteY, r.fRedX, r.fRedY, r.fGreenX, r.fGreenY, r.fBlueX, r.fBlueY};
    for (const float value : chromaticities) {
        if (!(value >= 0.0F && value <= 1.0F)) return false;
    }
    static constexpr std::uint16_t kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (r.usYear % 4 == 0 && r.usYear % 100 != 0) || r.usYear % 400 == 0;
    const bool dateOk = r.usMonth >= 1 && r.usMonth <= 12 && r.usDay >= 1 &&
                        r.usDay <= (r.usMonth == 2 && !leap ? 28 : kDaysInMonth[r.usMonth - 1]);
    return r.fLuminance >= 0.0F && r.fGamma > 0.0F && r.fCCT > 0.0F && dateOk && r.usHour < 24 && r.usMinute < 60 &&
           r.usSecond < 60;
}

std::int32_t parse(std::span<const std::uint8_t> bytes, _SParsingResult& result) {
    return tintor::Kest_VEDU_ParseProfile(bytes.data(), &result, static_cast<std::int32_t>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    platform::log::setEchoToStandardError(false);
    // Refusals are logged; keep millions of them out of the system log.
    platform::log::testing::useSystemLogSocket("/nonexistent/lumivane-fuzz-log");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
    const std::span<const std::uint8_t> input(data, size);
    const _SParsingResult before = sentinel();
    _SParsingResult result = before;
    const std::int32_t status = parse(input, result);
    if (status == 0) {
        if (!allFinite(result) || !inRange(result)) __builtin_trap();
    } else if (status != tintor::kMalformedProfile || std::memcmp(&result, &before, sizeof result) != 0) {
        __builtin_trap();  // a refusal leaves the result as it was
    }

    // A tag spliced into a whole profile is found again, and the reader reads
    // the spliced profile as it read the original.
    static const std::vector<std::uint8_t> kVideoCardGamma = {'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 1};
    const auto spliced = tintor::icc::withTag(input, "vcgt", kVideoCardGamma);
    if (!spliced) return 0;
    if (tintor::icc::copyTag(*spliced, "vcgt") != kVideoCardGamma) __builtin_trap();
    _SParsingResult splicedResult = before;
    if (parse(*spliced, splicedResult) != status || std::memcmp(&splicedResult, &result, sizeof result) != 0) {
        __builtin_trap();
    }
    return 0;
}
