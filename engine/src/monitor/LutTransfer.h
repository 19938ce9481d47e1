/*
 * Declares the transfers that carry finished tables to the monitor, with one entry point per
 * scaler, connection and table form. Most take three channel arrays and a shared word count; the
 * STM, full 3D LUT and HDR transfers have their own parameters. The HDR transfer shows the pattern
 * of steps: send a header word, read back whether it was accepted, send the data, then poll until
 * the monitor reports it applied. It returns at the first step that fails, so a non-zero answer
 * can come after part of the exchange has already taken place.
 */
#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// The transfers of channel frames, the full 3D LUT and HDR data to the monitor.
// Each answers 0, the failing step's result (-2), -13 when the monitor rejected
// a header, length or checksum word, or -12 for a refused input or a poll that
// ran out. `words` is the number of words each channel frame holds.
namespace tintor {

// 17 x 17 x 17 = 4,913 grid points with three values each make 14,739. This counts 16-bit values,
// not bytes; the table takes 29,478 bytes.
constexpr std::uint32_t kFull3DLutValues = 17 * 17 * 17 * 3;

extern "C" {
// One count serves all three arrays, so each must hold at least `words` elements. It counts 16-bit
// words: 256 means 512 bytes per channel. The pointers are not const, so read-only tables have to
// be copied first.
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Gamma_LUT_RealTek(std::uint16_t* red, std::uint16_t* green,
                                                             std::uint16_t* blue, std::uint32_t words);
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Gamma_LUT_Novatek(std::uint16_t* red, std::uint16_t* green,
                                                             std::uint16_t* blue, std::uint32_t words);
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Gamma_LUT_MStar(std::uint16_t* red, std::uint16_t* green,
                                                           std::uint16_t* blue, std::uint32_t words);
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Gamma_LUT_Novatek_USB(std::uint16_t* red, std::uint16_t* green,
                                                                 std::uint16_t* blue, std::uint32_t words);
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Gamma_LUT_MStar_USB(std::uint16_t* red, std::uint16_t* green,
                                                               std::uint16_t* blue, std::uint32_t words);
// Has the same parameter list as Kest_VEDU_Write_Gamma_LUT_MStar_USB, so the compiler cannot catch
// a table passed to the wrong one of the two.
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Gamma_UncompressedLUT_MStar_USB(std::uint16_t* red,
                                                                           std::uint16_t* green,
                                                                           std::uint16_t* blue,
                                                                           std::uint32_t words);
// scalerFamily() puts Quarnet under MStar, so the family alone cannot tell a caller whether to use
// this or the plain MStar USB transfer; the scaler type is needed.
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Gamma_LUT_MStar_USB_Quarnet(std::uint16_t* red, std::uint16_t* green,
                                                                       std::uint16_t* blue, std::uint32_t words);
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Gamma_UncompressedLUT_MStar_USB_Quarnet(std::uint16_t* red,
                                                                                   std::uint16_t* green,
                                                                                   std::uint16_t* blue,
                                                                                   std::uint32_t words);
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Post_Gamma_UncompressedLUT_OCGMode_Realtek_USB(std::uint16_t* red,
                                                                                          std::uint16_t* green,
                                                                                          std::uint16_t* blue,
                                                                                          std::uint32_t words);
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Post_Gamma_UncompressedLUT_PCMMode_Realtek_USB(std::uint16_t* red,
                                                                                          std::uint16_t* green,
                                                                                          std::uint16_t* blue,
                                                                                          std::uint32_t words);
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Pre_Gamma_UncompressedLUT_Realtek_USB(std::uint16_t* red,
                                                                                 std::uint16_t* green,
                                                                                 std::uint16_t* blue,
                                                                                 std::uint32_t words);
// Takes two buffers with separate counts, `byteCount` for 8-bit and `extraCount` for 16-bit
// elements, and a channel number instead of three channel arrays. The five 16-bit arguments in a
// row share one type, so swapping two of them still compiles; check their order at each call.
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Gamma_LUT_STM(std::uint8_t* bytes, std::uint32_t byteCount,
                                                         std::uint16_t* extra, std::uint32_t extraCount,
                                                         std::uint16_t spanStart, std::uint16_t spanEnd,
                                                         std::uint16_t mode, std::uint16_t spanEntries,
                                                         std::uint16_t endValue, std::int32_t channel);
// `count` is the number of values `table` holds; fewer than 14,739 is refused.
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_Full_3DLUT_Gamma_LUT_MStar_USB_Quarnet(std::uint16_t* table,
                                                                                  std::uint32_t count);
// curve 0: PQ with clipping, 1: PQ following the signal, 2: HLG.
TINTOR_EXPORT std::int32_t Kest_VEDU_Write_HDR_Data_MStar_USB_Quarnet(std::uint8_t* data, std::uint32_t curve,
                                                                      std::uint32_t length);
}

}  // namespace tintor
