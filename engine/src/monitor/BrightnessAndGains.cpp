/*
 * Reads and writes a monitor's brightness and its three colour gains, with waits around each
 * command that depend on the scaler type. One descriptor per gain channel lets the same set, get
 * and move helpers serve red, green and blue, and the exported gain functions merely pick the
 * channel. Moving a gain is a read followed by a clamped write. The current-gain variables are
 * shared with other code and are written here when a request exceeds the maximum.
 */
#include "monitor/BrightnessAndGains.h"

#include "frame/RunStop.h"
#include "monitor/MonitorInterface.h"
#include "monitor/Registers.h"

namespace tintor {

std::int32_t nCurRGain = 50;
std::int32_t nCurGGain = 50;
std::int32_t nCurBGain = 50;

namespace {

// One gain channel: its register code, its limit and its current-gain variable.
struct GainChannel {
    // A pointer to a member, so the register code is looked up in the monitor record at each
    // command and follows a change of that record. The limit is likewise read through its pointer
    // at each call.
    std::atomic<std::uint16_t> MonitorInterfaceRecord::*code;
    std::int32_t* maximum;
    std::int32_t* currentGain;
};

const GainChannel kRed{&MonitorInterfaceRecord::wRedGainCode, &g_nMaxRGain, &nCurRGain};
const GainChannel kGreen{&MonitorInterfaceRecord::wGreenGainCode, &g_nMaxGGain, &nCurGGain};
const GainChannel kBlue{&MonitorInterfaceRecord::wBlueGainCode, &g_nMaxBGain, &nCurBGain};

// MStar (USB) and Realtek need a second before each gain command.
void waitBeforeGainCommand() {
    const std::int32_t scaler = m_stMonitorInterface.nScalerType;
    if (scaler == kScalerRealtek || scaler == kScalerMStar) {
        frame::waitMilliseconds(1000);
    }
}

// Keeps only the low 16 bits, so callers clamp first. The closing wait runs even when the write
// failed.
std::int32_t writeGain(const GainChannel& channel, std::uint32_t value) {
    waitBeforeGainCommand();
    const std::int32_t result =
        Kest_VEDU_SetOpcodeVal(m_stMonitorInterface.*channel.code, static_cast<std::uint16_t>(value & 0xFFFFU));
    frame::waitMilliseconds(100);
    return result;
}

// With a maximum of 100, a request for 130 writes 100 and sets the current gain to 100; a request
// for 80 is written as it is and leaves that variable alone. The variable changes before the
// write, whatever the write returns.
std::int32_t setClampedGain(const GainChannel& channel, std::uint32_t gain) {
    const auto maximum = static_cast<std::uint32_t>(*channel.maximum);
    if (gain > maximum) {
        gain = maximum;
        *channel.currentGain = *channel.maximum;
    }
    return writeGain(channel, gain);
}

// The output is filled even when the read failed, so callers must check the result before using
// it. The maximum read from the monitor is dropped; the clamps use the channel's own limit.
std::int32_t getGain(const GainChannel& channel, std::uint32_t* gain) {
    waitBeforeGainCommand();
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
    const std::int32_t result = Kest_VEDU_GetOpcodeVal(m_stMonitorInterface.*channel.code, &current, &maximum);
    if (gain != nullptr) *gain = current;
    frame::waitMilliseconds(100);
    return result;
}

std::int32_t moveGain(const GainChannel& channel, std::int32_t delta) {
    std::uint32_t current = 0;
    if (const std::int32_t readResult = getGain(channel, &current); readResult != 0) {
        return readResult;  // a step from an unknown gain would write a wrong gain
    }
    // The 64-bit sum cannot overflow for any delta. With a maximum of 100, 95 + 10 is held to 100
    // and 3 − 10 to 0; only the upper clamp touches the current gain.
    std::int64_t moved = static_cast<std::int64_t>(current) + delta;
    if (moved < 0) {
        moved = 0;
    }
    if (moved > *channel.maximum) {
        moved = *channel.maximum;
        *channel.currentGain = *channel.maximum;
    }
    return writeGain(channel, static_cast<std::uint32_t>(moved));
}

}  // namespace

// As with the gains, the level is filled even when the read failed, and a null pointer just skips
// it.
extern "C" std::int32_t Kest_VEDU_GetBrightness(std::uint32_t* level) {
    if (m_stMonitorInterface.nScalerType == kScalerRealtek) frame::waitMilliseconds(1000);
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
    const std::int32_t result = Kest_VEDU_GetOpcodeVal(vcp::kBrightness, &current, &maximum);
    if (level != nullptr) *level = current;
    frame::waitMilliseconds(50);
    return result;
}

// The level is not clamped, only cut to 16 bits, so the caller must keep it in range. The wait of
// 2.5 seconds follows a failed write as well.
extern "C" std::int32_t Kest_VEDU_SetBrightness(std::int32_t level) {
    if (m_stMonitorInterface.nScalerType == kScalerRealtek) frame::waitMilliseconds(1000);
    const std::int32_t result = Kest_VEDU_SetOpcodeVal(m_stMonitorInterface.wBrightnessCode,
                                                       static_cast<std::uint16_t>(level & 0xFFFF));
    frame::waitMilliseconds(2500);
    return result;
}

// Answers from the scaler type without a monitor command, so it needs no wait.
extern "C" std::int32_t Kest_VEDU_GetMinBrightnessLevel(std::uint32_t* level) {
    if (level != nullptr) *level = (m_stMonitorInterface.nScalerType == kScalerNovatekUSB) ? 5 : 0;
    return 0;
}

extern "C" std::int32_t Kest_VEDU_SetRedGain(std::uint32_t gain) { return setClampedGain(kRed, gain); }
extern "C" std::int32_t Kest_VEDU_SetGreenGain(std::uint32_t gain) { return setClampedGain(kGreen, gain); }
extern "C" std::int32_t Kest_VEDU_SetBlueGain(std::uint32_t gain) { return setClampedGain(kBlue, gain); }
extern "C" std::int32_t Kest_VEDU_MoveRedGain(std::int32_t delta) { return moveGain(kRed, delta); }
extern "C" std::int32_t Kest_VEDU_MoveGreenGain(std::int32_t delta) { return moveGain(kGreen, delta); }
extern "C" std::int32_t Kest_VEDU_MoveBlueGain(std::int32_t delta) { return moveGain(kBlue, delta); }
extern "C" std::int32_t Kest_VEDU_GetRedGain(std::uint32_t* gain) { return getGain(kRed, gain); }
extern "C" std::int32_t Kest_VEDU_GetGreenGain(std::uint32_t* gain) { return getGain(kGreen, gain); }
extern "C" std::int32_t Kest_VEDU_GetBlueGain(std::uint32_t* gain) { return getGain(kBlue, gain); }

}  // namespace tintor
