/*
 * Computes the rectangles of the tone groups from the spacings alone, with no stored state.
 * Whether the knee height is above zero decides both where the peak-brightness group goes and
 * whether the knee rectangle is filled in.
 */
#include "screens/lut3d_hdr/HdrToneGeometry.h"

namespace app::lut3d_hdr {

HdrToneGeometry hdrToneGeometry(const HdrToneConstraints& tone) {
    using Frame = HdrToneFrame;
    HdrToneGeometry geometry;
    geometry.gammaEotf = QRect(Frame::kLeft, Frame::kTop, tone.gammaEotfWidth, tone.gammaEotfHeight);
    const int groupsTop = Frame::kTop + Frame::kRadioRowHeight;
    const bool kneeOpen = tone.kneeHeight > 0;

    // With the knee closed and a gammaEotfWidth of 100, peakLeft becomes 24 + 100 + 16 = 140;
    // otherwise it stays at 24.
    const bool besideGammaEotf = !kneeOpen && tone.gammaEotfWidth > 0;
    const int peakLeft = Frame::kLeft + (besideGammaEotf ? tone.gammaEotfWidth + Frame::kGroupGap : 0);
    const int peakTop = groupsTop + tone.peakBrightnessTop;
    geometry.peakCaption = QRect(peakLeft, peakTop, Frame::kPeakWidth, Frame::kPeakCaptionHeight);
    geometry.peakPopUp = QRect(peakLeft, peakTop + Frame::kPeakPopUpTop, Frame::kPeakWidth, Frame::kPeakPopUpHeight);

    if (kneeOpen) {
        const int kneeLeft = Frame::kLeft + tone.gammaEotfWidth + tone.pqClipHorizontal;
        const int kneeTop = groupsTop + tone.pqTop + tone.pqClipTop;
        geometry.knee = QRect(kneeLeft, kneeTop, Frame::kRight - kneeLeft, tone.kneeHeight);
    }
    return geometry;
}

}  // namespace app::lut3d_hdr
