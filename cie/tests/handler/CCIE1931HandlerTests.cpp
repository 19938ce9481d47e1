/*
 * Checks the states of a handler: checked operations refuse before InitCIEParameters and after
 * UnInitCIE, unchecked ones answer in any state, and parameters stay stored until they are
 * replaced. checkedOperations gives the guarded methods one common call shape, so both refusal
 * tests can run the same loop: new handler, new Outputs, call, then expectUntouched. The other
 * tests drive a handler directly and tell the setters that store their value from those that only
 * report success.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "handler/CCIE1931Handler.h"

namespace {

using tristim::CCIE1931Handler;

// Outputs that an operation must leave alone when it refuses.
struct Outputs {
    // The start values are markers; a refused call that wrote an output would replace them.
    float gamma = -1.0F;
    T_E_COLORSYSTEM colorSystem = static_cast<T_E_COLORSYSTEM>(-1);
    _T_E_STDOBSERVER observer = static_cast<_T_E_STDOBSERVER>(-1);
    _T_E_COLORSPACE colorSpace = static_cast<_T_E_COLORSPACE>(-1);
    WhitePoint whitePoint{-1.0F, -1.0F};
    // One entry in each list, so that both clearing and appending would change the size.
    std::vector<OutLineCIECoords> outline{{7, 7}};
    std::vector<CIECoords> diagram{{7, 7, 1.0, 2.0, 3.0}};
    std::vector<ClrSpaceTraiangleCoords> triangles{{1, 2, 3, 4, 5, 6}};
};

struct CheckedOperation {
    std::string name;
    // The lambda chooses which field of Outputs the method writes and returns the method's status
    // unchanged.
    std::function<int(CCIE1931Handler&, Outputs&)> call;
};

// Lists the 15 guarded operations, which is the interface without InitCIEParameters and the three
// unchecked ones. A new guarded operation has to be added here, or neither refusal test covers it.
std::vector<CheckedOperation> checkedOperations() {
    return {
        {"GetGamma", [](CCIE1931Handler& h, Outputs& o) { return h.GetGamma(o.gamma); }},
        {"GetColorSystem", [](CCIE1931Handler& h, Outputs& o) { return h.GetColorSystem(o.colorSystem); }},
        {"GetStandardObserver", [](CCIE1931Handler& h, Outputs& o) { return h.GetStandardObserver(o.observer); }},
        {"GetColorSpace", [](CCIE1931Handler& h, Outputs& o) { return h.GetColorSpace(o.colorSpace); }},
        {"GetWhitePoint", [](CCIE1931Handler& h, Outputs& o) { return h.GetWhitePoint(o.whitePoint); }},
        {"CalculateOutLineCoordinates",
         [](CCIE1931Handler& h, Outputs& o) { return h.CalculateOutLineCoordinates(o.outline); }},
        {"CalculateCIECoordinates", [](CCIE1931Handler& h, Outputs& o) { return h.CalculateCIECoordinates(o.diagram); }},
        {"CalculateColMatchingFunCoords",
         [](CCIE1931Handler& h, Outputs& o) { return h.CalculateColMatchingFunCoords(o.diagram); }},
        {"CalPrimaryOutLineCoords", [](CCIE1931Handler& h, Outputs& o) { return h.CalPrimaryOutLineCoords(o.triangles); }},
        {"CalColSpaceOutLineCoords",
         [](CCIE1931Handler& h, Outputs& o) { return h.CalColSpaceOutLineCoords(eColorSpaceAdobeRGB, o.triangles); }},
        {"SetGamma", [](CCIE1931Handler& h, Outputs& o) { return h.SetGamma(2.2F, o.diagram); }},
        {"SetColorSystem", [](CCIE1931Handler& h, Outputs& o) { return h.SetColorSystem(eColorSystemFirst, o.diagram); }},
        {"SetWhitePoint", [](CCIE1931Handler& h, Outputs&) { return h.SetWhitePoint({1.0F, 2.0F}); }},
        {"SetStandardObserver",
         [](CCIE1931Handler& h, Outputs& o) { return h.SetStandardObserver(eStandardObserverDefault, o.outline); }},
        {"UnInitCIE", [](CCIE1931Handler& h, Outputs&) { return h.UnInitCIE(); }},
    };
}

void expectUntouched(const Outputs& outputs) {
    // A second default object supplies the expected values, so the scalar markers are written down
    // only once, in Outputs.
    const Outputs fresh;
    EXPECT_EQ(outputs.gamma, fresh.gamma);
    EXPECT_EQ(outputs.colorSystem, fresh.colorSystem);
    EXPECT_EQ(outputs.observer, fresh.observer);
    EXPECT_EQ(outputs.colorSpace, fresh.colorSpace);
    EXPECT_EQ(outputs.whitePoint.fPixelX, fresh.whitePoint.fPixelX);
    EXPECT_EQ(outputs.whitePoint.fPixelY, fresh.whitePoint.fPixelY);
    // A failing ASSERT leaves only this function, not the calling test; it is needed because the
    // next line reads element 0.
    ASSERT_EQ(outputs.outline.size(), 1U);
    EXPECT_EQ(outputs.outline[0].nPixelX, 7);
    ASSERT_EQ(outputs.diagram.size(), 1U);
    EXPECT_EQ(outputs.diagram[0].dBlueLevel, 3.0);
    ASSERT_EQ(outputs.triangles.size(), 1U);
    EXPECT_EQ(outputs.triangles[0].BlueY3, 6.0);
}

TEST(CCIE1931Handler, RefusesEveryCheckedOperationBeforeInitialisation) {
    for (const CheckedOperation& operation : checkedOperations()) {
        SCOPED_TRACE(operation.name);
        // A new handler for each operation, so that no call can change the state the next one
        // meets.
        CCIE1931Handler handler;
        Outputs outputs;
        EXPECT_EQ(operation.call(handler, outputs), TRISTIM_NOT_INITIALIZED);
        expectUntouched(outputs);
    }
}

TEST(CCIE1931Handler, RefusesEveryCheckedOperationAfterUnInit) {
    for (const CheckedOperation& operation : checkedOperations()) {
        SCOPED_TRACE(operation.name);
        CCIE1931Handler handler;
        ASSERT_EQ(handler.InitCIEParameters(2.2F, eColorSystemFirst, eStandardObserverDefault, eColorSpaceSRGB, 500),
                  TRISTIM_SUCCESS);
        // For the UnInitCIE entry of the list, the call below is therefore the second one in a
        // row, which must be refused.
        ASSERT_EQ(handler.UnInitCIE(), TRISTIM_SUCCESS);
        Outputs outputs;
        EXPECT_EQ(operation.call(handler, outputs), TRISTIM_NOT_INITIALIZED);
        expectUntouched(outputs);
    }
}

TEST(CCIE1931Handler, UncheckedOperationsAnswerOnNewHandler) {
    CCIE1931Handler handler;
    WhitePoint whitePoint{-1.0F, -1.0F};
    EXPECT_EQ(handler.GetCIEWhitePoint(whitePoint), TRISTIM_SUCCESS);
    // Both pixels are products with the size and so become 0. As the start value was -1, this also
    // shows that the call wrote its output.
    EXPECT_EQ(whitePoint.fPixelX, 0.0F);  // size 0
    EXPECT_EQ(whitePoint.fPixelY, 0.0F);

    ClrSpaceTraiangleCoords triangle{1, 2, 3, 4, 5, 6};
    WhitePoint standardWhite{-1.0F, -1.0F};
    EXPECT_EQ(handler.GetStandardPrmOutlineCoords(triangle), TRISTIM_SUCCESS);
    EXPECT_EQ(handler.GetStandardWhitePointCoords(standardWhite), TRISTIM_SUCCESS);
    // These two calls report success and leave their arguments alone, so the start values are
    // still there.
    EXPECT_EQ(triangle.RedX1, 1.0);
    EXPECT_EQ(triangle.BlueY3, 6.0);
    EXPECT_EQ(standardWhite.fPixelX, -1.0F);
}

TEST(CCIE1931Handler, ParametersSurviveUnInitAndAreReplacedByNextInit) {
    CCIE1931Handler handler;
    handler.InitCIEParameters(2.2F, static_cast<T_E_COLORSYSTEM>(5), eStandardObserverDefault, eColorSpaceNTSC72, 500);
    EXPECT_EQ(handler.UnInitCIE(), TRISTIM_SUCCESS);
    EXPECT_EQ(handler.UnInitCIE(), TRISTIM_NOT_INITIALIZED);

    // GetCIEWhitePoint does not check, so it shows the stored colour system and size.
    WhitePoint whitePoint;
    EXPECT_EQ(handler.GetCIEWhitePoint(whitePoint), TRISTIM_SUCCESS);
    // 0.3101 * 500 = 155.05 is Illuminant C, selected by colour system 5. D65 would give 156.35,
    // so this shows that the colour system and the size both outlived UnInitCIE.
    EXPECT_FLOAT_EQ(whitePoint.fPixelX, 0.3101F * 500.0F);

    // Gamma, colour system, colour space and size all differ from the first initialisation, so a
    // value left over from it would show.
    handler.InitCIEParameters(1.8F, static_cast<T_E_COLORSYSTEM>(3), static_cast<_T_E_STDOBSERVER>(1),
                              eColorSpaceAdobeRGB, 1000);
    float gamma = 0.0F;
    T_E_COLORSYSTEM colorSystem = eColorSystemFirst;
    _T_E_STDOBSERVER observer = eStandardObserverDefault;
    _T_E_COLORSPACE colorSpace = eColorSpaceSRGB;
    EXPECT_EQ(handler.GetGamma(gamma), TRISTIM_SUCCESS);
    EXPECT_EQ(handler.GetColorSystem(colorSystem), TRISTIM_SUCCESS);
    EXPECT_EQ(handler.GetStandardObserver(observer), TRISTIM_SUCCESS);
    EXPECT_EQ(handler.GetColorSpace(colorSpace), TRISTIM_SUCCESS);
    // Exact comparison holds because the gamma is stored and returned as the same float, with no
    // arithmetic between.
    EXPECT_EQ(gamma, 1.8F);
    EXPECT_EQ(colorSystem, 3);
    EXPECT_EQ(observer, 1);
    EXPECT_EQ(colorSpace, eColorSpaceAdobeRGB);
}

TEST(CCIE1931Handler, SettersThatStoreNothingChangeNoGetter) {
    CCIE1931Handler handler;
    handler.InitCIEParameters(2.2F, eColorSystemFirst, eStandardObserverDefault, eColorSpaceNTSC72, 500);
    std::vector<OutLineCIECoords> outline{{7, 7}};
    EXPECT_EQ(handler.SetWhitePoint({1.0F, 2.0F}), TRISTIM_SUCCESS);
    EXPECT_EQ(handler.SetStandardObserver(static_cast<_T_E_STDOBSERVER>(3), outline), TRISTIM_SUCCESS);
    // The list keeps its old entry: unlike SetGamma, SetStandardObserver does not refill the list
    // it is given.
    EXPECT_EQ(outline.size(), 1U);

    std::vector<ClrSpaceTraiangleCoords> triangles;
    // The colour space passed here counts for this call only; GetColorSpace below must still
    // answer NTSC72.
    EXPECT_EQ(handler.CalColSpaceOutLineCoords(eColorSpaceAdobeRGB, triangles), TRISTIM_SUCCESS);

    WhitePoint whitePoint;
    _T_E_STDOBSERVER observer = static_cast<_T_E_STDOBSERVER>(-1);
    _T_E_COLORSPACE colorSpace = eColorSpaceSRGB;
    handler.GetWhitePoint(whitePoint);
    handler.GetStandardObserver(observer);
    handler.GetColorSpace(colorSpace);
    // 0.3127 * 500, the white point of the stored colour space, not the 1.0 given to
    // SetWhitePoint.
    EXPECT_FLOAT_EQ(whitePoint.fPixelX, 156.35F);
    EXPECT_EQ(observer, eStandardObserverDefault);
    EXPECT_EQ(colorSpace, eColorSpaceNTSC72);
}

TEST(CCIE1931Handler, SetGammaAndSetColorSystemStoreAndRefill) {
    CCIE1931Handler handler;
    // Size 10 is chosen apart from the grid: the lists below still hold 500 * 500 points, not 10 *
    // 10.
    handler.InitCIEParameters(0.0F, eColorSystemFirst, eStandardObserverDefault, eColorSpaceSRGB, 10);
    std::vector<CIECoords> diagram{{7, 7, 1.0, 2.0, 3.0}};

    // A colour system above 6 is no error. The call succeeds and clears the list, so the old entry
    // must not survive.
    EXPECT_EQ(handler.SetColorSystem(static_cast<T_E_COLORSYSTEM>(7), diagram), TRISTIM_SUCCESS);
    EXPECT_TRUE(diagram.empty());

    EXPECT_EQ(handler.SetColorSystem(eColorSystemLast, diagram), TRISTIM_SUCCESS);
    EXPECT_EQ(diagram.size(), 250000U);

    // The list is already full here. An append would bring it to 500000 points, so the unchanged
    // count shows that the old points were replaced.
    EXPECT_EQ(handler.SetGamma(2.2F, diagram), TRISTIM_SUCCESS);
    float gamma = 0.0F;
    handler.GetGamma(gamma);
    EXPECT_EQ(gamma, 2.2F);
    EXPECT_EQ(diagram.size(), 250000U);
}

}  // namespace
