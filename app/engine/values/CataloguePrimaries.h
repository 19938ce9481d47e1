#pragma once

#include "engine/values/GamutTable.h"

namespace app::models {
class ProfileManager;
}

namespace app::values {

// The primaries lookup over the model catalogue's standard gamuts. The
// catalogue must outlive the lookup.
CataloguePrimariesLookup cataloguePrimaries(const models::ProfileManager& catalogue);

}  // namespace app::values
