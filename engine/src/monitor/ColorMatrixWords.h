#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// The colour matrix, sent and read word by word; Novatek keeps a copy in flash.
namespace tintor {

extern "C" {
TINTOR_EXPORT std::int32_t Kest_VEDU_SetColorMatrix(std::int32_t word);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetColorMatrix(std::uint32_t* word);
TINTOR_EXPORT std::int32_t Kest_VEDU_SetColorMatrixToFlash_NVT(std::int32_t word);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetColorMatrixToFlash_NVT(std::uint32_t* word);
}

}  // namespace tintor
