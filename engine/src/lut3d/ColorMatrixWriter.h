#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Sending a colour matrix to the monitor word by word: the start word 0, the
// value count, the values, their 16-bit XOR, then the transfer status until the
// monitor reports the matrix applied (2). Each answers 0 once it is applied;
// kGamutMatrixRejected when the monitor rejected it (status 1), the checksum
// could not be sent or any earlier word was lost (the monitor then holds no
// matrix of ours); the failure code of the first status read; or
// kGamutMappingFailed when a later status read fails or the status is not 2
// after 100 further reads 50 ms apart.
namespace tintor {

// Nine words through the colour-matrix register; nine zeros are not sent
// (kGamutMappingFailed). Polls from 1 s after the first status read.
extern "C" TINTOR_EXPORT std::int32_t WriteColorMatrix(const std::uint16_t* values);

// Eighteen bytes through the colour-matrix register, 500 ms after each value;
// the first status read 500 ms after the checksum, polling 3 s after it.
extern "C" TINTOR_EXPORT std::int32_t WriteColorMatrix_Realtek(const std::uint16_t* values);

// Nine words through the Novatek flash-matrix register, zeros included.
extern "C" TINTOR_EXPORT std::int32_t WriteColorMatrixToFlash_NVT(const std::uint16_t* values);

// A writer's result as a driver reports it: 0, kGamutMatrixRejected, or
// kGamutMappingFailed for every other failure (a status read included).
std::int32_t gamutResultOfWrite(std::int32_t writerResult);

}  // namespace tintor
