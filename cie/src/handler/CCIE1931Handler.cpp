/*
 * Keeps the settings of one CIE 1931 diagram and answers requests by passing them to the diagram
 * functions. InitCIEParameters stores the settings and sets the flag that most operations test
 * first; without it they return the not-initialised code and leave their output as it was.
 * Changing the gamma or the colour system also refills the diagram, and UnInitCIE closes the
 * cycle.
 */
#include "handler/CCIE1931Handler.h"

#include <optional>

#include "diagram/ColorSpaceTriangles.h"
#include "diagram/DiagramWhitePoints.h"
#include "diagram/FilledDiagram.h"
#include "diagram/SpectralLocusOutline.h"

namespace tristim {

// Stores the values without checking them. A repeated call replaces all settings.
int CCIE1931Handler::InitCIEParameters(float fGamma, T_E_COLORSYSTEM eColorSystem, _T_E_STDOBSERVER eStdObserver,
                                       _T_E_COLORSPACE eColorSpace, int nDiagramSize) {
    m_fCIEGamma = fGamma;
    m_eCIEColorSystem = eColorSystem;
    m_eCIEStdObserver = eStdObserver;
    m_eCIEColorSpace = eColorSpace;
    m_nCIEDiagramSize = nDiagramSize;
    m_bCIEInitialized = true;
    return TRISTIM_SUCCESS;
}

int CCIE1931Handler::CalculateOutLineCoordinates(std::vector<OutLineCIECoords>& outline) {
    if (!m_bCIEInitialized) return TRISTIM_NOT_INITIALIZED;
    diagram::fillSpectralLocusOutline(m_nCIEDiagramSize, outline);
    return TRISTIM_SUCCESS;
}

int CCIE1931Handler::CalculateCIECoordinates(std::vector<CIECoords>& diagram) {
    if (!m_bCIEInitialized) return TRISTIM_NOT_INITIALIZED;
    diagram::FillCIECordinates(m_fCIEGamma, m_eCIEColorSystem, m_nCIEDiagramSize, diagram);
    return TRISTIM_SUCCESS;
}

// Computes nothing: the list is left untouched, not emptied, even when the status is success.
int CCIE1931Handler::CalculateColMatchingFunCoords(std::vector<CIECoords>& /*coordinates*/) {
    return m_bCIEInitialized ? TRISTIM_SUCCESS : TRISTIM_NOT_INITIALIZED;
}

int CCIE1931Handler::CalPrimaryOutLineCoords(std::vector<ClrSpaceTraiangleCoords>& triangles) {
    // The initialisation test happens in the called method.
    return CalColSpaceOutLineCoords(m_eCIEColorSpace, triangles);
}

// Draws the triangle of the colour space passed in and leaves the stored one unchanged.
int CCIE1931Handler::CalColSpaceOutLineCoords(_T_E_COLORSPACE eColorSpace,
                                              std::vector<ClrSpaceTraiangleCoords>& triangles) {
    if (!m_bCIEInitialized) return TRISTIM_NOT_INITIALIZED;
    diagram::fillColorSpaceTriangle(eColorSpace, m_nCIEDiagramSize, triangles);
    return TRISTIM_SUCCESS;
}

int CCIE1931Handler::GetColorSpace(_T_E_COLORSPACE& eColorSpace) {
    if (!m_bCIEInitialized) return TRISTIM_NOT_INITIALIZED;
    eColorSpace = m_eCIEColorSpace;
    return TRISTIM_SUCCESS;
}

int CCIE1931Handler::GetWhitePoint(WhitePoint& whitePoint) {
    if (!m_bCIEInitialized) return TRISTIM_NOT_INITIALIZED;
    // For a colour space without a white point the caller's value stays as it was, yet the status
    // is success. Callers should therefore set it beforehand.
    if (const std::optional<WhitePoint> point = diagram::colorSpaceWhitePoint(m_eCIEColorSpace, m_nCIEDiagramSize)) {
        whitePoint = *point;
    }
    return TRISTIM_SUCCESS;
}

// The point is ignored, so GetWhitePoint keeps answering from the colour space.
int CCIE1931Handler::SetWhitePoint(WhitePoint /*whitePoint*/) {
    return m_bCIEInitialized ? TRISTIM_SUCCESS : TRISTIM_NOT_INITIALIZED;
}

int CCIE1931Handler::SetGamma(float fGamma, std::vector<CIECoords>& diagram) {
    if (!m_bCIEInitialized) return TRISTIM_NOT_INITIALIZED;
    // The new gamma stays in force for later fills, too.
    m_fCIEGamma = fGamma;
    return CalculateCIECoordinates(diagram);
}

int CCIE1931Handler::SetColorSystem(T_E_COLORSYSTEM eColorSystem, std::vector<CIECoords>& diagram) {
    if (!m_bCIEInitialized) return TRISTIM_NOT_INITIALIZED;
    // Stored even when it is above 6; the refill then returns an empty diagram with a success
    // status.
    m_eCIEColorSystem = eColorSystem;
    return CalculateCIECoordinates(diagram);
}

// Neither stores the observer nor fills the outline, so GetStandardObserver still reports the
// value given at initialisation.
int CCIE1931Handler::SetStandardObserver(_T_E_STDOBSERVER /*eStdObserver*/,
                                         std::vector<OutLineCIECoords>& /*outline*/) {
    return m_bCIEInitialized ? TRISTIM_SUCCESS : TRISTIM_NOT_INITIALIZED;
}

int CCIE1931Handler::GetGamma(float& fGamma) {
    if (!m_bCIEInitialized) return TRISTIM_NOT_INITIALIZED;
    fGamma = m_fCIEGamma;
    return TRISTIM_SUCCESS;
}

int CCIE1931Handler::GetColorSystem(T_E_COLORSYSTEM& eColorSystem) {
    if (!m_bCIEInitialized) return TRISTIM_NOT_INITIALIZED;
    eColorSystem = m_eCIEColorSystem;
    return TRISTIM_SUCCESS;
}

int CCIE1931Handler::GetStandardObserver(_T_E_STDOBSERVER& eStdObserver) {
    if (!m_bCIEInitialized) return TRISTIM_NOT_INITIALIZED;
    eStdObserver = m_eCIEStdObserver;
    return TRISTIM_SUCCESS;
}

// Does not test the flag: it works from whatever settings the handler holds, also after UnInitCIE.
// It follows the colour system, whereas GetWhitePoint follows the colour space.
int CCIE1931Handler::GetCIEWhitePoint(WhitePoint& whitePoint) {
    whitePoint = diagram::colorSystemWhitePoint(m_eCIEColorSystem, m_nCIEDiagramSize);
    return TRISTIM_SUCCESS;
}

int CCIE1931Handler::UnInitCIE() {
    if (!m_bCIEInitialized) return TRISTIM_NOT_INITIALIZED;
    // Only the flag is cleared and the settings remain. A second call in a row returns the
    // not-initialised code.
    m_bCIEInitialized = false;
    return TRISTIM_SUCCESS;
}

// Reports success in any state and leaves the triangle unwritten.
int CCIE1931Handler::GetStandardPrmOutlineCoords(ClrSpaceTraiangleCoords& /*triangle*/) {
    return TRISTIM_SUCCESS;
}

// Like the method above, it leaves its output unwritten.
int CCIE1931Handler::GetStandardWhitePointCoords(WhitePoint& /*whitePoint*/) {
    return TRISTIM_SUCCESS;
}

}  // namespace tristim
