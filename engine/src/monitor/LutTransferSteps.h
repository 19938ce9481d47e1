#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// The three kinds of step every LUT transfer is built from: a command word on
// the gamma-LUT register (0xE6) or the 3D LUT register (0xEC), a status read of
// that register, and a data block handed to a block-transfer callback.
namespace tintor {

// Status values read back after a command word.
constexpr std::uint32_t kLutStatusRejected = 1;  // rejected; the STM acknowledgement: busy
constexpr std::uint32_t kLutStatusApplied = 2;   // the monitor has taken and applied the data

// Block data widths.
constexpr std::uint16_t kBlockWidthBytes = 1;
constexpr std::uint16_t kBlockWidthWords = 2;

extern "C" {
TINTOR_EXPORT std::int32_t Kest_VEDU_SetGammaLUT(std::uint32_t word);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetGammaLUT(std::uint32_t* status);
TINTOR_EXPORT std::int32_t Kest_VEDU_SetGammaLUT_STM(std::int32_t word);
// The STM acknowledgement poll: 0 once the monitor is no longer busy, -12 when it stays busy.
TINTOR_EXPORT std::int32_t Kest_VEDU_GetGammaChecksum(std::uint32_t* status);
TINTOR_EXPORT std::int32_t Kest_VEDU_Set3DLUT(std::uint32_t word);
TINTOR_EXPORT std::int32_t Kest_VEDU_Get3DLUT(std::uint32_t* status);
// `length` counts elements of `width` bytes.
TINTOR_EXPORT std::int32_t Kest_VEDU_SendLUTData(void* data, std::uint32_t length, std::uint16_t width);
TINTOR_EXPORT std::int32_t Kest_VEDU_SendFull3DLUTData(void* data, std::uint32_t length, std::uint16_t width);
TINTOR_EXPORT std::int32_t Kest_VEDU_SendSingle3DLUTData(void* data, std::uint32_t length, std::uint16_t width);
TINTOR_EXPORT std::int32_t Kest_VEDU_SEND_HDR_PQ_DATA(std::uint8_t* data, std::uint32_t length, std::int32_t width);
TINTOR_EXPORT std::int32_t Kest_VEDU_SEND_HDR_HLG_DATA(std::uint8_t* data, std::uint32_t length,
                                                       std::int32_t width);
}

namespace monitor {

// Sets the progress-bar block flag for its lifetime and restores the earlier value.
class ProgressBarBlock {
public:
    ProgressBarBlock();
    ~ProgressBarBlock();
    ProgressBarBlock(const ProgressBarBlock&) = delete;
    ProgressBarBlock& operator=(const ProgressBarBlock&) = delete;

private:
    bool m_bWasBlocked;
};

// A gamma-LUT status read: the read's failure, -13 for status 1, else 0.
std::int32_t readGammaLutAcceptance();

}  // namespace monitor
}  // namespace tintor
