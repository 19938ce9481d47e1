#pragma once

#include <QRect>

#include "screens/lut3d_hdr/HdrOptionLayouts.h"

// Where the HDR tab's tone groups sit for a set of tone spacings, in the tab's
// coordinates. The gamma/EOTF group (with the PQ/HLG radios in its top row)
// starts at the tone origin; the peak-brightness and knee groups are placed
// from the row under the radios.
namespace app::lut3d_hdr {

struct HdrToneFrame {
    static constexpr int kLeft = 24;
    static constexpr int kTop = 78;
    static constexpr int kRadioRowHeight = 28;
    // The right edge of the tone column (the summary and chart column starts at 600).
    static constexpr int kRight = 590;
    // The gap between the gamma/EOTF group and a peak-brightness group beside it.
    static constexpr int kGroupGap = 16;
    // The peak-brightness group: its caption over its pop-up.
    static constexpr int kPeakWidth = 163;
    static constexpr int kPeakCaptionHeight = 22;
    static constexpr int kPeakPopUpTop = 24;
    static constexpr int kPeakPopUpHeight = 30;
    // Where the rows under the tone column (contrast ratio, white point) start.
    static constexpr int kLowerRowsTop = 514;
};

struct HdrToneGeometry {
    QRect gammaEotf;
    QRect peakCaption;
    QRect peakPopUp;
    // Empty while the knee area is collapsed: the knee group keeps its place.
    QRect knee;
};

// The gamma/EOTF group takes its width and height; the peak-brightness group
// its top spacing, beside the gamma/EOTF group while the knee area is
// collapsed and under the radio row otherwise; the knee group the PQ top
// spacing and the clipping point's top offset, its horizontal offset counted
// from the gamma/EOTF group's right edge, and the knee height.
HdrToneGeometry hdrToneGeometry(const HdrToneConstraints& tone);

}  // namespace app::lut3d_hdr
