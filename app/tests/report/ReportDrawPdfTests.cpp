/*
 * Draws the report primitives onto one PDF page and checks the finished file with external tools.
 * The fixture writes the page before each test; one test extracts its text, the other rasterises
 * it and compares pixel colours at known places. Page units, PDF points and rendered pixels all
 * have the same size, so the drawing coordinates serve as probe coordinates once y is flipped.
 * Without the tools the tests are skipped.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "report/ReportShapes.h"
#include "report/ReportTextFields.h"
#include "PixelProbes.h"

namespace report = app::report;
using app::report::testing::isNear;

namespace {

constexpr double kPageWidth = 612.0;
constexpr double kPageHeight = 792.0;
constexpr int kToolTimeoutMilliseconds = 30000;

const QColor kBorder(211, 211, 212);
const QColor kBackground(243, 243, 243);
const QColor kBandFill(0, 0, 0);
const QColor kSwatch(0, 90, 200);

// One page holding every primitive, at 72 dots per inch: one unit is one point.
void writePage(const QString& path) {
    QPdfWriter writer(path);
    // At 72 dots per inch a device unit is one point. It is set before the painter starts, because
    // the drawing below relies on that scale.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point), QPageLayout::Portrait,
                                     QMarginsF()));
    // Declared after the writer and so destroyed before it, which ends the painting while the
    // writer still exists. The PDF is complete when the function returns.
    QPainter painter(&writer);
    report::ReportSurface page{painter, kPageHeight};
    report::render(page, report::textField(QStringLiteral("PointNine"), QPointF(40, 740)));
    report::render(page, report::textField(QStringLiteral("PointColour"), QPointF(40, 725), Qt::darkBlue));
    report::render(page, report::textField(QStringLiteral("PointAligned"), QPointF(40, 710), Qt::darkBlue, 2));
    report::render(page, report::textField(QStringLiteral("PointSized"), QPointF(40, 690), Qt::black, 0, 11.0));
    report::render(page, report::textField(QStringLiteral("RectNine"), QRectF(300, 740, 200, 14)));
    report::render(page, report::textField(QStringLiteral("RectColour"), QRectF(300, 725, 200, 14), Qt::darkRed));
    report::render(page, report::textField(QStringLiteral("RectAligned"), QRectF(300, 710, 200, 14), Qt::black, 1));
    report::render(page, report::textField(QStringLiteral("RectSized"), QRectF(300, 690, 200, 18), Qt::black, 2, 12.0));
    report::render(page, report::textField(QStringLiteral("RectFont"), QRectF(300, 670, 200, 18), Qt::black, 0,
                                           QFont(QStringLiteral("DejaVu Sans"), 10)));
    report::render(page, report::rule(QRectF(40, 640, 532, 2), kBorder));
    report::render(page, report::box(QRectF(40, 560, 100, 60), kBorder, kBackground));
    // Border and fill are both black here, so the white caption is the only contrast in the band.
    report::drawBoxWithCaption(page, QStringLiteral("BandCaption"), Qt::white, 2, 11.0, QRectF(200, 560, 300, 20),
                               kBandFill, kBandFill);
    report::drawBoxWithCaption(page, QStringLiteral("CellCaption"), Qt::black, 2, QRectF(200, 520, 300, 20), kBorder,
                               kBackground);
    // A square image goes into a rectangle of 120 by 80, stretched three times in width and twice
    // in height. Its single colour makes any gap in the covered area visible.
    QImage swatch(40, 40, QImage::Format_ARGB32_Premultiplied);
    swatch.fill(kSwatch);
    report::drawImage(page, swatch, QRectF(40, 400, 120, 80));
}

class ReportDrawPdf : public ::testing::Test {
protected:
    void SetUp() override {
        // Both paths are build-time macros, and an empty one means that the tool was not found.
        // Skipping in SetUp also keeps the test body from running.
        if (QString(LUMIVANE_PDFTOTEXT).isEmpty() || QString(LUMIVANE_PDFTOPPM).isEmpty()) {
            GTEST_SKIP() << "poppler-utils is not installed";
        }
        ASSERT_TRUE(m_folder.isValid());
        m_pdf = m_folder.filePath(QStringLiteral("primitives.pdf"));
        writePage(m_pdf);
    }

    // Runs a tool to its end and returns its standard output. A timeout or a failed start is
    // recorded and gives an empty result; a non-zero exit code is recorded too, but the output is
    // still returned.
    static QByteArray run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(kToolTimeoutMilliseconds)) {
            // After the kill the process is waited for again, so that it has ended before the
            // QProcess object is destroyed.
            process.kill();
            process.waitForFinished(kToolTimeoutMilliseconds);
            ADD_FAILURE() << program.toStdString() << " did not finish";
            return {};
        }
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    // The page as pdftoppm renders it at 72 dots per inch: one pixel per point, rows from the top.
    QImage renderedPage() {
        const QString prefix = m_folder.filePath(QStringLiteral("page"));
        // With -singlefile the tool adds only the extension to the prefix and no page number,
        // which gives the name loaded below.
        run(QStringLiteral(LUMIVANE_PDFTOPPM), {"-r", "72", "-png", "-singlefile", m_pdf, prefix});
        return QImage(prefix + QStringLiteral(".png"));
    }

    // Row 0 is the top, so y = 590 on a page 792 high reads row 792 - 1 - 590 = 201.
    static QColor atYUp(const QImage& image, int x, int y) { return image.pixelColor(x, image.height() - 1 - y); }

    // Holds the PDF and the rendered page, and removes both when the fixture is destroyed.
    QTemporaryDir m_folder;
    QString m_pdf;
};

TEST_F(ReportDrawPdf, HoldsEveryTextAsText) {
    // The dash sends the extracted text to standard output, where run() picks it up.
    const QString text = QString::fromUtf8(run(QStringLiteral(LUMIVANE_PDFTOTEXT), {m_pdf, "-"}));
    for (const char* expected : {"PointNine", "PointColour", "PointAligned", "PointSized", "RectNine", "RectColour",
                                 "RectAligned", "RectSized", "RectFont", "BandCaption", "CellCaption"}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    }
}

TEST_F(ReportDrawPdf, RendersFillsBordersRulesAndImagesWhereTheyWereDrawn) {
    const QImage page = renderedPage();
    // A page that could not be loaded has no size and stops here, before any pixel is read.
    ASSERT_EQ(page.size(), QSize(612, 792));
    // The box (40, 560, 100, 60): border on its edges, fill inside, nothing outside.
    EXPECT_TRUE(isNear(atYUp(page, 40, 590), kBorder, 8));
    // The box spans x from 40 to 140, so 139 is its last pixel column.
    EXPECT_TRUE(isNear(atYUp(page, 139, 590), kBorder, 8));
    EXPECT_TRUE(isNear(atYUp(page, 90, 590), kBackground, 4));
    EXPECT_TRUE(isNear(atYUp(page, 38, 590), Qt::white, 4));
    // The black band with its white caption.
    EXPECT_TRUE(isNear(atYUp(page, 205, 565), kBandFill, 8));
    // The rule at height 645 from x 45 to 567.
    EXPECT_TRUE(isNear(atYUp(page, 300, 645), kBorder, 24) || isNear(atYUp(page, 300, 644), kBorder, 24));
    // The rectangle given to the rule starts at x = 40, but the line is inset by 5 at each end, so
    // 42 is still white.
    EXPECT_TRUE(isNear(atYUp(page, 42, 645), Qt::white, 4));
    // The swatch stretched into (40, 400, 120, 80).
    EXPECT_TRUE(isNear(atYUp(page, 100, 440), kSwatch, 8));
    // Two points inside the upper right corner at (160, 480), which shows that the image was
    // stretched and not just placed at its own size.
    EXPECT_TRUE(isNear(atYUp(page, 158, 478), kSwatch, 8));
    // Two points beyond the right edge at x = 160, where the page must be untouched.
    EXPECT_TRUE(isNear(atYUp(page, 162, 440), Qt::white, 4));
}

}  // namespace
