#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

#include "tintor/RunRecords.h"

namespace app::values {

// Label of a gamut code; the empty text outside 1 to 14.
QString findStringForGamutEnum(std::int32_t gamut);

// Gamut code of a gamut label (exact, case-sensitive); 0 when none matches.
// The label of code 11 ("Custom") is not turned back into its code.
std::int32_t findGammaEnumForString(const QString& label);

// The calibration engine's code of a gamut; 0 outside 1 to 14.
std::int32_t findGamutName(std::int32_t gamut);

// The primaries used for a gamut when the model catalogue has none:
// single-precision values widened to double; all 0 outside 1 to 14.
ClrSpaceTraiangleCoords fallbackPrimaries(std::int32_t gamut);

// The catalogue's primaries of a gamut, when it holds a record for the code.
using CataloguePrimariesLookup = std::function<std::optional<ClrSpaceTraiangleCoords>(std::int32_t gamut)>;

// Primaries of a gamut: the catalogue's record, else the fallback primaries.
// An empty lookup counts as a catalogue without records.
ClrSpaceTraiangleCoords findRGBForColorGamut(std::int32_t gamut, const CataloguePrimariesLookup& catalogue);

}  // namespace app::values
