/*
 * Fixes the binary contract between the application and the engine: the argument list of each
 * callback and the position of each callback in one table. Callbacks with the same argument list
 * share a type, so a slot's position and not its type tells what a function is for. The
 * application fills the slots, and the context in the last slot comes back to it as the first
 * argument of a call. Changing a signature, a slot's position or a record passed by value breaks
 * callers built against the old layout.
 */
#pragma once

#include <cstdint>

#include "metrova/CalibratorOutputInformation.h"
#include "tintor/ResultRecords.h"
#include "tintor/RunRecords.h"
#include "tintor/StatusCodes.h"

// The application's callbacks, through which the engine reaches the monitor and
// the instrument and reports its progress. Every callback gets the application
// context first and answers 0 for success.
extern "C" {
// Shared by slots 0, 2, 18 and 19, so the compiler does not notice when two of these functions are
// swapped.
typedef int (*PFN_MCC_RGB)(void* context, int red, int green, int blue);
typedef int (*PFN_MCC_DISPLAY_PATCH)(void* context, int red, int green, int blue, bool testProfile);
// The block is untyped: the slot alone tells what it holds, and both sides must agree on the
// element type and on the units of length and width.
typedef int (*PFN_MCC_BLOCK)(void* context, void* block, int length, int width);
// Differs from PFN_MCC_BLOCK only in the type of width. The two are still distinct types, and
// calling a function through the wrong one is undefined behaviour in C++.
typedef int (*PFN_MCC_BLOCK_U16_WIDTH)(void* context, void* block, int length, unsigned short width);
typedef int (*PFN_MCC_BLOCK_NO_WIDTH)(void* context, void* block, int length);
// Two results come back through pointers, while the return value is kept for the status.
typedef int (*PFN_MCC_GET_PEAK_BRIGHTNESS)(void* context, int pictureModeValue, unsigned short* peak,
                                           unsigned short* second);
typedef int (*PFN_MCC_NO_ARGUMENTS)(void* context);
// The caller owns the record; the callback writes the reading into it.
typedef int (*PFN_MCC_MEASURE)(void* context, CalibratorOutputInformation* reading);
typedef int (*PFN_MCC_ON_ERROR)(void* context, T_ERROR_MCC code);
typedef int (*PFN_MCC_COMPLETE)(void* context, int value);
typedef int (*PFN_MCC_MEASUREMENT_TIME)(void* context, float seconds);
// The length goes in by value, so the callback cannot report through it how much it wrote, unlike
// PFN_MCC_GET_SERIAL.
typedef int (*PFN_MCC_MODEL_ID)(void* context, unsigned char* buffer, int length);
// The record travels by value, so both sides must be built with the same layout of
// MonitorParameters.
typedef int (*PFN_MCC_MONITOR_PARAMS)(void* context, MonitorParameters parameters);
// The last argument is still part of the signature, and a callback has to declare it.
typedef int (*PFN_MCC_DRAW_ANY_PATCH)(void* context, int red, int green, int blue, int alpha, int unused);
}

// C++ signatures: references and records passed by value.
typedef int (*PFN_MCC_SET_OPCODE)(void* context, std::int32_t opcode, unsigned short value);
// The references must be bound to real variables; there is no way to pass null for a value that is
// not wanted.
typedef int (*PFN_MCC_GET_OPCODE)(void* context, std::int32_t opcode, unsigned short& current,
                                  unsigned short& maximum);
// Passed by value: the callback gets its own copy and may keep it after the engine's record has
// changed.
typedef int (*PFN_MCC_CALIBRATION_RESULT)(void* context, CalibrationResultInfo result);
typedef int (*PFN_MCC_VALIDATION_RESULT)(void* context, ValidationResultInfo result);
// The count comes back in an unsigned short, so one call can report at most 65535.
typedef int (*PFN_MCC_GET_1DLUT)(void* context, unsigned short start, unsigned short count,
                                 unsigned short pictureModeValue, unsigned char lutKind, unsigned char channel,
                                 unsigned short* buffer, unsigned short& bytes);
typedef int (*PFN_MCC_GET_3DLUT)(void* context, unsigned short start, unsigned short count,
                                 unsigned short pictureModeValue, unsigned short kind, unsigned short* buffer,
                                 unsigned short& bytes);
typedef int (*PFN_MCC_GET_TONE_MAPPING)(void* context, unsigned short pictureModeValue, unsigned short tableKind,
                                        unsigned short clipPoint, unsigned short* buffer, unsigned short& bytes);
typedef int (*PFN_MCC_GET_MATRIX)(void* context, unsigned short pictureModeValue, unsigned short* buffer,
                                  unsigned short& bytes);
// The reply is made of single bytes here and the length is an int, unlike the 16-bit buffers and
// counts of the table readers above.
typedef int (*PFN_MCC_GET_XYZ)(void* context, unsigned short start, unsigned short count, unsigned char* reply,
                               int& length);
typedef int (*PFN_MCC_GET_SERIAL)(void* context, void* buffer, unsigned short& length);
// unsigned long has 32 bits on 64-bit Windows and 64 bits on 64-bit Linux, so the width of size
// depends on the platform.
typedef int (*PFN_MCC_GET_PIXEL)(void* context, unsigned short x, unsigned short y, unsigned short count,
                                 unsigned short* buffer, unsigned long size);
