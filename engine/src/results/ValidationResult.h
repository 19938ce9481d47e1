#pragma once

#include <span>

#include "frame/RunGlobals.h"
#include "results/ValidationRecords.h"
#include "tintor/TintorExport.h"

// The validation result record: the working record prepared for a run, and the
// ValidationResultInfo built from it.
namespace tintor {

// Zeroes the results, the grey arrays, the chromaticities and the per-patch
// L*a*b* and differences of the ISO 12646 list's length. Nothing for a null record.
extern "C" TINTOR_EXPORT void InitValidationResult(_SValidationResult* record);

// Entry i of the result's patch list = entry i of the list measured, with its
// measured L*a*b* and ΔE94/ΔE2000; the entries beyond that list are cleared.
void fillValidationPatches(ValidationResultInfo& result, std::span<const ValidationPatchCode> list,
                           const _SValidationResult& record);

// Everything of the result but the patch list and the two DICOM range fields:
// targets, measurements, deviations and their re-adjustment flags, primaries,
// the colour-difference summary, colour-space names and the DICOM and HDR
// tables. A deviation against a target of 0 (no data) reads 0 and is flagged.
void fillValidationResult(ValidationResultInfo& result, const _SValidationResult& record,
                          const _SCalibrationTargetInformation& targets);

// fillValidationResult into stValidationResult with sTargets.
extern "C" TINTOR_EXPORT void GenerateValidationResult(const _SValidationResult* record);

}  // namespace tintor
