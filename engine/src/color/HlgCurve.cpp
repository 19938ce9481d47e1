/*
 * Tabulates the HLG display response to equal red, green and blue signals and reduces it to a tone
 * curve. The full 10-bit table is built first, as light and then as a fraction of the top code's
 * light, and the shorter curve is sampled from its red channel. Argument checks sit in the table
 * builder; the other functions pass its result code on.
 */
#include "color/HlgCurve.h"

#include <memory>

#include "color/HdrTransfer.h"
#include "color/ToneCurveTables.h"

namespace tintor {

std::int32_t buildStandardHLGCurve(HLGCurveTable& table, double systemGamma, double peakLuminance,
                                   double blackLuminance) {
    // Written as negated comparisons so that NaN arguments are refused too.
    if (!(systemGamma > 0.0) || !(peakLuminance > 0.0) || !(blackLuminance >= 0.0)) {
        return kToneCurveFailed;
    }
    for (std::int32_t code = 0; code < kHdrCurveCodes; ++code) {
        const double signal = code / 1023.0;
        const ColorTriple light =
            calculateHLGEOTF({signal, signal, signal}, systemGamma, peakLuminance, blackLuminance);
        HLGCurveEntry& entry = table[code];
        entry = {};
        entry.dSignal[0] = entry.dSignal[1] = entry.dSignal[2] = signal;
        entry.dLight[0] = light.dFirst;
        entry.dLight[1] = light.dSecond;
        entry.dLight[2] = light.dThird;
    }
    // Normalising needs a second pass because the divisor is the last entry's light. `top` refers
    // into the table being changed, which works because the loop writes only dNormalized.
    const HLGCurveEntry& top = table.back();
    for (HLGCurveEntry& entry : table) {
        for (int channel = 0; channel < 3; ++channel) {
            entry.dNormalized[channel] = entry.dLight[channel] / top.dLight[channel];
        }
    }
    return 0;
}

std::int32_t calculateTargetHLGCurve(HLGCurveTable& table, double peakLuminance, double blackLuminance,
                                     double systemGamma) {
    return buildStandardHLGCurve(table, systemGamma, peakLuminance, blackLuminance);
}

double hlgSystemGamma(float requested, double peakLuminance) {
    return requested == 100.0F ? calculateSystemGamma(peakLuminance) : static_cast<double>(requested);
}

std::int32_t calculateTargetHLGToneCurve(ToneCurve& curve, double peakLuminance, double blackLuminance,
                                         double systemGamma) {
    // Kept on the heap: 1024 entries of 11 doubles take about 90 kB.
    const auto table = std::make_unique<HLGCurveTable>();
    const std::int32_t result = calculateTargetHLGCurve(*table, peakLuminance, blackLuminance, systemGamma);
    if (result != 0) {
        return result;
    }
    for (int j = 0; j < kToneCurvePoints - 1; ++j) {
        curve[j] = (*table)[4 * j].dNormalized[0];
    }
    // Stepping by 4 would end at code 1020, so the last point is taken from code 1023 to make the
    // curve reach its top.
    curve.back() = table->back().dNormalized[0];
    return 0;
}

std::int32_t HDRHLGTest(bool useSystemGammaOfPeak, double peakLuminance, double blackLuminance,
                        double systemGamma) {
    // The table is dropped on return; the caller learns only whether the arguments were accepted.
    const auto table = std::make_unique<HLGCurveTable>();
    const double gamma = useSystemGammaOfPeak ? calculateSystemGamma(peakLuminance) : systemGamma;
    return buildStandardHLGCurve(*table, gamma, peakLuminance, blackLuminance);
}

}  // namespace tintor
