/*
 * Holds the fixed layout of each page kind and draws the parts that pages have in common.
 * pageFrame returns the page size and the places of title, separator, footer line and number;
 * drawPageHeading and drawPageFooter draw from that frame alone, apart from the table colours and
 * the number. The page size also sets the PDF page's layout, so a size changed here changes the
 * sheet itself.
 */
#include "report/ReportPageFrame.h"

#include "report/ReportFont.h"
#include "report/ReportShapes.h"
#include "report/ReportTextFields.h"
#include "widgets/Localiser.h"

namespace app::report {
namespace {

constexpr QSizeF kLetter{612, 792};
// The taller size serves the two patch pages that also carry the summary table, BasicPatches and
// IsoPatches3.
constexpr QSizeF kTallPatchPage{610, 1060};
constexpr QSizeF kPatchPage{610, 860};
constexpr QRectF kLowFooter{15, 30, 580, 2};
constexpr QRectF kHdrFooter{15, 15, 580, 2};
// The number is centred in its box, so the width moves it: the wide box centres at 20 + 590 / 2 =
// 315, the narrow one at 305.
constexpr QRectF kWideNumber{20, 5, 590, 20};
constexpr QRectF kNarrowNumber{20, 5, 570, 20};
constexpr QRectF kHdrWideNumber{20, 0, 590, 20};
constexpr QRectF kHdrNarrowNumber{20, 0, 570, 20};
// HDR titles sit just above their separator, which starts at 768.
constexpr QPointF kHdrTitlePoint{20, 775};

PageFrame hdrFrame(const char* titleKey, double titleSize, QRectF separator, QRectF numberRect) {
    // The values fill PageFrame in member order, so reordering its members would break this and
    // the other braced frames here.
    return {kLetter, QString::fromLatin1(titleKey), kHdrTitlePoint, titleSize, separator, kHdrFooter, false,
            numberRect};
}

PageFrame patchFrame(QSizeF media) {
    // Title and separator hang from the top edge, so one function serves both heights: on the 1060
    // page they are at 1015 and 1005, on the 860 page at 815 and 805. The table header follows at
    // top - 80 in drawPatchPage, which leaves 25 points below the separator's origin.
    const double top = media.height();
    return {media,
            QStringLiteral("T_PATCH_MEASUREMENT_RESULT"),
            {20, top - 45},
            11,
            {15, top - 55, 580, 2},
            kLowFooter,
            false,
            kNarrowNumber};
}

}  // namespace

PageFrame pageFrame(ReportPage page) {
    constexpr const char* clipping = "T_HDR_PQ_CLIPPING_MEASUREMENT_RESULT_REF";
    constexpr const char* signal = "T_HDR_PQ_MEASUREMENT_RESULT_REF";
    // The usual HDR separator; HdrPqClipping1 has a thicker one and HdrPqClipping4 a longer one.
    constexpr QRectF hdrRule{15, 768, 580, 2};
    switch (page) {
    case ReportPage::Summary:
        return {kLetter, QStringLiteral("T_VALIDATION_RESULT"), {20, 645}, 10, {15, 635, 580, 3}, kLowFooter, false,
                kWideNumber};
    case ReportPage::Grey:
        return {kLetter, QStringLiteral("T_GRAY_MEASUREMENT_RESULT"), {20, 740}, 11, {15, 730, 580, 3}, kLowFooter,
                false, kWideNumber};
    case ReportPage::DicomResult:
        return {kLetter, QStringLiteral("T_DICOM_MEASUREMENT_RESULT"), {20, 740}, 11, {15, 730, 580, 3}, kLowFooter,
                false, kNarrowNumber};
    case ReportPage::DicomKDelta:
        return {kLetter, QStringLiteral("T_DICOM_K_DELTA_MEASUREMENT_RESULT"), {20, 740}, 11, {15, 730, 580, 3},
                kLowFooter, false, kNarrowNumber};
    case ReportPage::BasicPatches:
    case ReportPage::IsoPatches3:
        return patchFrame(kTallPatchPage);
    case ReportPage::IsoPatches1:
    case ReportPage::IsoPatches2:
        return patchFrame(kPatchPage);
    case ReportPage::HdrPqClipping1:
        return hdrFrame(clipping, 11, {15, 768, 580, 3}, kHdrNarrowNumber);
    case ReportPage::HdrPqClipping2:
        return hdrFrame(clipping, 11, hdrRule, kHdrNarrowNumber);
    case ReportPage::HdrPqClipping3:
        return hdrFrame(clipping, 9, hdrRule, kHdrWideNumber);
    case ReportPage::HdrPqClipping4:
        return hdrFrame(clipping, 9, {15, 768, 600, 2}, kHdrWideNumber);
    case ReportPage::HdrPqClipping5:
        return hdrFrame(clipping, 9, hdrRule, kHdrNarrowNumber);
    case ReportPage::HdrPqSignal5: {
        PageFrame frame = hdrFrame(signal, 9, hdrRule, kHdrNarrowNumber);
        // This is the one page whose footer line takes the table border colour.
        frame.footerInBorderColor = true;
        return frame;
    }
    case ReportPage::HdrPqSignal1:
    case ReportPage::HdrPqSignal2:
    case ReportPage::HdrPqSignal3:
    case ReportPage::HdrPqSignal4:
        return hdrFrame(signal, 9, hdrRule, kHdrNarrowNumber);
    case ReportPage::HdrHlg:
        return hdrFrame("T_HDR_HLG_MEASUREMENT_RESULT_REF", 9, hdrRule, kHdrNarrowNumber);
    }
    // Reached for a value that is not an enumerator; the frame is then empty and has no page size.
    return {};
}

void drawPageHeading(ReportSurface& surface, const PageFrame& frame) {
    const QString title = widgets::localizedString(frame.titleKey);
    // At the default size no size or alignment is passed, which leaves both to textField. The
    // exact comparison works because the sizes are whole numbers, which a double holds exactly.
    if (frame.titleSize == kDefaultReportFontPoints) {
        render(surface, textField(title, frame.titlePoint, Qt::black));
    } else {
        render(surface, textField(title, frame.titlePoint, Qt::black, kAlignLeft, frame.titleSize));
    }
    render(surface, rule(frame.separator, kReportLineGrey));
}

void drawPageFooter(ReportSurface& surface, const PageFrame& frame, int pageNumber, const ReportColors& colors) {
    render(surface, rule(frame.footer, frame.footerInBorderColor ? colors.border : kReportLineGrey));
    render(surface, textField(QString::number(pageNumber), frame.numberRect, Qt::black, kAlignCenter));
}

}  // namespace app::report
