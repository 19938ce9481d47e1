#pragma once

#include <cstdint>
#include <memory>

class QLabel;
class QWidget;

namespace app::widgets {
class KestPopUpButton;
class KestTextField;
}  // namespace app::widgets

namespace app::lut3d_hdr {

class SetupTabState;
class SetupTabView;

// The contrast-ratio area of the 3D LUT and HDR tabs: the pop-up of the
// model's options, the white value field (editable only for "Manual") and the
// black field, built inside the tab's contrast view. Main thread.
class ContrastRatioChoice {
public:
    // `lastOption` is the tab's last chosen option (0 to 7), kept by the tab.
    ContrastRatioChoice(QWidget& area, SetupTabState& state, std::int32_t& lastOption);

    // Refills the pop-up from the model: with `reset` option 0, whose white
    // value goes into the target and the field; otherwise the last option, the
    // target and the field left alone.
    void updateContrastRatioOptions(bool reset);
    // The user's choice: a model option takes the model's white value, "Manual"
    // enables the field and takes its number; the target is then published.
    // The option already shown changes nothing.
    void onContrastRatioSelection();
    // The white field's whole number (0 when it holds none).
    std::int32_t whiteValue() const;

    widgets::KestPopUpButton* popUp = nullptr;
    widgets::KestTextField* whiteField = nullptr;
    widgets::KestTextField* blackField = nullptr;

private:
    SetupTabState& m_state;
    std::int32_t& m_lastOption;
};

// Builds the choice inside the view's contrast area and gives the state its
// contrast hooks (refill, white value).
std::unique_ptr<ContrastRatioChoice> attachContrastRatioChoice(SetupTabView& view, SetupTabState& state,
                                                               std::int32_t& lastOption);

}  // namespace app::lut3d_hdr
