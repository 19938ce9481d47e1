#include "color/ColorTemperature.h"

namespace tintor {

std::int32_t Kest_VEDU_CCT2xy(double* /*x*/, double* /*y*/, double /*temperature*/) {
    return -1;
}

double Kest_VEDU_CalculateCT(double /*x*/, double /*y*/) {
    return 0.0;
}

}  // namespace tintor
