#pragma once

#include <cstdint>
#include <vector>

namespace app::report {

// Calibration modes that bring their own result pages.
inline constexpr std::int32_t kDicomCalibrationMode = 1;
inline constexpr std::int32_t kHdrCalibrationMode = 4;
// The target gamma that marks a DICOM target, compared exactly.
inline constexpr float kDicomTargetGamma = 3.0F;

// HDR options 1 (with clipping checks) and 3 are PQ; every other option is HLG.
inline constexpr bool isPqHdrOption(std::int32_t option) {
    return option == 1 || option == 3;
}

// The pages a report can hold, by the writer's page operation.
enum class ReportPage {
    Summary,
    Grey,
    DicomResult,
    DicomKDelta,
    BasicPatches,
    IsoPatches1,
    IsoPatches2,
    IsoPatches3,
    HdrPqClipping1,
    HdrPqClipping2,
    HdrPqClipping3,
    HdrPqClipping4,
    HdrPqClipping5,
    HdrPqSignal1,
    HdrPqSignal2,
    HdrPqSignal3,
    HdrPqSignal4,
    HdrPqSignal5,
    HdrHlg,
};

// What decides the pages of one report.
struct ReportRunKind {
    std::int32_t calibrationMode = 0;  // 0 none, 1 DICOM, 2 1D LUT, 3 3D LUT, 4 HDR
    std::int32_t hdrOption = 0;        // 1 and 3 are the PQ options
    float targetGamma = 0.0F;          // 3.0 exactly marks a DICOM target
    std::int32_t validationType = 1;   // 2 is the ISO 12646 patch set
};

// The report's pages in print order; page i (from 0) prints number i + 1.
std::vector<ReportPage> reportPageSequence(const ReportRunKind& run);

}  // namespace app::report
