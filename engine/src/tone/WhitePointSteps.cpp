// The coarse step procedures of the white point search.
#include <cmath>
#include <cstdlib>

#include "monitor/BrightnessAndGains.h"
#include "monitor/MonitorInterface.h"
#include "tone/WhitePointMeasurement.h"
#include "tone/WhitePointSearch.h"

namespace tintor {

std::int32_t nRGain_step = 1;
std::int32_t nGGain_step = 1;
std::int32_t nBGain_step = 1;
double dx_r_move = 0.0;
double dy_g_move = 0.0;
double dz_b_move = 0.0;
double dx_r_move_init = 0.0;
double dy_g_move_init = 0.0;
double dz_b_move_init = 0.0;
double dx_m_prev = 0.0;
double dy_m_prev = 0.0;
double dz_m_prev = 0.0;

namespace {

constexpr double kChromaticityTolerance = 0.0004;
constexpr int kMovesPerProcedure = 5;

// One gain as the step procedures move it.
struct Gain {
    std::int32_t* current;
    const std::int32_t* minimum;
    const std::int32_t* maximum;
    std::int32_t (*write)(std::uint32_t);
};

const Gain kRedGain{&nCurRGain, &g_nMinRGain, &g_nMaxRGain, Kest_VEDU_SetRedGain};
const Gain kGreenGain{&nCurGGain, &g_nMinGGain, &g_nMaxGGain, Kest_VEDU_SetGreenGain};
const Gain kBlueGain{&nCurBGain, &g_nMinBGain, &g_nMaxBGain, Kest_VEDU_SetBlueGain};

bool setStepGain(const Gain& gain, std::int32_t value) {
    *gain.current = value;
    return gain.write(static_cast<std::uint32_t>(value)) == 0;
}

// Lowers a gain by `amount`, or to its minimum when that would go below it;
// no write when it is already at the minimum.
bool lowerFloored(const Gain& gain, std::int32_t amount) {
    const std::int32_t wanted = *gain.current - amount;
    if (wanted >= *gain.minimum) return setStepGain(gain, wanted);
    return *gain.current == *gain.minimum || setStepGain(gain, *gain.minimum);
}

// The mirror image of lowerFloored against the maximum.
bool raiseCapped(const Gain& gain, std::int32_t amount) {
    const std::int32_t wanted = *gain.current + amount;
    if (wanted <= *gain.maximum) return setStepGain(gain, wanted);
    return *gain.current == *gain.maximum || setStepGain(gain, *gain.maximum);
}

// One driven gain, the two that compensate when it runs out, and how it is steered.
struct StepProcedure {
    const Gain* driven;
    // Lowered in this order when the driven gain is at its maximum...
    const Gain* firstCompensating;
    const Gain* secondCompensating;
    // ...and raised in this order when it is at its minimum.
    const Gain* firstRaised;
    const Gain* secondRaised;
    double WhiteReading::*coordinate;
    double TargetChromaticity::*targetCoordinate;
    double* sensitivity;
    const double* initialSensitivity;
    double* previousCoordinate;
    std::int32_t* stepGlobal;
    // A step of +1 is forced when the white is over 101 K below the target (+1) or above it (-1); 0 never.
    int forcedStepSign;
};

// Applies a step to the driven gain, moving the compensating gains when the
// driven one reaches a limit. The step is left as the table of the limit
// branches sets it: what remains for the compensating gains when the driven
// gain runs over its maximum, the (zero or negative) distance to the minimum
// when it runs under it.
bool applyStep(const StepProcedure& procedure, std::int32_t& step) {
    const Gain& driven = *procedure.driven;
    const std::int32_t value = *driven.current;
    if (value == *driven.maximum && step > 0) {
        return lowerFloored(*procedure.firstCompensating, step) && lowerFloored(*procedure.secondCompensating, step);
    }
    if (value + step > *driven.maximum) {
        step -= *driven.maximum - value;
        return setStepGain(driven, *driven.maximum) && lowerFloored(*procedure.firstCompensating, step) &&
               lowerFloored(*procedure.secondCompensating, step);
    }
    if (value + step >= *driven.minimum) return setStepGain(driven, value + step);
    step = *driven.minimum - value;
    return setStepGain(driven, *driven.minimum) && raiseCapped(*procedure.firstRaised, -step) &&
           raiseCapped(*procedure.secondRaised, -step);
}

bool gainsPinned(const StepProcedure& procedure) {
    const Gain& driven = *procedure.driven;
    const Gain& first = *procedure.firstCompensating;
    const Gain& second = *procedure.secondCompensating;
    const bool drivenHigh = *driven.current == *driven.maximum && *first.current == *first.minimum &&
                            *second.current == *second.minimum;
    const bool drivenLow = *driven.current == *driven.minimum && *first.current == *first.maximum &&
                           *second.current == *second.maximum;
    return drivenHigh || drivenLow;
}

bool needsForcedStep(const StepProcedure& procedure, double targetCct, double cct) {
    if (procedure.forcedStepSign == 0) return false;
    const double excess = procedure.forcedStepSign > 0 ? targetCct - cct : cct - targetCct;
    return excess > kWhitePointHandOverDistance;
}

std::int32_t runStepProcedure(const StepProcedure& procedure, std::uint32_t targetCct, double* resultCct,
                              std::uint32_t* limitFlag) {
    const auto target = targetChromaticityFor(targetCct);
    if (!target) return kWhitePointNotReached;
    auto reading = measureWhite();
    if (!reading) return kWhitePointMeasurementFailed;
    const auto report = [&](double cct) {
        if (resultCct != nullptr) *resultCct = cct;
    };
    const double targetValue = (*target).*procedure.targetCoordinate;
    if (std::fabs(reading->cct - targetCct) <= kWhitePointHandOverDistance) {
        report(reading->cct);
        return 0;
    }
    if (!(std::fabs(*procedure.sensitivity) > 0.0) || !std::isfinite(*procedure.sensitivity)) {
        return kWhitePointNotReached;  // no known effect of a gain unit
    }
    const double error = targetValue - (*reading).*procedure.coordinate;
    std::int32_t step = 0;
    if (std::fabs(error) > kChromaticityTolerance) {
        const double units = std::fabs(std::trunc(error / *procedure.sensitivity));
        step = WP_ClipStep(static_cast<std::int32_t>(std::fmin(units, 1000.0)) * (error > 0 ? 1 : -1));
    }
    if (step <= 0 && needsForcedStep(procedure, targetCct, reading->cct)) step = 1;
    *procedure.stepGlobal = step;

    for (int moves = 0; step != 0 && moves < kMovesPerProcedure; ++moves) {
        if (!applyStep(procedure, step)) return kWhitePointCommandFailed;
        const WhiteReading previous = *reading;
        reading = measureWhite();
        if (!reading) return kWhitePointMeasurementFailed;
        dx_m_prev = previous.x;
        dy_m_prev = previous.y;
        dz_m_prev = previous.z;
        *procedure.previousCoordinate = previous.*procedure.coordinate;
        // Change per unit of the step as the table left it; a step of 0 (the
        // driven gain already at its minimum) keeps the sensitivity. A negative
        // estimate takes the first measured sensitivity, and so does 0, which
        // would make the next step's quotient infinite.
        if (step != 0) {
            const double moved = (*reading).*procedure.coordinate - previous.*procedure.coordinate;
            const double estimate = moved / step;
            *procedure.sensitivity = estimate > 0.0 ? estimate : *procedure.initialSensitivity;
        }
        if (!(*procedure.sensitivity > 0.0)) return kWhitePointNotReached;
        step = WP_MakeStep(targetValue - (*reading).*procedure.coordinate, *procedure.sensitivity);
        if (step <= 0 && needsForcedStep(procedure, targetCct, reading->cct)) step = 1;
        *procedure.stepGlobal = step;
        if (std::fabs(reading->cct - targetCct) <= kWhitePointHandOverDistance) {
            report(reading->cct);
            return 0;
        }
        if (gainsPinned(procedure)) {
            if (limitFlag != nullptr) *limitFlag = 1;
            report(reading->cct);
            return 0;
        }
    }
    report(reading->cct);
    return 0;
}

}  // namespace

std::int32_t WP_ClipStep(std::int32_t step) {
    return step > 5 ? 5 : (step < -5 ? -5 : step);
}

std::int32_t WP_MakeStep(double error, double changePerUnit) {
    if (!(std::fabs(changePerUnit) > 0.0) || !std::isfinite(changePerUnit) || !std::isfinite(error)) {
        return 0;  // no usable sensitivity: no step
    }
    double quotient = error / changePerUnit;
    if (quotient > 0) quotient += 0.5;
    if (quotient < 0) quotient -= 0.5;
    return WP_ClipStep(static_cast<std::int32_t>(std::fmax(-1000.0, std::fmin(1000.0, std::trunc(quotient)))));
}

std::int32_t Kest_VEDU_AdjustWhitePoint_Blue(std::uint32_t targetCct, double* resultCct, std::uint32_t* limitFlag) {
    static const StepProcedure blue{&kBlueGain,        &kGreenGain,            &kRedGain,  &kRedGain,
                                    &kGreenGain,       &WhiteReading::z,       &TargetChromaticity::z,
                                    &dz_b_move,        &dz_b_move_init,        &dz_m_prev, &nBGain_step,
                                    +1};
    return runStepProcedure(blue, targetCct, resultCct, limitFlag);
}

std::int32_t Kest_VEDU_AdjustWhitePoint_Red(std::uint32_t targetCct, double* resultCct, std::uint32_t* limitFlag) {
    static const StepProcedure red{&kRedGain,        &kBlueGain,             &kGreenGain, &kBlueGain,
                                   &kGreenGain,      &WhiteReading::x,       &TargetChromaticity::x,
                                   &dx_r_move,       &dx_r_move_init,        &dx_m_prev,  &nRGain_step,
                                   -1};
    return runStepProcedure(red, targetCct, resultCct, limitFlag);
}

std::int32_t Kest_VEDU_AdjustWhitePoint_Green(std::uint32_t targetCct, double* resultCct,
                                              std::uint32_t* limitFlag) {
    static const StepProcedure green{&kGreenGain,      &kBlueGain,             &kRedGain,  &kBlueGain,
                                     &kRedGain,        &WhiteReading::y,       &TargetChromaticity::y,
                                     &dy_g_move,       &dy_g_move_init,        &dy_m_prev, &nGGain_step,
                                     0};
    return runStepProcedure(green, targetCct, resultCct, limitFlag);
}

}  // namespace tintor
