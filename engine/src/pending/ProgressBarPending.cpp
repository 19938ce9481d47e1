/*
 * Setting and reading the value answer -2, the read without filling its output.
 */
#include "monitor/ProgressBar.h"

namespace tintor {

std::int32_t Kest_VEDU_SetCurrentValueOfProgressBar(unsigned int) { return -2; }
std::int32_t Kest_VEDU_GetCurrentValueOfProgressBar(unsigned int*) { return -2; }
void Kest_VEDU_UpdateHideProgressBar(bool) {}

}  // namespace tintor
