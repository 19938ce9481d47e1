/*
 * Judges a measured or predicted colour by its CIE94 distance from the target colour of an input
 * code; expectedDeltaE predicts the colour from the node's output code and hands it to
 * calculateDeltaE.
 */
#include "lut3d/NodeColorDifference.h"

#include "color/ColorDifferences.h"
#include "color/LabConversions.h"
#include "color/RgbXyzConversions.h"

namespace tintor {

double calculateDeltaE(_SMCColorRGB input, _SMCColorRGB /*output*/, _sMCColorXYZ color, const _SMCClrInform& target,
                       _sMCColorXYZ white) {
    _sMCColorXYZ desired;
    RGB2XYZ(desired, input, target);
    ColorTriple desiredLab;
    XYZ2Lab(desiredLab, desired, target.stWhite);
    ColorTriple givenLab;
    XYZ2Lab(givenLab, color, white);
    // CIE94 is not symmetric: swapping the two arguments would change the result.
    return CalculateDeltaE94(givenLab, desiredLab);
}

double expectedDeltaE(const S_3DLUT_NODE& node, bool useNativeCurve, const _SMCClrInform& panel,
                      const _SMCClrInform& target) {
    _sMCColorXYZ predicted;
    RGB2XYZwithPanelNativeGammaLUT(predicted, node.stOut, useNativeCurve, panel);
    return calculateDeltaE({node.nInR, node.nInG, node.nInB}, node.stOut, predicted, target, target.stWhite);
}

}  // namespace tintor
