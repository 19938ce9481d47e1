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

// Moves by `delta`, stopping at the limit it runs into (the minimum going down,
// the maximum going up); no write when the gain is already there. Adds the
// change made to `moved`.
bool moveClamped(const Gain& gain, std::int32_t delta, std::int32_t& moved) {
    const std::int32_t before = *gain.current;
    const std::int32_t limit = delta > 0 ? *gain.maximum : *gain.minimum;
    const std::int32_t wanted = before + delta;
    bool written = true;
    if (delta > 0 ? wanted <= limit : wanted >= limit) {
        written = setStepGain(gain, wanted);
    } else if (before != limit) {
        written = setStepGain(gain, limit);
    }
    moved += *gain.current - before;
    return written;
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
// driven one reaches a limit. The step may change on the way. `applied` gets the
// step the light saw, in units of the driven gain: its own change, plus the mean
// change of the two compensating gains with the sign turned (lowering both
// others by one unit shifts the chromaticity about as far as raising the driven
// gain by one).
bool applyStep(const StepProcedure& procedure, std::int32_t& step, double& applied) {
    const Gain& driven = *procedure.driven;
    const std::int32_t value = *driven.current;
    std::int32_t compensation = 0;
    bool written = true;
    if (value == *driven.maximum && step > 0) {
        written = moveClamped(*procedure.firstCompensating, -step, compensation) &&
                  moveClamped(*procedure.secondCompensating, -step, compensation);
    } else if (value + step > *driven.maximum) {
        step -= *driven.maximum - value;
        written = setStepGain(driven, *driven.maximum) &&
                  moveClamped(*procedure.firstCompensating, -step, compensation) &&
                  moveClamped(*procedure.secondCompensating, -step, compensation);
    } else if (value + step >= *driven.minimum) {
        written = setStepGain(driven, value + step);
    } else {
        step = *driven.minimum - value;
        written = setStepGain(driven, *driven.minimum) && moveClamped(*procedure.firstRaised, -step, compensation) &&
                  moveClamped(*procedure.secondRaised, -step, compensation);
    }
    applied = static_cast<double>(*driven.current - value) - static_cast<double>(compensation) / 2.0;
    return written;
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
        double applied = 0.0;
        if (!applyStep(procedure, step, applied)) return kWhitePointCommandFailed;
        const WhiteReading previous = *reading;
        reading = measureWhite();
        if (!reading) return kWhitePointMeasurementFailed;
        dx_m_prev = previous.x;
        dy_m_prev = previous.y;
        dz_m_prev = previous.z;
        *procedure.previousCoordinate = previous.*procedure.coordinate;
        // Change per applied unit; a move that applied nothing keeps the sensitivity.
        if (applied != 0.0) {
            const double moved = (*reading).*procedure.coordinate - previous.*procedure.coordinate;
            const double estimate = moved / applied;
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
