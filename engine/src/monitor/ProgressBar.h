#pragma once

#include <cstdint>

namespace tintor {

std::int32_t Kest_VEDU_SetCurrentValueOfProgressBar(unsigned int percent);
std::int32_t Kest_VEDU_GetCurrentValueOfProgressBar(unsigned int* percent);
void Kest_VEDU_UpdateHideProgressBar(bool hide);

}  // namespace tintor
