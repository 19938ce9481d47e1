/*
 * Defines the shared curve tables, which hold zeros until a builder fills them.
 */
#include "color/ToneCurveTables.h"

namespace tintor {

const double GAMMA_TABLE_NUM = 256.0;

ToneCurve DICOM_New_Index{};
ToneCurve DICOM_Out_Gamma{};
ToneCurve Advanced_Out_Gamma{};
ToneCurve HDR_Out_Gamma{};

}  // namespace tintor
