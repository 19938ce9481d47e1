#pragma once

#include "tintor/TintorExport.h"

// The DICOM Grayscale Standard Display Function (PS3.14) in both directions.
extern "C" {

// JND index of a luminance in cd/m². A luminance at or below 0 gives 1.0; an
// index above 1024 is lowered to 1023.0.
TINTOR_EXPORT double Calculate_JND_Barten_Model(double luminance);

// Luminance in cd/m² of a JND index. An index at or below 0 gives 0.
TINTOR_EXPORT double Calculate_Lumi_Barten_Model(double jndIndex);

}
