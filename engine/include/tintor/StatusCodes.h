/*
 * Names two sets of 32-bit numbers: what a wrapper method returns, and what a run reports through
 * its callback. No value occurs in both sets, so a logged number alone tells which set it belongs
 * to.
 */
#pragma once

#include <cstdint>

// Result codes of the wrapper's methods.
enum T_E_ENGINE_RESULT : std::int32_t {
    eEngineSuccess = 0,
    eEngineOperationFailed = 1,
    eEnginePeakBrightnessWriteFailed = 6,
    eEngineMonitorAccessFailed = 7,
    eEngineNotInitialized = 9,
    // Also the starting value of m_nLastError, so a new wrapper shows 328 there, not success.
    eEngineThreadStartFailed = 328,
    eEngineNoMemory = 331,
    eEngineProfileReadFailed = 360,
    eEngineMonitorSequenceFailed = 361,
    eEngineNullImageBuffer = 362,
    eEngine3DLUTTransferFailed = 413,
};

// Run status codes the engine reports through the status callback.
enum T_ERROR_MCC : std::int32_t {
    MCC_CALIBRATION_FAILED = 329,
    MCC_CALIBRATION_SUCCEEDED = 330,
    MCC_SENSOR_NOT_ON_SCREEN = 332,
    MCC_SENSOR_POSITION_CONFIRMED = 333,
    // Bounds of twelve codes. Those between, such as 340, have no name but are valid values of the
    // enum, so test the range.
    MCC_STAGE_FIRST_PROGRESS = 334,
    MCC_STAGE_LAST_PROGRESS = 345,
    MCC_STAGES_FINISHED = 346,
    MCC_PROFILE_BUILT = 347,
    MCC_ANALOG_ADJUSTMENT_PATCH = 353,
    MCC_VALIDATION_FINISHED = 355,
    MCC_VALIDATION_SENSOR_CONFIRMED = 356,
    MCC_VALIDATION_SENSOR_CHECK_FAILED = 357,
    MCC_LUT_TRANSFER_CALIBRATION_STATE_FAILED = 381,
    MCC_CALIBRATION_STATE_FAILED = 382,
    MCC_POSITION_MEASUREMENT_FAILED = 383,
    MCC_TARGETS_REJECTED = 386,
    MCC_STAGE_FAILURE_FIRST = 387,
    MCC_STAGE_FAILURE_LAST = 401,
    MCC_RESULT_TARGETS_REJECTED = 404,
    MCC_VALIDATION_TARGETS_FAILED = 407,
    MCC_VALIDATION_SCALER_FAILED = 408,
    MCC_VALIDATION_FAILED = 409,
};
