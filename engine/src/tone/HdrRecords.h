#pragma once

#include <cstdint>

#include "color/HdrCurveRecords.h"
#include "tone/HdrMaxCll.h"
#include "tintor/TintorExport.h"

// The target curves and tone-mapping tables of the HDR records.
namespace tintor {

inline constexpr std::int32_t kPqCurveClipping = 0;
inline constexpr std::int32_t kPqCurveHdrSignal = 1;

// Builds `count` records for the peak. PQ modes (1, 3): record i targets
// MaxCLL row[i] (record 0 the peak itself); mode 1 with curve kind 0 builds the
// clipping curve and table, otherwise the HDR-signal curve and table with
// knee percentage kneePercentages[i]. HLG (2): the HLG curve for the system
// gamma (100 selects that of the peak). Each record's fMinLuminance must hold
// the measured black. Sets g_dHDRMinBrightness and g_dHDRMaxBrightness when
// every record was built. 0; -1 for another mode; -12 for missing records,
// row or knees, or more records than the row holds; the first failing
// builder's code.
extern "C" TINTOR_EXPORT std::int32_t setDefaultValueofHDRData(sHDRData* records, const HdrMaxCllRow* row,
                                                               const float* kneePercentages, std::int32_t count,
                                                               std::int32_t peak, std::int32_t hdrMode,
                                                               std::int32_t pqCurveKind, float systemGamma);

// Entry i of 256: the code 4i/1023, its standard PQ luminance normalised and
// in cd/m². The bit format is not used. 0, or -12 without a list.
extern "C" TINTOR_EXPORT std::int32_t setAvailableSourceNitforPQCalibration(std::int32_t bitFormat, PQCurveEntry* list);

}  // namespace tintor
