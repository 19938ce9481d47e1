/*
 * Runs a signal through the processing stages in the order of their Stage numbers, each stage
 * taking the result of the one before. A stage takes part when it has been set and its switch is
 * on; the two are kept apart, so either can change without the other. With the engine off the
 * signal passes unchanged.
 */
#include "lab/monitor/ColorPipeline.h"

#include <utility>

namespace lab {

// Answers false for an unknown value and leaves the switches as they were.
bool ColorPipeline::applySwitch(std::uint16_t value) {
    // Even values switch a block on, the following odd value switches it off.
    switch (value) {
        case 0: m_switches.isGammaBlockAOn = true; return true;
        case 1: m_switches.isGammaBlockAOn = false; return true;
        case 2: m_switches.isGammaBlockBOn = true; return true;
        case 3: m_switches.isGammaBlockBOn = false; return true;
        case 4: m_switches.isGammaBlockCOn = true; return true;
        case 5: m_switches.isGammaBlockCOn = false; return true;
        case 6: m_switches.isMatrixOn = true; return true;
        case 7: m_switches.isMatrixOn = false; return true;
        case 8: m_switches.isThreeDLutOn = true; return true;
        case 9: m_switches.isThreeDLutOn = false; return true;
        // Drops the 3D LUT itself and leaves its switch alone: a later 8 has no effect on the
        // signal until setStage supplies a new table.
        case 10: setStage(Stage::ThreeDLut, nullptr); return true;
        // The parity turns round here: 11 is on and 12 is off.
        case 11: m_switches.isGreyWithThreeDLutOn = true; return true;
        case 12: m_switches.isGreyWithThreeDLutOn = false; return true;
        default: return false;
    }
}

void ColorPipeline::setStage(Stage stage, std::shared_ptr<const IProcessingStage> processing) {
    // The enumerator's value is the array index, so the order of Stage is also the processing
    // order. A null pointer empties the place.
    m_stages[static_cast<int>(stage)] = std::move(processing);
}

bool ColorPipeline::isEnabled(Stage stage) const {
    switch (stage) {
        case Stage::GammaBlockA: return m_switches.isGammaBlockAOn;
        case Stage::Matrix: return m_switches.isMatrixOn;
        case Stage::ThreeDLut: return m_switches.isThreeDLutOn;
        case Stage::GammaBlockB: return m_switches.isGammaBlockBOn;
        case Stage::GammaBlockC: return m_switches.isGammaBlockCOn;
    }
    return false;
}

Rgb ColorPipeline::process(Rgb signal) const {
    if (!m_bIsEngineOn) return signal;
    for (int index = 0; index < kStageCount; ++index) {
        const auto stage = static_cast<Stage>(index);
        if (m_stages[index] && isEnabled(stage)) signal = m_stages[index]->apply(signal);
    }
    return signal;
}

std::optional<Rgb> ColorPipeline::processFollowingGammaBlocks(Rgb signal) const {
    bool isApplied = false;
    for (const Stage stage : {Stage::GammaBlockB, Stage::GammaBlockC}) {
        const auto& processing = m_stages[static_cast<int>(stage)];
        if (!processing || !isEnabled(stage)) continue;
        signal = processing->apply(signal);
        isApplied = true;
    }
    // Nothing, rather than the unchanged signal, tells the caller that neither block took part.
    if (!isApplied) return std::nullopt;
    return signal;
}

}  // namespace lab
