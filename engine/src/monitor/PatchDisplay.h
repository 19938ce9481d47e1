#pragma once

#include <cstdint>

#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Showing patches: painted by the application or sent to the monitor's internal
// pattern generator; each patch also sets the instrument's measuring time.
namespace tintor {

// The last patch drawn.
extern std::int32_t g_nDrawRed;
extern std::int32_t g_nDrawGreen;
extern std::int32_t g_nDrawBlue;
// The measuring time last sent to the instrument, seconds.
extern float fPrevTime;

// The measuring time a patch needs: 5 s for the darkest, 3 s for dark, else 1 s.
double measuringTimeForPatch(std::int32_t red, std::int32_t green, std::int32_t blue);

// Patch operations: 0, or -2 when the monitor refused the internal pattern five times.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_DrawPatch(std::int32_t red, std::int32_t green, std::int32_t blue,
                                                          stAPIColorPatchType type);
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_DrawTestPatch(std::int32_t red, std::int32_t green, std::int32_t blue,
                                                              stAPIColorPatchType type);
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Vali_DrawPatch(std::int32_t red, std::int32_t green, std::int32_t blue,
                                                               stAPIColorPatchType type);

// The closing black patch of a run: drawn like `type`, but at placement 0.
std::int32_t drawClosingBlackPatch(stAPIColorPatchType type);

extern "C" {
TINTOR_EXPORT std::int32_t Kest_VEDU_DRAW_8BIT_RGB_COLOR_PATCH(unsigned char* block, std::uint32_t length,
                                                                std::uint16_t flag);
TINTOR_EXPORT std::int32_t Kest_VEDU_DRAW_10BIT_RGB_COLOR_PATCH(unsigned char* block, std::uint32_t length,
                                                                 std::uint16_t flag);
TINTOR_EXPORT std::int32_t Kest_VEDU_DRAW_RGB_COLOR_PATCH(unsigned char* block, std::uint32_t length,
                                                           std::uint16_t flag);
TINTOR_EXPORT std::int32_t Kest_VEDU_ChangeMeasuringTime(double seconds);
TINTOR_EXPORT std::int32_t Kest_VEDU_DrawPatchADC(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                  std::int32_t, std::int32_t);
TINTOR_EXPORT std::int32_t Kest_VEDU_DRAW_ANY_PATCH(std::int32_t red, std::int32_t green, std::int32_t blue,
                                                     std::int32_t alpha, std::int32_t unused);
TINTOR_EXPORT std::int32_t Kest_VEDU_DrawReferenceMonitorColorPatch(std::uint32_t index);
}

}  // namespace tintor
