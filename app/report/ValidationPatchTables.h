#pragma once

#include "tintor/ValidationPatches.h"

namespace app::report {

// The validation patch lists, entry i belonging to entry i of a result's
// patch records: the engine's tables, named as the report pages read them.
inline constexpr const auto& g_nBasicValidationPatches = tintor::kBasicValidationPatches;
inline constexpr const auto& g_nISOValidationPatches = tintor::kIsoValidationPatches;

// The validation type of the ISO 12646 patch set; every other type is the basic set.
inline constexpr int kIsoValidationType = 2;

}  // namespace app::report
