/*
 * Shows a colour patch and sets the instrument's measuring time to suit its brightness. The three
 * patch operations differ just in the purpose they pass to drawPatch(), which either asks the
 * application to paint the patch or sends a byte block to the monitor's pattern generator. It then
 * waits for the display to settle and updates the measuring time. The last colour and the last
 * measuring time live in globals that carry over from one patch to the next. The remaining exports
 * are thin wrappers over single application callbacks.
 */
#include "monitor/PatchDisplay.h"

#include <cmath>
#include <iterator>

#include "frame/CallbackTable.h"
#include "frame/RunStop.h"
#include "monitor/PatternBlocks.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"

namespace tintor {

// Set before the patch is shown, so these hold the last colour requested even if drawing it
// failed.
std::int32_t g_nDrawRed = 0;
std::int32_t g_nDrawGreen = 0;
std::int32_t g_nDrawBlue = 0;
// Starts at 0, which measuringTimeForPatch() never returns, so the first patch sends its time.
float fPrevTime = 0.0F;

namespace {

enum class PatchPurpose { Calibration, Profiling, Validation };

constexpr int kPatternTries = 5;

// Any mode outside 1 to 4, negative ones included, falls back to host drawing.
bool isInternalPatternMode(std::int32_t mode) {
    return mode >= 1 && mode <= 4;
}

// The callbacks' results are not looked at, so a host-drawn patch cannot make drawPatch() fail.
// Calibration and profiling share one callback and are told apart by its last argument; validation
// has its own.
void showHostDrawnPatch(std::int32_t red, std::int32_t green, std::int32_t blue, PatchPurpose purpose) {
    if (purpose == PatchPurpose::Validation) {
        frame::callApplication(&S_MCC_CALLBACKS::pfnDisplayValidationPatch, red, green, blue);
    } else {
        const bool applyTestProfile = (purpose == PatchPurpose::Profiling);
        frame::callApplication(&S_MCC_CALLBACKS::pfnDisplayPatch, red, green, blue, applyTestProfile);
    }
}

// Sends the internal pattern, up to five tries 300 ms apart.
std::int32_t sendInternalPattern(std::int32_t red, std::int32_t green, std::int32_t blue,
                                 const stAPIColorPatchType& type, PatchPurpose purpose) {
    for (int attempt = 1; attempt <= kPatternTries; ++attempt) {
        std::int32_t result = 0;
        if (type.nPatchMode == 1) {
            // The block is built anew for each try, since the slot receives a mutable pointer to
            // it.
            auto block = buildPatternBlock8Bit(red, green, blue, type.nPatchPosition);
            result = Kest_VEDU_DRAW_8BIT_RGB_COLOR_PATCH(block.data(), block.size(), 1);
        } else {
            // Modes 2, 3 and 4 become kinds 1, 2 and 3.
            const auto kind = static_cast<std::uint8_t>(type.nPatchMode - 1);
            // Kinds 1 and 2 carry the level for every purpose. Kind 3 carries it just when
            // profiling; calibration and validation send 0.
            const bool sendsLevel = kind != 3 || purpose == PatchPurpose::Profiling;
            auto block = buildPatternBlock10Bit(red, green, blue, patternRangeCode(type.nPatternRange),
                                                sendsLevel ? type.nPatternLevel : 0, kind, type.nPatchPosition);
            result = Kest_VEDU_DRAW_10BIT_RGB_COLOR_PATCH(block.data(), block.size(), 2);
        }
        if (result == 0) {
            platform::log::plain("Succeed to set internal pattern count [%d]", attempt);
            return kMonitorOk;
        }
        // No wait follows the last try, so a refused pattern costs at most four pauses, 1200 ms.
        if (attempt < kPatternTries) {
            frame::waitMilliseconds(300);
        }
    }
    return kRegisterCommandFailed;
}

void updateMeasuringTime(std::int32_t red, std::int32_t green, std::int32_t blue) {
    const auto seconds = static_cast<float>(measuringTimeForPatch(red, green, blue));
    // The instrument is told just when the time changes: grey 30 followed by grey 40 needs 5 s
    // both times and causes one call at most.
    if (seconds != fPrevTime || std::isnan(seconds) || std::isnan(fPrevTime)) {
        Kest_VEDU_ChangeMeasuringTime(seconds);
    }
    fPrevTime = seconds;
}

// The order matters: the patch goes out first, then 500 ms pass, then the measuring time changes.
// A refused internal pattern returns before the last two, leaving fPrevTime as it was.
std::int32_t drawPatch(std::int32_t red, std::int32_t green, std::int32_t blue, const stAPIColorPatchType& type,
                       PatchPurpose purpose) {
    g_nDrawRed = red;
    g_nDrawGreen = green;
    g_nDrawBlue = blue;
    if (!isInternalPatternMode(type.nPatchMode)) {
        showHostDrawnPatch(red, green, blue, purpose);
    } else {
        // At a nonzero placement the application also gets the validation patch, ahead of the
        // monitor's own pattern. At placement 0 the monitor alone draws it.
        if (purpose == PatchPurpose::Validation && type.nPatchPosition != 0) {
            frame::callApplication(&S_MCC_CALLBACKS::pfnDisplayValidationPatch, red, green, blue);
        }
        if (const std::int32_t result = sendInternalPattern(red, green, blue, type, purpose); result != 0) {
            return result;
        }
    }
    frame::waitMilliseconds(500);
    updateMeasuringTime(red, green, blue);
    return kMonitorOk;
}

// A block handed to a pattern or transfer slot: -2 when refused or without a table.
template <class Slot>
std::int32_t sendBlock(Slot slot, unsigned char* block, std::uint32_t length, std::uint16_t flag) {
    const auto result = frame::callApplication(slot, static_cast<void*>(block), static_cast<int>(length), flag);
    return result == 0 ? kMonitorOk : kRegisterCommandFailed;
}

}  // namespace

// The mean is cut into bands of 50 by integer division: 0 to 49 takes 5 s, 50 to 99 takes 3 s, 100
// and up 1 s. Pure red (255, 0, 0) has mean 85 and so takes 3 s. The sum is made in 64 bits so
// that large components cannot overflow it.
double measuringTimeForPatch(std::int32_t red, std::int32_t green, std::int32_t blue) {
    const std::int64_t mean = (static_cast<std::int64_t>(red) + green + blue) / 3;
    const std::int64_t level = mean / 50;
    if (level == 0) return 5.0;
    if (level == 1) return 3.0;
    return 1.0;
}

std::int32_t Kest_VEDU_DrawPatch(std::int32_t red, std::int32_t green, std::int32_t blue, stAPIColorPatchType type) {
    return drawPatch(red, green, blue, type, PatchPurpose::Calibration);
}

std::int32_t Kest_VEDU_DrawTestPatch(std::int32_t red, std::int32_t green, std::int32_t blue,
                                     stAPIColorPatchType type) {
    return drawPatch(red, green, blue, type, PatchPurpose::Profiling);
}

std::int32_t Kest_VEDU_Vali_DrawPatch(std::int32_t red, std::int32_t green, std::int32_t blue,
                                      stAPIColorPatchType type) {
    return drawPatch(red, green, blue, type, PatchPurpose::Validation);
}

std::int32_t drawClosingBlackPatch(stAPIColorPatchType type) {
    // `type` is a by-value copy, so the caller's placement survives for its next patches.
    type.nPatchPosition = 0;
    return Kest_VEDU_DrawPatch(0, 0, 0, type);
}

extern "C" std::int32_t Kest_VEDU_DRAW_8BIT_RGB_COLOR_PATCH(unsigned char* block, std::uint32_t length,
                                                             std::uint16_t flag) {
    return sendBlock(&S_MCC_CALLBACKS::pfnDisplayPatchFor8BitRGB, block, length, flag);
}

extern "C" std::int32_t Kest_VEDU_DRAW_10BIT_RGB_COLOR_PATCH(unsigned char* block, std::uint32_t length,
                                                              std::uint16_t flag) {
    return sendBlock(&S_MCC_CALLBACKS::pfnDisplayPatchFor10BitRGB, block, length, flag);
}

extern "C" std::int32_t Kest_VEDU_DRAW_RGB_COLOR_PATCH(unsigned char* block, std::uint32_t length,
                                                        std::uint16_t flag) {
    return sendBlock(&S_MCC_CALLBACKS::pfnWriteRGBColorPattern, block, length, flag);
}

// Returns 0 whatever the callback answers. It also leaves fPrevTime alone, so a direct call is not
// seen by the comparison in updateMeasuringTime().
extern "C" std::int32_t Kest_VEDU_ChangeMeasuringTime(double seconds) {
    frame::callApplication(&S_MCC_CALLBACKS::pfnCalibrationMeasurementTime, static_cast<float>(seconds));
    return 0;
}

// Ignores all six arguments and draws nothing itself; it reports a status to the application and
// gives it 100 ms.
extern "C" std::int32_t Kest_VEDU_DrawPatchADC(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                               std::int32_t, std::int32_t) {
    frame::reportStatus(MCC_ANALOG_ADJUSTMENT_PATCH);
    frame::waitMilliseconds(100);
    return 0;
}

// Despite its name, `unused` is passed on to the callback.
extern "C" std::int32_t Kest_VEDU_DRAW_ANY_PATCH(std::int32_t red, std::int32_t green, std::int32_t blue,
                                                  std::int32_t alpha, std::int32_t unused) {
    const auto result = frame::callApplication(&S_MCC_CALLBACKS::pfnDrawAnyPatch, red, green, blue, alpha, unused);
    return result == 0 ? kMonitorOk : kRegisterCommandFailed;
}

extern "C" std::int32_t Kest_VEDU_DrawReferenceMonitorColorPatch(std::uint32_t index) {
    struct Color {
        std::int32_t red, green, blue;
    };
    constexpr Color kColors[] = {{0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {0, 0, 255},
                                 {32, 32, 32},    {64, 64, 64},    {128, 128, 128}, {192, 192, 192},
                                 {255, 255, 255}, {255, 255, 0},   {255, 0, 255},   {0, 255, 255}};
    // An index of 12 or more draws nothing and still returns 0, as does a draw that the
    // application refuses.
    if (index < std::size(kColors)) {
        const Color& color = kColors[index];
        Kest_VEDU_DRAW_ANY_PATCH(color.red, color.green, color.blue, 0, 0);
    }
    return 0;
}

}  // namespace tintor
