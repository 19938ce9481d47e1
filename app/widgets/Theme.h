#pragma once

#include <QColor>

namespace app::widgets {

// Every colour the widgets paint with. The first group is fixed by the
// product's look; the second is the project's own choice for what the
// layouts leave open: a dark grey interface with a crimson accent.
struct Theme {
    // Fixed colours.
    QColor pushButtonDisabledTitle;
    QColor lightGreyTitle;          // disabled or unhighlighted tab, image-button, pop-up and menu-row titles
    QColor defaultButtonDisabledFill;
    QColor defaultButtonText;
    QColor progressTrack;
    QColor progressBar;
    QColor progressBuffer;
    QColor maxLabelText;
    QColor menuRowHighlighted;
    QColor menuRowHighlightedPressed;
    QColor sliderKnobNormal;
    QColor sliderKnobFocused;
    QColor sliderKnobSelected;
    QColor sliderBar;
    QColor sliderBarHdrActive;
    QColor overlay;
    QColor graphTargetCurve;
    QColor graphMeasuredCurve;
    QColor settingsExample;

    // The project's own.
    QColor windowBackground;
    QColor windowTexture;           // the lighter thread of the body texture
    QColor panelBackground;
    QColor menuBackground;
    QColor accent;
    QColor accentHover;
    QColor accentPressed;
    QColor faceNormal;
    QColor faceHover;
    QColor facePressed;
    QColor faceDisabled;
    QColor faceBorder;
    QColor glyph;
    QColor glyphDisabled;
    QColor primaryText;
    QColor secondaryText;
};

// The one theme of the process.
const Theme& theme();

}  // namespace app::widgets
