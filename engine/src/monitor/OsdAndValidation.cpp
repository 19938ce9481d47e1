/*
 * Sends the monitor its OSD-lock, validation-state and data-read messages by writing a number from
 * 0 to 9 to one register. Each message is a constant row holding a wait-write-wait step per scaler
 * family, and send() picks the step for the current family and runs it. The exported functions
 * just name a row, except the lock, which refreshes the scaler model first because the family
 * decides the timing and whether anything is written.
 */
#include "monitor/OsdAndValidation.h"

#include "frame/RunStop.h"
#include "monitor/CommandSequence.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

// What one scaler family does for a message: wait, write, wait; or nothing.
struct Step {
    long before = 0;
    bool writes = true;
    long after = 0;
};

constexpr Step kWrite{};
// A skipped write makes send() return kMonitorOk, so a caller cannot tell it from a write that
// succeeded.
constexpr Step kSkip{0, false, 0};

// Rows are filled by position and the five steps share one type, so reordering these fields would
// compile and silently give families each other's timings.
struct Message {
    std::uint16_t value;
    Step mstar;
    Step realtek;
    Step stmAndNovatekUsb;
    Step novatek;
    Step unrecognised;
    long settle;  // after the message, on every scaler
};

constexpr Step kRealtekWrite{2000, true, 0};
// With the 10000 ms settle of the SDR and HDR rows, a Realtek state change waits 2000 + 2000 +
// 10000 = 14000 ms in all.
constexpr Step kRealtekStateWrite{2000, true, 2000};
constexpr Step kWriteThenSettle{0, true, 3000};

constexpr Message kLockMenu{0, kWrite, kRealtekWrite, kWrite, kSkip, kWrite, 0};
constexpr Message kUnlockMenu{1, kWrite, kRealtekWrite, kWrite, kSkip, kWrite, 0};
constexpr Message kStartValidation{2, kWriteThenSettle, kRealtekWrite, kWrite, kSkip, kWrite, 0};
constexpr Message kStopValidation{3, kWriteThenSettle, kRealtekWrite, kWrite, kSkip, kWrite, 0};
// The two data-read rows are the ones where Novatek writes too; its step in the other rows is
// kSkip.
constexpr Message kDataReadStarted{4, kWrite, kRealtekWrite, kWrite, kWrite, kWrite, 0};
constexpr Message kDataReadCompleted{5, kWrite, kRealtekWrite, kWrite, kWrite, kWrite, 0};
constexpr Message kSdrValidationStarted{6, kWriteThenSettle, kRealtekStateWrite, kWrite, kSkip, kWriteThenSettle,
                                        10000};
constexpr Message kSdrValidationCompleted{7, kWriteThenSettle, kRealtekStateWrite, kWrite, kSkip, kWriteThenSettle,
                                          10000};
constexpr Message kHdrValidationStarted{8, {3000, true, 3000}, kRealtekStateWrite, kWrite, kSkip, kWriteThenSettle,
                                        10000};
constexpr Message kHdrValidationCompleted{9, {3000, true, 3000}, kRealtekStateWrite, kWrite, kSkip,
                                          kWriteThenSettle, 10000};

std::int32_t send(const Message& message) {
    Step step;
    switch (currentScalerFamily()) {
        case ScalerFamily::MStar: step = message.mstar; break;
        case ScalerFamily::Realtek: step = message.realtek; break;
        case ScalerFamily::STM:
        case ScalerFamily::NovatekUSB: step = message.stmAndNovatekUsb; break;
        case ScalerFamily::Novatek: step = message.novatek; break;
        case ScalerFamily::Unrecognised: step = message.unrecognised; break;
    }
    std::int32_t result = kMonitorOk;
    // The waits around the write belong to the step, so a skipped step drops them as well.
    if (step.writes) {
        if (step.before > 0) frame::waitMilliseconds(step.before);
        // A failed write does not cut the waits short; its code is kept and returned after them.
        result = Kest_VEDU_SetOpcodeVal(vcp::kOsdAndValidation, message.value);
        if (step.after > 0) frame::waitMilliseconds(step.after);
    }
    // Outside the test for a write, so Novatek still waits 10000 ms for an SDR or HDR message it
    // was never sent.
    if (message.settle > 0) frame::waitMilliseconds(message.settle);
    return result;
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_EnableLockOSDMenu() {
    Kest_VEDU_GetMonitorScalerModel();
    platform::log::plain("Enable lock osd");
    return send(kLockMenu);
}

extern "C" std::int32_t Kest_VEDU_DisableLockOSDMenu() { return send(kUnlockMenu); }
extern "C" std::int32_t Kest_VEDU_SetStartValidation() { return send(kStartValidation); }
extern "C" std::int32_t Kest_VEDU_SetStopValidation() { return send(kStopValidation); }
extern "C" std::int32_t Kest_VEDU_GetCalibrationDataStarted() { return send(kDataReadStarted); }
extern "C" std::int32_t Kest_VEDU_GetCalibrationDataCompleted() { return send(kDataReadCompleted); }
extern "C" std::int32_t Kest_VEDU_SDRValidationStarted() { return send(kSdrValidationStarted); }
extern "C" std::int32_t Kest_VEDU_SDRValidationCompleted() { return send(kSdrValidationCompleted); }
extern "C" std::int32_t Kest_VEDU_HDRValidationStarted() { return send(kHdrValidationStarted); }
extern "C" std::int32_t Kest_VEDU_HDRValidationCompleted() { return send(kHdrValidationCompleted); }

}  // namespace tintor
