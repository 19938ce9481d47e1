/*
 * Switches colour-engine blocks by writing short lists of values to one register,
 * vcp::kColorEngine. Each exported command states its values per scaler family, and the family is
 * looked up from m_stMonitorInterface at the time of the call. Plain switches go through
 * writeEngineValues, while the pair around gamut mapping goes through gamutMappingFrame, which
 * builds its list from rules and waits differently. In both, a failed write does not stop the
 * later ones and the first failure is the answer. An unrecognised family returns kScalerNotHandled
 * before anything is written.
 */
#include "monitor/ColorEngine.h"

#include <initializer_list>
#include <vector>

#include "frame/RunStop.h"
#include "monitor/CommandSequence.h"
#include "monitor/Registers.h"

namespace tintor {
namespace {

using RegisterValues = std::initializer_list<std::uint16_t>;

// The values one command writes to the colour-engine register, per scaler family.
struct EngineSequence {
    // Each list is only a view of an array that lives until the calling expression ends, so a
    // sequence can be passed straight into a call but must not be stored. Initialisers are
    // positional and must keep this field order.
    RegisterValues mstar;
    RegisterValues realtek;
    RegisterValues stm;
    RegisterValues novatek;
    RegisterValues novatekUsb;
};

// Consecutive writes 100 ms apart, 50 ms after the last.
std::int32_t writeEngineValues(const EngineSequence& sequence) {
    RegisterValues values;
    switch (currentScalerFamily()) {
        case ScalerFamily::MStar: values = sequence.mstar; break;
        case ScalerFamily::Realtek: values = sequence.realtek; break;
        case ScalerFamily::STM: values = sequence.stm; break;
        case ScalerFamily::Novatek: values = sequence.novatek; break;
        case ScalerFamily::NovatekUSB: values = sequence.novatekUsb; break;
        case ScalerFamily::Unrecognised: return kScalerNotHandled;
    }
    SequenceResult result;
    bool first = true;
    for (const std::uint16_t value : values) {
        // The wait comes before every write but the first, so {1, 3, 5} waits 100 + 100 ms between
        // writes and 50 ms at the end, 250 ms in all.
        if (!first) frame::waitMilliseconds(100);
        first = false;
        result << Kest_VEDU_SetOpcodeVal(vcp::kColorEngine, value);
    }
    frame::waitMilliseconds(50);
    return result.result();
}

std::int32_t writeOnEveryScaler(std::uint16_t value) {
    return writeEngineValues({{value}, {value}, {value}, {value}, {value}});
}

// The gamut-mapping frame: 50 ms after every write. STM swaps the first two
// steps; the MStar family and Novatek USB also switch gamma block B.
std::int32_t gamutMappingFrame(std::int32_t withMatrix, std::uint16_t blockC, std::uint16_t blockA,
                               std::uint16_t blockB, std::uint16_t matrix) {
    const ScalerFamily family = currentScalerFamily();
    if (family == ScalerFamily::Unrecognised) return kScalerNotHandled;
    std::vector<std::uint16_t> values;
    if (family == ScalerFamily::STM) {
        // Prepare with withMatrix 1 writes 1, 5, 7 on STM, 5, 1, 3, 7 on MStar and Novatek USB,
        // and 5, 1, 7 on Realtek and Novatek.
        values = {blockA, blockC};
    } else {
        values = {blockC, blockA};
        if (family == ScalerFamily::MStar || family == ScalerFamily::NovatekUSB) values.push_back(blockB);
    }
    // Exactly 1 adds the matrix step; any other value, even a non-zero one, leaves it out.
    if (withMatrix == 1) values.push_back(matrix);
    SequenceResult result;
    for (const std::uint16_t value : values) {
        result << Kest_VEDU_SetOpcodeVal(vcp::kColorEngine, value);
        frame::waitMilliseconds(50);
    }
    return result.result();
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_PrepareGamutMapping(std::int32_t withMatrix) {
    return gamutMappingFrame(withMatrix, 5, 1, 3, 7);
}

// Undoes Kest_VEDU_PrepareGamutMapping block by block: each value is one below its partner there
// (5 and 4, 1 and 0, 3 and 2, 7 and 6). Pass the same withMatrix to both, or the matrix step is
// left unpaired.
extern "C" std::int32_t Kest_VEDU_FinishGamutMapping(std::int32_t withMatrix) {
    return gamutMappingFrame(withMatrix, 4, 0, 2, 6);
}

extern "C" std::int32_t Kest_VEDU_GammaDisable() {
    return writeEngineValues({{5}, {5, 1}, {1}, {5}, {5}});
}

// Differs from Kest_VEDU_GammaDisable on MStar alone, which gets 1, 3, 5 instead of just 5.
extern "C" std::int32_t Kest_VEDU_GammaDisableAll() {
    return writeEngineValues({{1, 3, 5}, {5, 1}, {1}, {5}, {5}});
}

extern "C" std::int32_t Kest_VEDU_GammaEnable() {
    return writeEngineValues({{4}, {4, 0}, {0}, {4}, {4}});
}

// Differs from Kest_VEDU_GammaEnable on Realtek alone, where 4 is written without the 0 that would
// follow.
extern "C" std::int32_t Kest_VEDU_GammaEnable_RTK_DICOM() {
    return writeEngineValues({{4}, {4}, {0}, {4}, {4}});
}

extern "C" std::int32_t Kest_VEDU_GammaEnableAll() {
    return writeEngineValues({{0, 2, 4}, {0, 4}, {0, 4}, {4}, {0, 2, 4}});
}

extern "C" std::int32_t Kest_VEDU_ColorMatrixDisable() { return writeOnEveryScaler(7); }
extern "C" std::int32_t Kest_VEDU_ColorMatrixEnable() { return writeOnEveryScaler(6); }
extern "C" std::int32_t Kest_VEDU_3DLUTDisable() { return writeOnEveryScaler(9); }
extern "C" std::int32_t Kest_VEDU_EnableGrayFor1DLUTwith3DLUT() { return writeOnEveryScaler(11); }
extern "C" std::int32_t Kest_VEDU_DisableGrayFor1DLUTwith3DLUT() { return writeOnEveryScaler(12); }
extern "C" std::int32_t Kest_VEDU_3DLUT_Initialize_Zero() { return writeOnEveryScaler(10); }

extern "C" std::int32_t Kest_VEDU_3DLUTEnable(std::int32_t option) {
    SequenceResult result;
    // The operator hands back the step's own result, so an unrecognised scaler ends the command
    // here. Any other failure is kept and the grey step still runs: option 3 writes 8 then 11,
    // option 1 writes 8 then 12, and option 0 writes 8 alone.
    if (const std::int32_t enabled = result << writeOnEveryScaler(8); enabled == kScalerNotHandled) {
        return enabled;
    }
    if (option == 3 || option == 4) {
        result << Kest_VEDU_EnableGrayFor1DLUTwith3DLUT();
    } else if (option == 1 || option == 2) {
        result << Kest_VEDU_DisableGrayFor1DLUTwith3DLUT();
    }
    return result.result();
}

}  // namespace tintor
