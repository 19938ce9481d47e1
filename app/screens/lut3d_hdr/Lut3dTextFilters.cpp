#include "screens/lut3d_hdr/Lut3dTextFilters.h"

#include <string>

#include <QLineEdit>

#include "screens/lut3d_hdr/Lut3dTabState.h"
#include "screens/setup/EntryValidator.h"
#include "screens/setup/SetupTabCommon.h"

namespace app::lut3d_hdr {

namespace {

// The hub's screen state while the 3D LUT tab is shown.
constexpr std::int32_t kUIState3DLUTTab = 9;
constexpr int kBrightnessCharacters = 3;
constexpr int kContrastDigits = 5;

}  // namespace

setup::EntryValidator* attachLut3dTextFilters(Lut3dTabState& state, const Lut3dTextFields& fields, QObject* parent) {
    auto isActive = [&state] { return askPort<std::int32_t>(state.ports().currentUIState, -1) == kUIState3DLUTTab; };
    setup::EntryOptions options;
    options.refusedFractionShowsBareZero = true;
    auto* filters = new setup::EntryValidator(std::move(isActive), parent, options);

    if (fields.brightness != nullptr) {
        filters->addBrightnessField(
            *fields.brightness,
            [&state](const setup::BrightnessRequest& request) {
                state.updateBrigntessSliderWithVal(request.value, request.excludeBoundary);
            },
            kBrightnessCharacters);
    }
    if (fields.contrastWhite != nullptr) filters->addDigitsField(*fields.contrastWhite, kContrastDigits);

    bool allPrimaries = true;
    for (std::size_t i = 0; i < fields.primaries.size(); ++i) {
        QLineEdit* field = fields.primaries[i];
        if (field == nullptr) {
            allPrimaries = false;
            continue;
        }
        // The primaries are taken while they are typed, whole; the end of editing only repairs the text.
        filters->addChromaticityField(*field, "primary " + std::to_string(i), [&state, primaries = fields.primaries](bool ending) {
            if (ending) return;
            for (std::size_t p = 0; p < primaries.size(); ++p) {
                if (primaries[p] != nullptr) state.primaryTexts[p] = primaries[p]->text();
            }
            state.primariesTyped();
        });
    }
    // The entries show what is typed; only a whole triangle reaches the target.
    if (allPrimaries) {
        filters->groupAsPrimaries(
            fields.primaries,
            [&state] { return setup::primaryTextsOf(state.target()->targetCoords); },
            [&state, primaries = fields.primaries](bool isTriangle) {
                for (std::size_t p = 0; p < primaries.size(); ++p) state.primaryTexts[p] = primaries[p]->text();
                state.primariesTypedAsTriangle(isTriangle);
            });
    }
    // Every change and the end of editing: the point into the target, then the summary and the preview.
    const auto whitePointTyped = [&state, x = fields.whitePointX, y = fields.whitePointY](bool /*ending*/) {
        state.whitePointXText = x->text();
        state.whitePointYText = y->text();
        state.updateCCTSliderForWhitePoint(false);
        state.updateSummaryView();
    };
    if (fields.whitePointX != nullptr && fields.whitePointY != nullptr) {
        filters->addChromaticityField(*fields.whitePointX, "white point x", whitePointTyped);
        filters->addChromaticityField(*fields.whitePointY, "white point y", whitePointTyped);
        filters->pairAsWhitePoint(*fields.whitePointX, *fields.whitePointY,
                                  [&state] { return std::pair(state.whitePointXText, state.whitePointYText); });
    }
    return filters;
}

}  // namespace app::lut3d_hdr
