/*
 * Answers the knee editor from the live tab state and ports, caching nothing; the state is held by
 * reference, so it must outlive the adapter.
 */
#include "screens/lut3d_hdr/HdrKneeEditorAdapter.h"

namespace app::lut3d_hdr {

namespace {

constexpr std::int32_t kUIStateHDRTab = 10;

}  // namespace

HdrKneeEditorAdapter::HdrKneeEditorAdapter(const HdrTabState& state, std::function<bool()> pointerOnGammaPopUp)
    : m_state(state), m_pointerOnGammaPopUp(std::move(pointerOnGammaPopUp)) {}

float HdrKneeEditorAdapter::systemGamma() const { return m_state.target()->fSystemGamma; }

int HdrKneeEditorAdapter::actualCurveMode() const {
    const std::int32_t option = m_state.target()->iInputHDROption;
    return askPort<std::int32_t>(m_state.ports().actualHDROption, option, option);
}

bool HdrKneeEditorAdapter::isPointerOnSystemGammaPopUp() const {
    return m_pointerOnGammaPopUp && m_pointerOnGammaPopUp();
}

// The fallback equals the value compared with, so without an answer from the port the tab counts
// as current.
bool HdrKneeEditorAdapter::isTabCurrent() const {
    return askPort<std::int32_t>(m_state.ports().currentUIState, kUIStateHDRTab) == kUIStateHDRTab;
}

}  // namespace app::lut3d_hdr
