/*
 * Moves one 16-bit matrix word per call and then waits 100 ms, whether or not the access worked.
 * The plain pair uses the register code held in m_stMonitorInterface, the flash pair the fixed
 * vcp::k3DLut.
 */
#include "monitor/ColorMatrixWords.h"

#include "monitor/CommandSequence.h"
#include "monitor/Registers.h"

namespace tintor {

extern "C" std::int32_t Kest_VEDU_SetColorMatrix(std::int32_t word) {
    // Only the low 16 bits are sent: -1 goes out as 0xFFFF and 0x12345 as 0x2345.
    return writeThenWait(m_stMonitorInterface.wColorMatrixCode, static_cast<std::uint16_t>(word & 0xFFFF), 100);
}

extern "C" std::int32_t Kest_VEDU_GetColorMatrix(std::uint32_t* word) {
    return readThenWait(m_stMonitorInterface.wColorMatrixCode, word, 100);
}

extern "C" std::int32_t Kest_VEDU_SetColorMatrixToFlash_NVT(std::int32_t word) {
    return writeThenWait(vcp::k3DLut, static_cast<std::uint16_t>(word & 0xFFFF), 100);
}

extern "C" std::int32_t Kest_VEDU_GetColorMatrixToFlash_NVT(std::uint32_t* word) {
    return readThenWait(vcp::k3DLut, word, 100);
}

}  // namespace tintor
