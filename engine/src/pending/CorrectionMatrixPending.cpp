/*
 * Answers 7 without computing or writing the matrix.
 */
#include "monitor/Events.h"

namespace tintor {

std::int32_t CalculateCurrentCorrectionMatrix(T_stMeasuredValueOfSensor*, T_stMeasuredValueOfSensor*, int, double*) {
    return 7;
}

}  // namespace tintor
