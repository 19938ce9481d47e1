/*
 * Holds one set of diagram parameters and answers queries from it. InitCIEParameters fills the set
 * and opens the checked operations; UnInitCIE closes them but keeps the stored values until the
 * next InitCIEParameters. SetGamma and SetColorSystem store their value and refill the caller's
 * list in the same call.
 */
#pragma once

#include "tristim/ITristim.h"

namespace tristim {

// The CIE 1931 xy diagram. Operations other than InitCIEParameters and the
// three unchecked ones answer TRISTIM_NOT_INITIALIZED and touch nothing until
// the handler is initialised.
class CCIE1931Handler final : public ITristim {
public:
    int InitCIEParameters(float fGamma, T_E_COLORSYSTEM eColorSystem, _T_E_STDOBSERVER eStdObserver,
                          _T_E_COLORSPACE eColorSpace, int nDiagramSize) override;
    int CalculateOutLineCoordinates(std::vector<OutLineCIECoords>& outline) override;
    int CalculateCIECoordinates(std::vector<CIECoords>& diagram) override;
    int CalculateColMatchingFunCoords(std::vector<CIECoords>& coordinates) override;
    int CalPrimaryOutLineCoords(std::vector<ClrSpaceTraiangleCoords>& triangles) override;
    int CalColSpaceOutLineCoords(_T_E_COLORSPACE eColorSpace, std::vector<ClrSpaceTraiangleCoords>& triangles) override;
    int GetColorSpace(_T_E_COLORSPACE& eColorSpace) override;
    int GetWhitePoint(WhitePoint& whitePoint) override;
    // Succeeds on an initialised handler but stores nothing: GetWhitePoint still answers from the
    // colour space.
    int SetWhitePoint(WhitePoint whitePoint) override;
    int SetGamma(float fGamma, std::vector<CIECoords>& diagram) override;
    int SetColorSystem(T_E_COLORSYSTEM eColorSystem, std::vector<CIECoords>& diagram) override;
    int SetStandardObserver(_T_E_STDOBSERVER eStdObserver, std::vector<OutLineCIECoords>& outline) override;
    int GetGamma(float& fGamma) override;
    int GetColorSystem(T_E_COLORSYSTEM& eColorSystem) override;
    int GetStandardObserver(_T_E_STDOBSERVER& eStdObserver) override;
    // Unchecked, so a new handler answers too, with (0, 0) because its size is 0.
    int GetCIEWhitePoint(WhitePoint& whitePoint) override;
    int UnInitCIE() override;
    int GetStandardPrmOutlineCoords(ClrSpaceTraiangleCoords& triangle) override;
    int GetStandardWhitePointCoords(WhitePoint& whitePoint) override;

private:
    float m_fCIEGamma = 0.0F;
    T_E_COLORSYSTEM m_eCIEColorSystem = eColorSystemDefault;
    _T_E_STDOBSERVER m_eCIEStdObserver = eStandardObserverDefault;
    _T_E_COLORSPACE m_eCIEColorSpace = eColorSpaceSRGB;
    bool m_bCIEInitialized = false;
    [[maybe_unused]] T_E_CIETYPE m_eCIEType = eCIEType1931;  // never changes
    // Pixel scale: x becomes x * size and y becomes (1 - y) * size, so y 0.6 at size 500 lands on
    // row 200.
    int m_nCIEDiagramSize = 0;
};

}  // namespace tristim
