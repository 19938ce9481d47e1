#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "color/HdrCurveRecords.h"
#include "tintor/TintorExport.h"

// The fixed-layout HDR data block of one record and its transfer to the
// MStar Quarnet monitor. Multi-byte fields are big-endian 16-bit; a luminance
// is its whole part and its fraction × 10000, a chromaticity 0 and c × 10000.
namespace tintor {

inline constexpr std::int32_t kHdrTransferPqClipping = 0;
inline constexpr std::int32_t kHdrTransferPqSignal = 1;
inline constexpr std::int32_t kHdrTransferHlg = 2;

inline constexpr std::size_t kHdrPqBlockLength = 90;
inline constexpr std::size_t kHdrHlgBlockLength = 46;
inline constexpr int kHdrBlockTries = 5;

struct HdrDataBlock {
    std::array<std::uint8_t, kHdrPqBlockLength> bytes{};
    std::size_t length = 0;  // 90 for PQ, 46 for HLG
};

// The block of a record for a transfer kind (0, 1 PQ; 2 HLG). Nothing for an
// unknown kind or a record value that is not a number.
std::optional<HdrDataBlock> buildHdrDataBlock(const sHDRData& record, std::int32_t maxCll,
                                              std::int32_t transferKind);

// The monitor's code of an HLG system gamma: γ / 0.00787, rounded (1.2 gives 152).
extern "C" TINTOR_EXPORT std::uint16_t convert2MTKsystemGamma(double systemGamma);

// Writes the record's block, up to 5 tries, stopping at the first success.
// 0, the last try's result, or -12 (nothing sent) for a missing record, an
// unknown kind or a record that gives no block.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_WriteHDRData_MStar_Quarnet(const sHDRData* record, std::int32_t maxCll,
                                                                           std::int32_t transferKind);

}  // namespace tintor
