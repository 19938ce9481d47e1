/*
 * Builds the colour table once and hands out read-only access to it. makeTheme assigns the fields
 * one by one, and theme() keeps the result for the rest of the process, so callers may hold the
 * reference.
 */
#include "widgets/Theme.h"

namespace app::widgets {
namespace {

Theme makeTheme() {
    // A default QColor is invalid, so a field added to Theme needs an assignment here as well.
    Theme t;
    t.pushButtonDisabledTitle = QColor(83, 83, 86);
    t.lightGreyTitle = QColor(170, 170, 170);
    t.defaultButtonDisabledFill = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    t.defaultButtonText = QColor(255, 255, 255);
    t.progressTrack = QColor(57, 57, 61);
    t.progressBar = QColor(239, 5, 7);
    // The same red as progressBar at alpha 128, about half opaque, so what lies beneath shows
    // through.
    t.progressBuffer = QColor(239, 5, 7, 128);
    t.maxLabelText = QColor(129, 129, 131);
    t.menuRowHighlighted = QColor(232, 3, 77);
    t.menuRowHighlightedPressed = QColor(179, 3, 61);
    t.sliderKnobNormal = QColor(168, 169, 170);
    t.sliderKnobFocused = QColor(239, 5, 77);
    t.sliderKnobSelected = QColor(188, 8, 63);
    t.sliderBar = QColor(129, 129, 131);
    t.sliderBarHdrActive = QColor(239, 5, 77);
    t.overlay = QColor(0, 0, 0, 128);
    t.graphTargetCurve = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    t.graphMeasuredCurve = QColor(255, 255, 255);
    t.settingsExample = QColor(0xD7, 0xDD, 0xDE);

    t.windowBackground = QColor(36, 36, 40);
    t.windowTexture = QColor(44, 44, 49);
    t.panelBackground = QColor(48, 48, 53);
    t.menuBackground = QColor(40, 40, 44);
    t.accent = QColor(200, 16, 58);
    t.accentHover = QColor(232, 3, 77);
    t.accentPressed = QColor(160, 10, 46);
    t.faceNormal = QColor(64, 64, 70);
    t.faceHover = QColor(82, 82, 90);
    t.facePressed = QColor(52, 52, 58);
    t.faceDisabled = QColor(50, 50, 54);
    t.faceBorder = QColor(96, 96, 104);
    t.glyph = QColor(220, 220, 224);
    t.glyphDisabled = QColor(110, 110, 116);
    t.primaryText = QColor(255, 255, 255);
    t.secondaryText = QColor(170, 170, 170);
    return t;
}

}  // namespace

const Theme& theme() {
    // Built on the first call; C++ makes this initialisation happen once even when several threads
    // arrive together.
    static const Theme instance = makeTheme();
    return instance;
}

}  // namespace app::widgets
