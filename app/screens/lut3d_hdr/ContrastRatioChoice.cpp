/*
 * Links the contrast-ratio widgets to the tab's state: refills and picks are worked out by the
 * shared setup helpers, which get the pop-up, the white field and the state's target. The last
 * option lives in the tab and is reached by reference, so a pick made here is what the next refill
 * without reset shows. attachContrastRatioChoice gives the state two hooks into the object,
 * through which it refills the options and asks for the white value.
 */
#include "screens/lut3d_hdr/ContrastRatioChoice.h"

#include <QLabel>
#include <QWidget>

#include "screens/lut3d_hdr/SetupTabState.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/setup/SetupLayoutKit.h"
#include "screens/setup/SetupTabCommon.h"
#include "screens/setup/SetupTexts.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"

namespace app::lut3d_hdr {

namespace {

constexpr std::int32_t kManualOption = 7;
constexpr int kCaptionWidth = 140;
constexpr int kContrastRowHeight = 30;
constexpr int kFieldWidth = 70;
constexpr int kFieldHeight = 26;

}  // namespace

ContrastRatioChoice::ContrastRatioChoice(QWidget& area, SetupTabState& state, std::int32_t& lastOption)
    : m_state(state), m_lastOption(lastOption) {
    auto* caption = setup::named<QLabel>(&area, "m_ContrastRatioLabel", {0, 4, kCaptionWidth, kContrastRowHeight});
    caption->setText(widgets::localizedString(QStringLiteral("T_CONTRAST_RATIO")));
    popUp = setup::named<widgets::KestPopUpButton>(&area, "m_ContrastRatioComboBox",
                                                   {kCaptionWidth + 8, 4, 150, kContrastRowHeight});
    // Left to right: caption 0 to 140, pop-up 148 to 298, white field from 310 to 380, colon at
    // 384, black field from 396 to 466.
    const int fieldsLeft = kCaptionWidth + 170;
    whiteField = setup::named<widgets::KestTextField>(&area, "m_objContrastRatioWhiteTextField",
                                                      {fieldsLeft, 6, kFieldWidth, kFieldHeight});
    setup::named<QLabel>(&area, "m_ContrastRatioColon", {fieldsLeft + kFieldWidth + 4, 6, 8, kFieldHeight})
        ->setText(QStringLiteral(":"));
    blackField = setup::named<widgets::KestTextField>(&area, "m_objContrastRatioBlackTextFiled",
                                                      {fieldsLeft + kFieldWidth + 16, 6, kFieldWidth, kFieldHeight});
    blackField->setReadOnly(true);
    blackField->setEnabled(false);
    whiteField->setEnabled(false);
    // The connection is tied to the area, not to this object, so the choice has to live as long as
    // the pop-up can fire.
    QObject::connect(popUp, &widgets::KestPopUpButton::actionTriggered, &area, [this] { onContrastRatioSelection(); });
}

void ContrastRatioChoice::updateContrastRatioOptions(bool reset) {
    const models::T_S_MONITOR_MODEL_INFORMATION model =
        m_state.ports().modelInfo ? m_state.ports().modelInfo() : models::T_S_MONITOR_MODEL_INFORMATION{};
    setup::fillContrastRatioOptions(*popUp, *whiteField, *m_state.target(), model, reset, m_lastOption);
    // The field opens only for option 7; a reset locks it even if 7 was the last option.
    whiteField->setEnabled(!reset && m_lastOption == kManualOption);
}

void ContrastRatioChoice::onContrastRatioSelection() {
    const models::T_S_MONITOR_MODEL_INFORMATION model =
        m_state.ports().modelInfo ? m_state.ports().modelInfo() : models::T_S_MONITOR_MODEL_INFORMATION{};
    const std::optional<std::int32_t> option = setup::takeContrastRatioPick(*popUp, *whiteField, *m_state.target(), model);
    // No option means nothing new was picked, so the target is not published. Otherwise the option
    // is stored before the target goes out.
    if (!option) return;
    m_lastOption = *option;
    if (m_state.ports().publishTarget) m_state.ports().publishTarget(m_state.target());
}

std::int32_t ContrastRatioChoice::whiteValue() const { return setup::leadingInteger(whiteField->text()); }

std::unique_ptr<ContrastRatioChoice> attachContrastRatioChoice(SetupTabView& view, SetupTabState& state,
                                                               std::int32_t& lastOption) {
    auto choice = std::make_unique<ContrastRatioChoice>(*view.contrastView, state, lastOption);
    // The hooks hold the plain pointer, which stays valid when the unique_ptr is moved to the
    // caller but not after the choice is destroyed.
    ContrastRatioChoice* shown = choice.get();
    state.fillContrastOptions = [shown](bool reset) { shown->updateContrastRatioOptions(reset); };
    state.contrastWhiteValue = [shown] { return shown->whiteValue(); };
    return choice;
}

}  // namespace app::lut3d_hdr
