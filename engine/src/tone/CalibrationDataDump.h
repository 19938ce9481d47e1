#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// A diagnostic dump of what a picture mode stores in the monitor, into the log.
namespace tintor {

inline constexpr std::uint32_t kDump1DLut = 0;
inline constexpr std::uint32_t kDumpMatrix = 1;
inline constexpr std::uint32_t kDump3DLut = 2;
inline constexpr std::uint32_t kDumpToneMapping = 3;

extern "C" {
// Logs the serial number and then, by kind, the picture mode's 1D LUT (three
// channels), colour matrix, 3D LUT, or tone-mapping table of every MaxCLL the
// model supports for the HDR curve option (`modelId` as a monitor id, or else
// as an extended id). Table sizes follow the scaler type (5, 20: 1D only;
// 6: 256-entry 1D, 3D, tone maps; 21: 1024-entry 1D, 3D, tone maps). Every
// read is made; the result is the first failure, or -3 when the scaler or
// model has no such table or the kind is unknown.
TINTOR_EXPORT std::int32_t Kest_VEDU_GetCalibrationData(std::uint32_t pictureModeValue, std::uint32_t kind,
                                                        std::uint32_t scalerType, std::uint32_t modelId,
                                                        std::uint32_t option);
}

}  // namespace tintor
