/*
 * Wraps the catalogue's gamut query in a callable that returns the six primaries of a found
 * record, or nothing, in which case findRGBForColorGamut turns to its fallback table.
 */
#include "engine/values/CataloguePrimaries.h"

#include "models/ProfileManager.h"

namespace app::values {

CataloguePrimariesLookup cataloguePrimaries(const models::ProfileManager& catalogue) {
    return [&catalogue](std::int32_t gamut) -> std::optional<ClrSpaceTraiangleCoords> {
        models::T_S_GAMUT_INFORMATION record;
        if (!catalogue.GetGamutInformation(static_cast<models::T_E_GAMUT_TYPE>(gamut), record)) return std::nullopt;
        return ClrSpaceTraiangleCoords{record.dRedX,   record.dRedY,  record.dGreenX,
                                       record.dGreenY, record.dBlueX, record.dBlueY};
    };
}

}  // namespace app::values
