#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Reads of what a picture mode stores in the monitor (1D LUT, 3D LUT, colour
// matrix, tone-mapping table), of the serial number and of a screen pixel.
// Each answers 0, or -2 when a callback failed.
namespace tintor {

extern "C" {
TINTOR_EXPORT std::int32_t Kest_VEDU_GET_1D_LUT_DATA_FOR_TARGET_PICTUREMODE(std::uint16_t start, std::uint16_t count,
                                                                           std::uint16_t pictureModeValue,
                                                                           std::uint8_t lutKind, std::uint8_t channel,
                                                                           std::uint16_t* buffer,
                                                                           std::uint16_t* bytes);
TINTOR_EXPORT std::int32_t Kest_VEDU_GET_3D_LUT_DATA_FOR_TARGET_PICTUREMODE(std::uint16_t start, std::uint16_t count,
                                                                           std::uint16_t pictureModeValue,
                                                                           std::uint16_t kind, std::uint16_t* buffer,
                                                                           std::uint16_t* bytes);
TINTOR_EXPORT std::int32_t Kest_VEDU_GET_MATRIX_FOR_TARGET_PICTUREMODE(std::uint16_t pictureModeValue,
                                                                      std::uint16_t* buffer, std::uint16_t* bytes);
TINTOR_EXPORT std::int32_t Kest_VEDU_GET_TONEMAPPINGTABLE_PICTUREMODE(std::uint16_t pictureModeValue,
                                                                     std::uint16_t tableKind,
                                                                     std::uint16_t clipPoint, std::uint16_t* buffer,
                                                                     std::uint16_t* bytes);
TINTOR_EXPORT std::int32_t Kest_VEDU_GET_MONITOR_SERIALNUMBER(void* buffer, std::uint16_t* length);
TINTOR_EXPORT std::int32_t Kest_VEDU_GET_RGB_FOR_TARGET_PIXEL(std::uint16_t x, std::uint16_t y, std::uint16_t count,
                                                             std::uint16_t* buffer, std::uint64_t size);

// `entries` values of one channel (1 red, 2 green, 3 blue), read 60 at a time.
// Every block is requested; a failed block fails the read.
TINTOR_EXPORT std::int32_t Kest_VEDU_Get1DLUTforTargetPictureMode(std::uint16_t* buffer, std::int32_t entries,
                                                                  std::uint32_t pictureModeValue,
                                                                  std::uint32_t channel, std::int32_t lutKind);
// `entries` RGB triples, read 20 at a time; failures as above.
TINTOR_EXPORT std::int32_t Kest_VEDU_Get3DLUTforTargetPictureMode(std::uint16_t* buffer, std::int32_t entries,
                                                                  std::uint32_t pictureModeValue);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetMatrixforTargetPictureMode(std::uint16_t* buffer, std::int32_t entries,
                                                                   std::uint32_t pictureModeValue);
// `pairs` (source nits, target nits) of the table for one clipping point.
TINTOR_EXPORT std::int32_t Kest_VEDU_GetToneMappingTableforTargetPictureMode(std::uint16_t* buffer,
                                                                            std::uint32_t pairs,
                                                                            std::uint32_t clipPoint,
                                                                            std::uint32_t pictureModeValue);
// `length` holds the buffer's size on the way in and the serial's on the way out.
TINTOR_EXPORT std::int32_t Kest_VEDU_GetMonitorSerialNumber(unsigned char* buffer, unsigned char* length);
// The six 16-bit values of a pixel; the outputs stay untouched on failure.
TINTOR_EXPORT std::int32_t Kest_VEDU_GetPixelChecker(std::uint16_t x, std::uint16_t y, std::uint16_t* value1,
                                                     std::uint16_t* value2, std::uint16_t* value3,
                                                     std::uint16_t* value4, std::uint16_t* value5,
                                                     std::uint16_t* value6);
}

}  // namespace tintor
