/*
 * Packs the calibration targets into a byte block and hands it to the application's picture-mode
 * callback. The purpose in the targets decides both the layout of the block and which of the two
 * callbacks receives it, so the builder and the sender must agree on the purpose values. Numbers
 * pass through BlockWriter, which remembers whether one of them was NaN; such a block is dropped
 * before anything is sent. After a send the call blocks for the settling wait, whatever the
 * callback answered.
 */
#include "monitor/TargetInformation.h"

#include <array>
#include <cmath>

#include "frame/CallbackTable.h"
#include "frame/RunStop.h"
#include "monitor/CommandSequence.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "tintor/DIRIEngWrapper.h"

namespace tintor {
namespace {

constexpr std::int32_t kPurposeCalibration = 0;
constexpr std::int32_t kPurposeValidation = 1;

// The monitor's colour-space code with the primaries sent for it: red x, y,
// green x, y, blue x, y. Without fixed primaries the target's own are sent.
struct MonitorColorSpace {
    std::uint16_t code;
    std::optional<std::array<float, 6>> primaries;
};

// Maps the engine's colour-space number to the monitor's code, which follows a different
// numbering: engine 1 becomes 6 and engine 8 becomes 2. Several codes share the same primaries, so
// the code alone tells them apart.
MonitorColorSpace monitorColorSpace(std::int32_t engineColorSpace) {
    constexpr std::array<float, 6> kBt709{0.64F, 0.33F, 0.30F, 0.60F, 0.15F, 0.06F};
    constexpr std::array<float, 6> kBt2020{0.708F, 0.292F, 0.17F, 0.797F, 0.131F, 0.046F};
    switch (engineColorSpace) {
        case 1: return {6, kBt709};
        case 2: return {5, std::array<float, 6>{0.64F, 0.33F, 0.21F, 0.71F, 0.15F, 0.06F}};
        // Six zeros are sent here. This differs from the default case, where the missing array
        // makes the builder send the target's own primaries.
        case 4: return {1, std::array<float, 6>{}};
        case 5:
        case 11: return {4, std::array<float, 6>{0.68F, 0.32F, 0.265F, 0.69F, 0.15F, 0.06F}};
        case 6: return {7, std::array<float, 6>{0.635F, 0.349F, 0.314F, 0.632F, 0.153F, 0.064F}};
        case 7: return {3, kBt709};
        case 8: return {2, kBt2020};
        case 9: return {9, kBt709};
        case 10: return {8, kBt2020};
        default: return {0, std::nullopt};
    }
}

// Collects the block as 16-bit words, high byte first. A NaN is written as 0 so the length stays
// right, and valid() then remains false for the rest of the block.
class BlockWriter {
public:
    void word(std::uint16_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFFU));
    }
    // Truncated toward zero and clamped into 16 bits; NaN marks the block invalid.
    void truncatedWord(double value) {
        const auto converted = platform::truncateClamped<std::uint16_t>(value);
        valid_ = valid_ && converted.has_value();
        word(converted.value_or(0));
    }
    // Integer part, then the fraction scaled by 10000 (product in single precision).
    void coordinate(float value) {
        truncatedWord(std::floor(static_cast<double>(value)));
        const float scaled = value * 10000.0F;
        truncatedWord(std::floor(static_cast<double>(scaled) + 0.5));
    }
    void zeros(int count) { bytes_.insert(bytes_.end(), static_cast<std::size_t>(count), 0); }
    bool valid() const { return valid_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    bool valid_ = true;
};

// The gamma code of the target; the HLG code 32 goes to the monitor as 22.
double targetGammaCode(double gamma) {
    // Matches by the first decimal, so 3.2 and 3.25 both count as HLG.
    if (std::floor(10.0 * gamma) == 32.0) return 22.0;
    // The added 0.01 keeps a gamma stored slightly below its decimal value from losing a step: 2.2
    // becomes 22.1 and is floored to 22.
    return std::floor(10.0 * (gamma + 0.01));
}

// Only exactly 1000 is replaced by 10000; 999.5 passes through and is later truncated to 999.
double targetLuminance(double luminance) {
    return luminance == 1000.0 ? 10000.0 : luminance;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> buildTargetInformationBlock(const _SCalibrationTargetInformation& targets) {
    if (targets.iTargetPurpose != kPurposeCalibration && targets.iTargetPurpose != kPurposeValidation) {
        return std::vector<std::uint8_t>{};
    }
    BlockWriter block;
    block.word(static_cast<std::uint16_t>(targets.uPictureModeCode & 0xFFFF));
    block.word(static_cast<std::uint16_t>(targets.iTargetPurpose));
    // A calibration adds the colour-space code (2 bytes), six coordinates of 4 bytes and three
    // words to the 4 bytes above. With the three closing zeros that makes 4 + 2 + 24 + 6 + 3 = 39;
    // a validation has 4 + 3 = 7.
    if (targets.iTargetPurpose == kPurposeCalibration) {
        const MonitorColorSpace space = monitorColorSpace(targets.eColorSpace);
        const auto& own = targets.stPrimaries;
        const std::array<float, 6> primaries = space.primaries.value_or(std::array<float, 6>{
            static_cast<float>(own.RedX1), static_cast<float>(own.RedY1), static_cast<float>(own.GreenX2),
            static_cast<float>(own.GreenY2), static_cast<float>(own.BlueX3), static_cast<float>(own.BlueY3)});
        block.word(space.code);
        for (const float primary : primaries) block.coordinate(primary);
        block.truncatedWord(targets.dTargetColorTemp);
        block.truncatedWord(targetLuminance(targets.dTargetBrightness));
        block.truncatedWord(targetGammaCode(targets.dTargetGamma));
    }
    block.zeros(3);
    if (!block.valid()) return std::nullopt;
    return block.take();
}

extern "C" std::int32_t Kest_VEDU_SetPictureModeCommandForCalibration(unsigned char* block, std::uint32_t length) {
    const auto result = frame::callApplication(&S_MCC_CALLBACKS::pfnSetPictureModeForCalibration,
                                               static_cast<void*>(block), static_cast<int>(length));
    // Any nonzero callback answer becomes -2, so the application's own code does not reach the
    // caller.
    return result == 0 ? kMonitorOk : kRegisterCommandFailed;
}

extern "C" std::int32_t Kest_VEDU_SetPictureModeCommandForValidation(unsigned char* block, std::uint32_t length) {
    const auto result = frame::callApplication(&S_MCC_CALLBACKS::pfnSetPictureModeForValidation,
                                               static_cast<void*>(block), static_cast<int>(length));
    return result == 0 ? kMonitorOk : kRegisterCommandFailed;
}

std::int32_t Kest_VEDU_SetCalibrationTargetInformation(_SCalibrationTargetInformation targets) {
    platform::log::plain("SetCalibrationPicture mode : 0x%0X", static_cast<unsigned>(targets.uPictureModeCode));
    auto block = buildTargetInformationBlock(targets);
    if (!block) {
        platform::log::plain("SetCalibrationPicture: a target value is not a number");
        return kRegisterCommandFailed;
    }
    std::int32_t result = kMonitorOk;
    // For any other purpose the block is empty, neither command is sent and the result stays 0,
    // yet the wait below still runs.
    if (targets.iTargetPurpose == kPurposeCalibration) {
        result = Kest_VEDU_SetPictureModeCommandForCalibration(block->data(), static_cast<std::uint32_t>(block->size()));
    } else if (targets.iTargetPurpose == kPurposeValidation) {
        result = Kest_VEDU_SetPictureModeCommandForValidation(block->data(), static_cast<std::uint32_t>(block->size()));
    }
    // The local lives until the return, so it covers the 20 s wait but not the send before it.
    ScopedFlag blockProgress(g_bBlockToChangeProgressBar);
    frame::waitMilliseconds(20000);
    return result;
}

extern "C" bool bIsManualWhitePoint(double x, double y) {
    // The comparison is exact and needs both values: (-1, 0.33) still counts as a manual white
    // point.
    return !(x == -1.0 && y == -1.0);
}

extern "C" bool bIsSupportedTargetColorTemperature(double cct) {
    return cct >= 6000.0 && cct <= 7000.0;
}

}  // namespace tintor
