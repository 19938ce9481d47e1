#pragma once

#include <cstdint>

#include "tintor/RunRecords.h"

// The gamut a result is judged against: its name and target primaries.
namespace tintor {

struct ResultGamut {
    const char* name = "sRGB";
    ClrSpaceTraiangleCoords primaries;
};

// By engine gamut id; "Manual" uses the targets' custom primaries (the measured
// ones when all six are 0), "Native" and unknown ids the measured primaries.
ResultGamut resultGamutOf(std::int32_t gamutId, const ClrSpaceTraiangleCoords& customPrimaries,
                          const ClrSpaceTraiangleCoords& measuredPrimaries);

// A gamut name into a record's name field: cut to 255 characters, the rest zeros.
void copyGamutName(char (&destination)[256], const char* name);

}  // namespace tintor