typedef int (*PFN_MCC_RESERVED)(void* context);

// The process-wide table: 46 pointer-sized slots in this order, the last one the context.
struct S_MCC_CALLBACKS {
    PFN_MCC_RGB pfnPanelFreqCheck;                                   // 0
    // Holds its place so that pfnCheckCalibrator stays at index 2.
    PFN_MCC_RESERVED pfnReserved1;                                   // 1
    PFN_MCC_RGB pfnCheckCalibrator;                                  // 2
    PFN_MCC_DISPLAY_PATCH pfnDisplayPatch;                           // 3
    PFN_MCC_BLOCK pfnDisplayPatchFor8BitRGB;                         // 4
    PFN_MCC_BLOCK pfnDisplayPatchFor10BitRGB;                        // 5
    PFN_MCC_BLOCK pfnSendDataForHDRPQ;                               // 6
    PFN_MCC_BLOCK pfnSendDataForHDRHLG;                              // 7
    PFN_MCC_GET_PEAK_BRIGHTNESS pfnGetPeakBrightnessForTargetPictureMode;  // 8
    // Not the mirror of the slot before it: reading uses two typed pointers, writing takes an
    // untyped block with length and width.
    PFN_MCC_BLOCK pfnSetPeakBrightnessForTargetPictureMode;          // 9
    PFN_MCC_SET_OPCODE pfnSetOpcodeVal;                              // 10
    PFN_MCC_GET_OPCODE pfnGetOpcodeVal;                              // 11
    PFN_MCC_MEASURE pfnMeasureDisplayPatch;                          // 12
    PFN_MCC_NO_ARGUMENTS pfnMeasurePanelFreq;                        // 13
    PFN_MCC_ON_ERROR pfnOnError;                                     // 14
    PFN_MCC_COMPLETE pfnCalibrationComplete;                         // 15
    PFN_MCC_MEASUREMENT_TIME pfnCalibrationMeasurementTime;          // 16
    PFN_MCC_CALIBRATION_RESULT pfnDisplayCalibrationResult;          // 17
    PFN_MCC_RGB pfnValidationCheckCalibrator;                        // 18
    PFN_MCC_RGB pfnDisplayValidationPatch;                           // 19
    PFN_MCC_COMPLETE pfnValidationComplete;                          // 20
    PFN_MCC_VALIDATION_RESULT pfnDisplayValidationResult;            // 21
    PFN_MCC_MODEL_ID pfnGetModelID;                                  // 22
    PFN_MCC_MONITOR_PARAMS pfnInitializeMonitorParams;               // 23
    PFN_MCC_RESERVED pfnReserved24;                                  // 24, always empty
    PFN_MCC_NO_ARGUMENTS pfnCalibrateCalibrator;                     // 25
    // Slots 26 to 30 have the same type, so a mix-up among these writers compiles without a
    // warning.
    PFN_MCC_BLOCK_U16_WIDTH pfnWriteLUTData;                         // 26
    PFN_MCC_BLOCK_U16_WIDTH pfnWriteLUTDataRealTek;                  // 27
    PFN_MCC_BLOCK_U16_WIDTH pfnWrite3DLUTData;                       // 28
    PFN_MCC_BLOCK_U16_WIDTH pfnWrite3DLUTSingleChannelData;          // 29
    PFN_MCC_BLOCK_U16_WIDTH pfnWriteRGBColorPattern;                 // 30
    PFN_MCC_NO_ARGUMENTS pfnClearRWMutex;                            // 31
    PFN_MCC_NO_ARGUMENTS pfnReInitCalibrator;                        // 32
    PFN_MCC_NO_ARGUMENTS pfnUnInitCalibrator;                        // 33
    PFN_MCC_BLOCK_NO_WIDTH pfnSetPictureModeForCalibration;          // 34
    PFN_MCC_BLOCK_NO_WIDTH pfnSetPictureModeForValidation;           // 35
    PFN_MCC_BLOCK pfnSet1DLUTRegister;                               // 36
    PFN_MCC_GET_1DLUT pfnGet1DLUTData;                               // 37
    PFN_MCC_GET_3DLUT pfnGet3DLUTData;                               // 38
    PFN_MCC_DRAW_ANY_PATCH pfnDrawAnyPatch;                          // 39
    PFN_MCC_GET_TONE_MAPPING pfnGetToneMapping;                      // 40
    PFN_MCC_GET_MATRIX pfnGetMatrix;                                 // 41
    PFN_MCC_GET_XYZ pfnGetXYZ;                                       // 42
    PFN_MCC_GET_SERIAL pfnGetMonitorSerialNumber;                    // 43
    PFN_MCC_GET_PIXEL pfnGetRGBValueOfTargetPixel;                   // 44
    // An object pointer among function pointers; it fits the slot scheme because both have the
    // same size on the platforms where the check below holds.
    void* pContext;                                                  // 45
};

// With 8-byte pointers this is 368 bytes. The check catches an added or removed slot, but not two
// slots that changed places.
static_assert(sizeof(S_MCC_CALLBACKS) == 46 * sizeof(void*), "the callback table has 46 pointer slots");
