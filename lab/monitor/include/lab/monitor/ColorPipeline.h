#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "lab/description/Colorimetry.h"

namespace lab {

// On/off state of the scaler's colour-engine blocks (register 0xE8).
struct ColorEngineSwitches {
    bool isGammaBlockAOn = true;
    bool isGammaBlockBOn = true;
    bool isGammaBlockCOn = true;
    bool isMatrixOn = true;
    bool isThreeDLutOn = false;
    bool isGreyWithThreeDLutOn = false;
};

// One processing stage of the scaler: maps a signal triple (0..1) to another.
class IProcessingStage {
public:
    virtual ~IProcessingStage() = default;
    virtual Rgb apply(Rgb signal) const = 0;
};

// The scaler's SDR processing between the incoming signal and the panel:
// gamma block A, colour matrix, 3D LUT, gamma blocks B and C. Each stage is
// applied only while its switch is on; an empty stage is the identity. The
// monitor's transfers fill the stages. (HDR patterns take their own path.)
class ColorPipeline {
public:
    enum class Stage { GammaBlockA, Matrix, ThreeDLut, GammaBlockB, GammaBlockC };

    // Applies a write of register 0xE8; false for a value that switches nothing.
    bool applySwitch(std::uint16_t value);
    const ColorEngineSwitches& switches() const { return m_switches; }

    // Calibration control 0 switches the whole colour engine off, 1 on.
    void setEngineOn(bool isOn) { m_bIsEngineOn = isOn; }
    void setStage(Stage stage, std::shared_ptr<const IProcessingStage> processing);
    Rgb process(Rgb signal) const;
    // What the gamma blocks after the matrix and the 3D LUT (B and C) make of
    // a signal as they stand now; nothing while neither applies.
    std::optional<Rgb> processFollowingGammaBlocks(Rgb signal) const;

private:
    static constexpr int kStageCount = 5;
    bool isEnabled(Stage stage) const;

    ColorEngineSwitches m_switches;
    bool m_bIsEngineOn = true;
    std::shared_ptr<const IProcessingStage> m_stages[kStageCount];
};

}  // namespace lab
