/*
 * Uploads one complete 3D LUT in a fixed sequence of header, length, data block and checksum. The
 * exported function validates and copies the table and computes the checksum before the first
 * command, then returns at the first step that fails or is rejected. Header, length and checksum
 * are each followed by a status read, while the data block is judged by its callback result alone.
 */
#include <vector>

#include "frame/RunStop.h"
#include "monitor/LutTransfer.h"
#include "monitor/LutTransferSteps.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"

// The full 3D LUT: 17 x 17 x 17 RGB triples on the 3D LUT register.
namespace tintor {
namespace {

constexpr std::uint16_t k3DLutHeader = 0xC001;
constexpr long kAfterHeaderMilliseconds = 3000;
constexpr long kAfterLengthMilliseconds = 8000;
constexpr long kAfterDataMilliseconds = 300;
constexpr long kAfterChecksumMilliseconds = 100;

// A status read: the read's failure, -13 for status 1, else 0.
std::int32_t read3DLutAcceptance() {
    std::uint32_t status = 0;
    const std::int32_t result = Kest_VEDU_Get3DLUT(&status);
    if (result != kMonitorOk) return result;
    return status == kLutStatusRejected ? kLutTransferError : kMonitorOk;
}

// Writes the length with Kest_VEDU_SetOpcodeVal instead of Kest_VEDU_Set3DLUT, so the register is
// not read back until the 8 second wait is over.
std::int32_t sendLength() {
    const std::int32_t written = Kest_VEDU_SetOpcodeVal(vcp::k3DLut, static_cast<std::uint16_t>(kFull3DLutValues));
    if (written != kMonitorOk) return written;
    frame::waitMilliseconds(kAfterLengthMilliseconds);
    // Only a failure of this first read counts. Its status value is dropped, and the second read
    // decides whether the length was rejected.
    std::uint32_t status = 0;
    std::int32_t result = Kest_VEDU_Get3DLUT(&status);
    if (result != kMonitorOk) return result;
    return read3DLutAcceptance();
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_Write_Full_3DLUT_Gamma_LUT_MStar_USB_Quarnet(std::uint16_t* table,
                                                                               std::uint32_t count) {
    if (table == nullptr || count < kFull3DLutValues) {
        platform::log::plain("[MSTAR_Quarnet USB] 3D LUT of %u values refused: %u needed", count, kFull3DLutValues);
        return kLutTransferFailed;
    }
    // Checksum and data block both come from this copy, so a change to the caller's table during
    // the long waits cannot make them disagree. Values past kFull3DLutValues are ignored.
    std::vector<std::uint16_t> values(table, table + kFull3DLutValues);
    std::uint16_t checksum = 0;
    // XOR over all values: 0x0001, 0x0003 and 0x0004 would give 0x0006.
    for (const std::uint16_t value : values) checksum ^= value;

    platform::log::plain("[MSTAR_Quarnet USB] Write 3D LUT LUT ==========================================");
    platform::log::plain("[MSTAR_Quarnet USB] Write 3D LUT - Header ==========================================");
    std::int32_t result = Kest_VEDU_Set3DLUT(k3DLutHeader);
    if (result != kMonitorOk) return result;
    frame::waitMilliseconds(kAfterHeaderMilliseconds);
    result = read3DLutAcceptance();
    if (result != kMonitorOk) return result;
    frame::waitMilliseconds(kAfterHeaderMilliseconds);

    result = sendLength();
    if (result != kMonitorOk) return result;
    result = Kest_VEDU_SendFull3DLUTData(values.data(), kFull3DLutValues, kBlockWidthWords);
    if (result != kMonitorOk) return result;
    frame::waitMilliseconds(kAfterDataMilliseconds);

    result = Kest_VEDU_Set3DLUT(checksum);
    if (result != kMonitorOk) return result;
    result = read3DLutAcceptance();
    if (result != kMonitorOk) return result;
    frame::waitMilliseconds(kAfterChecksumMilliseconds);
    return kMonitorOk;
}

}  // namespace tintor
