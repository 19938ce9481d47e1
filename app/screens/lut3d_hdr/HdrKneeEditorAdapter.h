#pragma once

#include <functional>

#include "screens/hdr_target/HdrKneeEditor.h"
#include "screens/lut3d_hdr/HdrTabState.h"

namespace app::lut3d_hdr {

// What the knee editor reads of the HDR tab's state.
class HdrKneeEditorAdapter final : public hdrtarget::HdrKneeEditorPorts {
public:
    HdrKneeEditorAdapter(const HdrTabState& state, std::function<bool()> pointerOnGammaPopUp);

    bool isPqChosen() const override { return m_state.pqOn; }
    bool isHlgChosen() const override { return !m_state.pqOn; }
    float systemGamma() const override;
    // Asks the model's mapping only; the target is not rewritten by a preview.
    int actualCurveMode() const override;
    bool isPointerOnSystemGammaPopUp() const override;
    bool isTabCurrent() const override;

private:
    const HdrTabState& m_state;
    std::function<bool()> m_pointerOnGammaPopUp;
};

}  // namespace app::lut3d_hdr
