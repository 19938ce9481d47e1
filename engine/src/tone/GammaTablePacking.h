#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Packers: the three 256-entry channel tables (red, green, blue) turned into the
// scaler family's channel frames and handed to its transfer. Each answers 0, or
// -12 when the scaler type does not match or the transfer failed.
namespace tintor {

extern "C" {
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteLUTData_RealTek(std::uint16_t* red, std::uint16_t* green,
                                                          std::uint16_t* blue);
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteLUTData_Novatek(std::uint16_t* red, std::uint16_t* green,
                                                          std::uint16_t* blue);
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteLUTData_MStar_Quarnet(std::uint16_t* red, std::uint16_t* green,
                                                                std::uint16_t* blue);
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteLUTData_MStar(std::uint16_t* red, std::uint16_t* green,
                                                        std::uint16_t* blue);
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteUnCompressedLUTData_MStar(std::uint16_t* red, std::uint16_t* green,
                                                                    std::uint16_t* blue);
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteUnCompressedLUTData_MStar_Quarnet(std::uint16_t* red,
                                                                            std::uint16_t* green,
                                                                            std::uint16_t* blue);
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteUnCompressedPostLUTData_OCGMode_Realtek(std::uint16_t* red,
                                                                                  std::uint16_t* green,
                                                                                  std::uint16_t* blue,
                                                                                  std::uint32_t gammaCode);
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteCalculatedDefaultPostLUTData_PCMMode_Realtek();
// The channel tables as PCM post tables, each moved 80 % of the way to the default one.
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteUnCompressedPostLUTData_PCMMode_Realtek(std::uint16_t* red,
                                                                                  std::uint16_t* green,
                                                                                  std::uint16_t* blue);
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteUnCompressedPreLUTData_Realtek(std::uint16_t* red, std::uint16_t* green,
                                                                         std::uint16_t* blue,
                                                                         std::uint32_t gammaCode, bool blend);
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteUnCompressedPreLUTData_forColorSpaceConversion_Realtek(
    std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue, std::uint32_t gammaCode, bool blend);
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteUnCompressedZeroPreLUTData_Realtek(std::uint16_t* red,
                                                                             std::uint16_t* green,
                                                                             std::uint16_t* blue);
TINTOR_EXPORT std::int32_t Kest_VEDU_WriteLUTData_STM(std::uint16_t* red, std::uint16_t* green,
                                                      std::uint16_t* blue);

// Delta compression of one 1024-entry channel: `bytes` receives 1024 bytes,
// `extra` up to 1024 values. Always answers false (callers ignore it).
TINTOR_EXPORT bool Kest_deltaCompression_Kest_Zeltra(const std::uint16_t* input, std::uint8_t* bytes,
                                                     std::uint32_t* byteCount, std::uint16_t* extra,
                                                     std::uint32_t* extraCount, std::uint16_t* spanStart,
                                                     std::uint16_t* spanEnd, std::uint16_t* mode,
                                                     std::uint16_t* spanEntries, std::uint16_t* endValue);
}

}  // namespace tintor
