#pragma once

#include <cstdint>
#include <vector>

// The primaries record is the one the engine and the main program share.
#include "tintor/RunRecords.h"

// Status codes of every CIE diagram operation.
inline constexpr int TRISTIM_SUCCESS = 28;
inline constexpr int TRISTIM_NOT_INITIALIZED = 23;

// Diagram kind. Only the CIE 1931 xy diagram yields a handler.
enum T_E_CIETYPE : std::int32_t {
    eCIEType1931 = 1,
};

// Colour system of the filled diagram: 0 to 6 fill alike, larger values leave
// the diagram empty. Also selects the white point of GetCIEWhitePoint.
enum T_E_COLORSYSTEM : std::int32_t {
    eColorSystemFirst = 0,
    eColorSystemDefault = 1,
    eColorSystemLast = 6,
};

// Stored and reported only.
enum _T_E_STDOBSERVER : std::int32_t {
    eStandardObserverDefault = 0,
};

// Colour-space triangle. Values above 4 give the sRGB triangle.
enum _T_E_COLORSPACE : std::int32_t {
    eColorSpaceSRGB = 0,
    eColorSpaceAdobeRGB = 1,
    eColorSpaceNTSC72 = 2,
    eColorSpaceWithoutTriangle3 = 3,
    eColorSpaceWithoutTriangle4 = 4,
};

// A white point in diagram pixels.
struct WhitePoint {
    float fPixelX = 0.0F;
    float fPixelY = 0.0F;
};

// One point of the spectral-locus outline in diagram pixels.
struct OutLineCIECoords {
    std::int64_t nPixelX = 0;
    std::int64_t nPixelY = 0;
};

// One point of the filled diagram: its pixel and its colour on a 0 to 255 scale.
struct CIECoords {
    std::int64_t nPixelX = 0;
    std::int64_t nPixelY = 0;
    double dRedLevel = 0.0;
    double dGreenLevel = 0.0;
    double dBlueLevel = 0.0;
};

// A CIE chromaticity diagram drawn in an S x S pixel square: chromaticity
// (x, y) lands on pixel (x * S, (1 - y) * S). Every operation returns a status
// code. Lists are emptied before they are filled. The slot order is fixed.
// Handlers are destroyed only through ReleaseTristim.
class ITristim {
public:
    virtual int InitCIEParameters(float fGamma, T_E_COLORSYSTEM eColorSystem, _T_E_STDOBSERVER eStdObserver,
                                  _T_E_COLORSPACE eColorSpace, int nDiagramSize) = 0;
    virtual int CalculateOutLineCoordinates(std::vector<OutLineCIECoords>& outline) = 0;
    virtual int CalculateCIECoordinates(std::vector<CIECoords>& diagram) = 0;
    virtual int CalculateColMatchingFunCoords(std::vector<CIECoords>& coordinates) = 0;
    virtual int CalPrimaryOutLineCoords(std::vector<ClrSpaceTraiangleCoords>& triangles) = 0;
    virtual int CalColSpaceOutLineCoords(_T_E_COLORSPACE eColorSpace,
                                         std::vector<ClrSpaceTraiangleCoords>& triangles) = 0;
    virtual int GetColorSpace(_T_E_COLORSPACE& eColorSpace) = 0;
    virtual int GetWhitePoint(WhitePoint& whitePoint) = 0;
    virtual int SetWhitePoint(WhitePoint whitePoint) = 0;
    virtual int SetGamma(float fGamma, std::vector<CIECoords>& diagram) = 0;
    virtual int SetColorSystem(T_E_COLORSYSTEM eColorSystem, std::vector<CIECoords>& diagram) = 0;
    virtual int SetStandardObserver(_T_E_STDOBSERVER eStdObserver, std::vector<OutLineCIECoords>& outline) = 0;
    virtual int GetGamma(float& fGamma) = 0;
    virtual int GetColorSystem(T_E_COLORSYSTEM& eColorSystem) = 0;
    virtual int GetStandardObserver(_T_E_STDOBSERVER& eStdObserver) = 0;
    virtual int GetCIEWhitePoint(WhitePoint& whitePoint) = 0;
    virtual int UnInitCIE() = 0;
    virtual int GetStandardPrmOutlineCoords(ClrSpaceTraiangleCoords& triangle) = 0;
    virtual int GetStandardWhitePointCoords(WhitePoint& whitePoint) = 0;

protected:
    ITristim() = default;
    ITristim(const ITristim&) = default;
    ITristim& operator=(const ITristim&) = default;
    ~ITristim() = default;
};
