/*
 * Passes its arguments straight to the Calculate_ functions of tintor/HdrTransferFunctions.h;
 * nothing is scaled, clamped or rejected here, so callers must supply values in the units the
 * header names.
 */
#include "values/HdrTransferFunction.h"

#include "tintor/HdrTransferFunctions.h"

namespace app::values {

double pqEotf(double signal) { return Calculate_PQ_EOTF(signal); }

double pqInverseEotf(double normalisedLuminance) { return Calculate_PQ_InverseEOTF(normalisedLuminance); }

double hlgSystemGamma(double peakLuminance) { return Calculate_HLG_SystemGamma(peakLuminance); }

double hlgInverseOetf(double signal, double blackLift, double a, double b, double c) {
    return Calculate_HLG_InverseOETF(signal, blackLift, a, b, c);
}

}  // namespace app::values
