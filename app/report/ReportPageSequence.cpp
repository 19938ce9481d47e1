/*
 * Decides which pages a report has and in what order. Summary and grey pages come first, then the
 * pages of a DICOM or HDR calibration, and last the patch pages, which depend on the validation
 * type alone. For example, HDR mode with option 1 and the ISO set gives 2 + 5 + 5 + 3 = 15 pages.
 */
#include "report/ReportPageSequence.h"

#include "report/ValidationPatchTables.h"

namespace app::report {
namespace {

void appendHdrPages(std::vector<ReportPage>& pages, std::int32_t hdrOption) {
    const auto signalPages = {ReportPage::HdrPqSignal1, ReportPage::HdrPqSignal2, ReportPage::HdrPqSignal3,
                              ReportPage::HdrPqSignal4, ReportPage::HdrPqSignal5};
    const auto clippingPages = {ReportPage::HdrPqClipping1, ReportPage::HdrPqClipping2, ReportPage::HdrPqClipping3,
                                ReportPage::HdrPqClipping4, ReportPage::HdrPqClipping5};
    if (!isPqHdrOption(hdrOption)) {
        pages.push_back(ReportPage::HdrHlg);
        return;
    }
    // Signal pages print before clipping pages, although the enum lists them the other way round.
    pages.insert(pages.end(), signalPages);
    if (hdrOption == 1) pages.insert(pages.end(), clippingPages);
}

}  // namespace

std::vector<ReportPage> reportPageSequence(const ReportRunKind& run) {
    std::vector<ReportPage> pages{ReportPage::Summary, ReportPage::Grey};
    // Both conditions are needed: DICOM mode with a gamma of 2.2 adds no pages here.
    if (run.calibrationMode == kDicomCalibrationMode && run.targetGamma == kDicomTargetGamma) {
        pages.insert(pages.end(), {ReportPage::DicomResult, ReportPage::DicomKDelta});
    } else if (run.calibrationMode == kHdrCalibrationMode) {
        appendHdrPages(pages, run.hdrOption);
    }
    if (run.validationType == kIsoValidationType) {
        pages.insert(pages.end(), {ReportPage::IsoPatches1, ReportPage::IsoPatches2, ReportPage::IsoPatches3});
    } else {
        pages.push_back(ReportPage::BasicPatches);
    }
    return pages;
}

}  // namespace app::report
