/*
 * Chooses a fixed row of five MaxCLL values from the monitor's identity and the curve option. The
 * rows are constants with static lifetime, so the pointer handed out stays valid and the caller
 * must not free it.
 */
#include "tone/HdrMaxCll.h"

namespace tintor {
namespace {

constexpr HdrMaxCllRow kRowA{400, 1000, 2000, 4000, 10000};
constexpr HdrMaxCllRow kRowB{500, 1000, 2000, 4000, 10000};
constexpr HdrMaxCllRow kRowC{600, 1000, 2000, 4000, 10000};
constexpr HdrMaxCllRow kRowG{350, 1000, 2000, 4000, 10000};

// Rows D, E and F hold the same values as A, B and C.
const HdrMaxCllRow& rowForCurveOption(std::int32_t hdrCurveOption) {
    // Every option other than 1, 3 and 5 gets row B, unknown numbers included.
    if (hdrCurveOption == 1 || hdrCurveOption == 3) return kRowA;
    if (hdrCurveOption == 5) return kRowC;
    return kRowB;
}

}  // namespace

std::int32_t getTotalNumberOfSupportedMaxCLL(std::uint32_t monitorId, std::uint32_t extendedId, bool hasExtendedId,
                                             const HdrMaxCllRow** row, std::int32_t /*targetPeak*/,
                                             std::int32_t hdrCurveOption) {
    const HdrMaxCllRow* chosen = nullptr;
    // An extended ID takes full precedence: the monitor ID is then not consulted, even if the
    // extended one is unknown, and the curve option has no effect on row G.
    if (hasExtendedId) {
        if (extendedId == 24 || extendedId == 25 || extendedId == 52) chosen = &kRowG;
    } else if (monitorId == 36 || monitorId == 54 || monitorId == 37 || monitorId == 55) {
        chosen = &rowForCurveOption(hdrCurveOption);
    }
    if (chosen == nullptr) return 0;
    if (row != nullptr) *row = chosen;
    return kHdrMaxCllChoiceCount;
}

std::int32_t getSupportedBitFormat(std::uint32_t, std::uint32_t, bool) {
    return 0;
}

}  // namespace tintor
