/*
 * Renders a list of report pages into a PDF held in memory. renderReportDocument opens one writer
 * and one painter, then takes the pages in order: it looks up the page's frame, sizes the PDF page
 * from it, and has drawPage put down heading, contents and footer. drawContents picks the drawing
 * function by page kind. A failed open, page change or finish gives up the whole document and
 * returns no value.
 */
#include "report/ReportDocument.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "report/ReportDicomPages.h"
#include "report/ReportGreyPage.h"
#include "report/ReportHdrPages.h"
#include "report/ReportPageFrame.h"
#include "report/ReportPatchPages.h"
#include "report/ReportSummaryPage.h"

namespace app::report {
namespace {

constexpr int kPointsPerInch = 72;

QPageLayout layoutOf(const PageFrame& frame) {
    // ExactMatch keeps the frame's own size instead of snapping to a similar standard paper size.
    return QPageLayout(QPageSize(frame.mediaBox, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF());
}

void drawContents(ReportSurface& surface, ReportPage page, const ReportPageInputs& inputs) {
    switch (page) {
    case ReportPage::Summary:
        drawSummaryPage(surface, inputs);
        return;
    case ReportPage::Grey:
        drawGreyPage(surface, inputs);
        return;
    case ReportPage::DicomResult:
        drawDicomResultPage(surface, inputs);
        return;
    case ReportPage::DicomKDelta:
        drawDicomKDeltaPage(surface, inputs);
        return;
    default:
        break;
    }
    // Patch and HDR pages come in families, so their lookups both select the page and supply what
    // it shows.
    if (const std::optional<PatchPageRange> range = patchPageRange(page)) {
        drawPatchPage(surface, *range, inputs);
    } else if (const std::optional<HdrSeriesChoice> series = hdrSeriesOfPage(page)) {
        drawHdrPage(surface, *series, inputs);
    }
}

void drawPage(QPainter& painter, const PageFrame& frame, ReportPage page, int number, const ReportPageInputs& inputs) {
    const PainterStateScope scope(painter);
    ReportSurface surface{painter, frame.mediaBox.height()};
    drawPageHeading(surface, frame);
    drawContents(surface, page, inputs);
    drawPageFooter(surface, frame, number, inputs.colors);
}

}  // namespace

std::optional<QByteArray> renderReportDocument(const std::vector<ReportPage>& pages, const ReportPageInputs& inputs,
                                               const ReportDocumentInfo& info) {
    if (pages.empty()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    {
        // This block destroys painter and writer before bytes is returned; the painter is declared
        // last, so it goes first.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPointsPerInch);
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        writer.setDocumentXmpMetadata(reportXmpMetadata(info));
        // begin() already starts the first page, so its layout must be set before that.
        writer.setPageLayout(layoutOf(pageFrame(pages.front())));
        QPainter painter;
        if (!painter.begin(&writer)) return std::nullopt;
        for (std::size_t index = 0; index < pages.size(); ++index) {
            const PageFrame frame = pageFrame(pages[index]);
            if (index > 0) {
                // A layout change applies to the next page started, so it comes before newPage().
                writer.setPageLayout(layoutOf(frame));
                if (!writer.newPage()) return std::nullopt;
            }
            drawPage(painter, frame, pages[index], static_cast<int>(index) + 1, inputs);
        }
        if (!painter.end()) return std::nullopt;
    }
    return bytes;
}

}  // namespace app::report
