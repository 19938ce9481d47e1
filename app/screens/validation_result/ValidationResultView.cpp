/*
 * Builds the result screen from widgets at fixed pixel positions: two scrolling pages in a tab
 * stack, with the preview and the buttons beside them. The constructor creates everything once and
 * keeps raw pointers in the view's members, while Qt's parent tree owns the widgets. Both pages
 * use the same table, header, axes and bar helpers. The standard page can change afterwards:
 * hideHDRGammaEOTFView stores a vertical offset and places its graphs again, and the gain curve's
 * axes switch between SDR and HDR ticks. The view fills in no results itself.
 */
#include "screens/validation_result/ValidationResultView.h"

#include <QPalette>
#include <QScrollBar>

#include "report/GraphAxes.h"

namespace app::validationresult {
namespace {

const QColor kBackground(38, 42, 50);
const QColor kCellText(215, 221, 222);
const QColor kButtonFill(74, 80, 92);
constexpr int kTabsWidth = 790;
constexpr int kTabsHeight = ValidationResultView::kHeight;
constexpr int kPageWidth = kTabsWidth - 34;
// Room for the lowest graph of the standard page: without an offset the second bar axes start at
// 300 + 176 + 8 + 186 + 8 = 678 and end at 864. An offset of kGammaEotfHeight (28) makes that 892.
// One above 36 would run past the page, so this height has to grow with it.
constexpr int kPageHeight = 900;

constexpr int kCaptionX = 20;
// Each column starts 10 px after the one before ends: 170 + 150 + 10 = 330, 330 + 150 + 10 = 490.
// The chart follows the last column in the same way, at 590.
constexpr int kCellX[3] = {170, 330, 490};
constexpr int kCellWidth[3] = {150, 150, 90};
constexpr int kTableTop = 40;
constexpr int kRowHeight = 30;
// Clears what stands above: the table's seven lines end at 40 + 7 x 30 = 250, and the HDR strip at
// 260 + 28 = 288.
constexpr int kGraphsTop = 300;

// The graphs: each stands in its axes, which keep room on the left for the
// values' labels and above for the caption; the curve views reach a little
// over their box, where the values just above the top are drawn.
constexpr int kAxesLeft = 44;
constexpr int kAxesTop = 22;
constexpr QSizeF kCurveBox(273, 125);
constexpr int kCurveViewHeight = 132;
constexpr int kCurveAxesHeight = kAxesTop + kCurveViewHeight + 22;
// With the left margin and the axes' room this nearly fills the page: 20 + 44 + 680 + 10 = 754 of
// 756 px. Anything wider would be cut off, as the page does not scroll sideways.
constexpr int kBarBoxWidth = 680;
constexpr int kBarBoxHeight = 140;
constexpr int kBarAxesHeight = kAxesTop + kBarBoxHeight + 24;
constexpr int kGraphGap = 8;
constexpr int kHdrPoints = 33;
constexpr int kHdrLuminanceSteps = 5;  // the background picture's grid
const QString kLuminanceUnit = QStringLiteral("cd/m²");
const QString kDifferenceUnit = QStringLiteral("ΔE");

// The object name is what findChild() looks widgets up by. With a null parent nobody owns the
// result until the caller hands it to another widget.
template <class Widget>
Widget* named(const QString& name, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// Without a key the label gets no localisation ID; the value cells are made this way, since their
// text is a result and not a translation.
widgets::KestAttributedTextField* textLabel(const QString& name, QWidget* parent, QRect geometry,
                                            const QString& key = {}) {
    auto* label = named<widgets::KestAttributedTextField>(name, parent);
    label->setGeometry(geometry);
    // A text longer than its field wraps inside it rather than running into the next column.
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kCellText);
    label->setPalette(palette);
    if (!key.isEmpty()) label->setLocalizationID(key);
    return label;
}

// A plain child widget paints no background of its own, so the fill must be switched on for the
// Window colour to show.
void darken(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kBackground);
    widget->setPalette(palette);
}

// The captions, the three columns' headers and the cells, named with `prefix`
// ("" for the standard set, "DICOM" for the DICOM set).
ResultTableCells buildTable(QWidget* page, const QString& prefix, widgets::KestAttributedTextField** gammaCaption,
                            widgets::KestAttributedTextField** temperatureCaption) {
    // The row order is a contract: it must match the order documented for ResultTableCells and
    // that of TableRowIndex, because cells are found by index alone.
    const char* rowNames[] = {"Brightness", "ColorTemperature", "Gamma", "Red", "Green", "Blue"};
    const char* rowKeys[] = {"T_BRIGHTNESS", "T_COLOR_TEMPERATURE", "T_GAMMA", "T_RED", "T_GREEN", "T_BLUE"};
    const char* columns[] = {"Target", "Current", "Deviation"};
    ResultTableCells cells;
    for (int row = 0; row < 6; ++row) {
        const int y = kTableTop + row * kRowHeight;
        const QRect captionRect(kCaptionX, y, kCellX[0] - kCaptionX - 10, kRowHeight);
        const QString captionName = QStringLiteral("m_objLblCaption%1%2").arg(prefix, QLatin1String(rowNames[row]));
        auto* caption = textLabel(captionName, page, captionRect, QString::fromLatin1(rowKeys[row]));
        // Both out-pointers are written without a test, so the caller must pass valid addresses.
        if (row == 1) *temperatureCaption = caption;
        if (row == 2) *gammaCaption = caption;
        for (int column = 0; column < 3; ++column) {
            // For row 2 and column 0 this gives "m_GammaTarget" with an empty prefix and
            // "m_DICOMGammaTarget" with "DICOM".
            const QString name =
                QStringLiteral("m_%1%2%3").arg(prefix, QLatin1String(rowNames[row]), QLatin1String(columns[column]));
            cells.rows[row][column] =
                textLabel(name, page, QRect(kCellX[column], y, kCellWidth[column], kRowHeight));
        }
    }
    // The average takes the seventh line, at y = 40 + 6 x 30 = 220, and has a value in the
    // deviation column only.
    const int y = kTableTop + 6 * kRowHeight;
    textLabel(QStringLiteral("m_objLblCaption%1DeltaAverage").arg(prefix), page,
              QRect(kCaptionX, y, kCellX[0] - kCaptionX - 10, kRowHeight), QStringLiteral("T_AVERAGE_DELTA_E"));
    cells.deltaAverage = textLabel(QStringLiteral("m_%1DeltaAverage").arg(prefix), page,
                                   QRect(kCellX[2], y, kCellWidth[2], kRowHeight));
    return cells;
}

// The three column headers (target, measurement, result).
std::array<widgets::KestAttributedTextField*, 3> buildHeaders(QWidget* page, const QString& suffix) {
    // The suffix goes at the end of the name here, whereas the table puts its prefix in the
    // middle; lookups by name depend on both forms.
    const char* names[] = {"m_objLblCheckMeter", "m_objLblMeasurement", "m_objLblResult"};
    const char* keys[] = {"T_TARGET", "T_MEASUREMENT", "T_RESULT"};
    std::array<widgets::KestAttributedTextField*, 3> headers{};
    for (int column = 0; column < 3; ++column) {
        headers[column] = textLabel(QString::fromLatin1(names[column]) + suffix, page,
                                    QRect(kCellX[column], 10, kCellWidth[column], kRowHeight),
                                    QString::fromLatin1(keys[column]));
    }
    return headers;
}

// Pages are numbered in the order they are added to the stack, so the order of the calls to this
// function decides which index a page gets.
widgets::KestScrollView* scrollPage(const QString& name, QStackedWidget* tabs, QWidget** content) {
    auto* scroll = named<widgets::KestScrollView>(name, tabs);
    // Keeps the content at the size given below; a resizable area would squeeze the page to the
    // viewport and leave little to scroll.
    scroll->setWidgetResizable(false);
    scroll->setFrameShape(QFrame::NoFrame);
    *content = new QWidget;
    // The page scrolls up and down only: it is as wide as the area beside the vertical scroller.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    (*content)->resize(kPageWidth, kPageHeight);
    darken(*content);
    // The scroll area takes ownership of the content here, which until now had no parent.
    scroll->setWidget(*content);
    // The viewport needs its own dark fill, as it shows wherever the page does not cover it.
    darken(scroll->viewport());
    tabs->addWidget(scroll);
    return scroll;
}

// Axes behind everything else on the page; placed with their graph.
widgets::GraphAxesView* axes(const QString& name, QWidget* page) {
    auto* view = named<widgets::GraphAxesView>(name, page);
    // Siblings are painted from the bottom of the stack up, so a graph stays in front of its axes
    // whichever of them was created first.
    view->lower();
    return view;
}

// A curve view in its axes at (x, top).
void placeCurve(widgets::GraphAxesView* frame, QWidget* curve, int x, int top) {
    // The view is 2 px wider and 7 px taller than the 273 x 125 box. The axes are given the box,
    // not the view's size, so the scale does not stretch with the extra room.
    frame->setGeometry(x, top, kAxesLeft + static_cast<int>(kCurveBox.width()) + 20, kCurveAxesHeight);
    curve->setGeometry(x + kAxesLeft, top + kAxesTop, static_cast<int>(kCurveBox.width()) + 2, kCurveViewHeight);
    frame->setPlot(curve, kCurveBox);
}

// A bar graph (or the scroll area holding it) in its axes at (x, top).
void placeBars(widgets::GraphAxesView* frame, QWidget* bars, int x, int top, int height) {
    // `height` sizes only the widget. A scroll area is taller than the plot by its scroll bar, yet
    // the axes still scale to kBarBoxHeight, which keeps the ticks in line with the bars.
    frame->setGeometry(x, top, kAxesLeft + kBarBoxWidth + 10, kBarAxesHeight);
    bars->setGeometry(x + kAxesLeft, top + kAxesTop, kBarBoxWidth, height);
    frame->setPlot(bars, QSizeF(kBarBoxWidth, kBarBoxHeight));
    frame->setYTicks(widgets::barDifferenceTicks());
    frame->setCaption(kDifferenceUnit);
}

// A sideways scroll area for the colour-difference bars, which the 141-patch set makes wider than the page.
QScrollArea* barScroll(const QString& name, QWidget* page, widgets::BarGraphView* bars) {
    auto* area = named<QScrollArea>(name, page);
    area->setFrameShape(QFrame::NoFrame);
    // The graph keeps its own width, and the horizontal bar appears once that exceeds the area;
    // resizing it to the area would prevent the scrolling.
    area->setWidgetResizable(false);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    // Takes ownership of the graph, which is created without a parent. It also turns on the
    // graph's background fill, so the reset below has to come after it.
    area->setWidget(bars);
    // The area fills its widget's background; the bars stand on their axes' plot.
    bars->setAutoFillBackground(false);
    return area;
}

// Adds the scroll bar's size hint, which is available before any layout or showing. The room is
// reserved even when the bar is not needed, so the bars keep their full 140 px when it appears.
int barScrollHeight(QScrollArea* area) {
    return kBarBoxHeight + area->horizontalScrollBar()->sizeHint().height();
}

}  // namespace

ValidationResultView::ValidationResultView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ValidationResultViewController"));
    resize(kWidth, kHeight);
    darken(this);

    tabs = named<QStackedWidget>(QStringLiteral("m_objValidationTabs"), this);
    tabs->setGeometry(0, 0, kTabsWidth, kTabsHeight);
    QWidget* dicomPage = nullptr;
    QWidget* standardPage = nullptr;
    // The DICOM page must be added first: ResultPage numbers it 0 and the standard page 1.
    dicomScroll = scrollPage(QStringLiteral("m_DICOMScrollView"), tabs, &dicomPage);
    standardScroll = scrollPage(QStringLiteral("m_1DScrollView"), tabs, &standardPage);
    buildDicomPage(dicomPage);
    buildStandardPage(standardPage);

    preview = named<QLabel>(QStringLiteral("m_previewImage"), this);
    preview->setGeometry(kTabsWidth + 12, 40, 288, 192);
    // Stretches the picture to fill 288 x 192 without keeping its proportions, so a picture of
    // another shape than 3:2 looks distorted.
    preview->setScaledContents(true);

    const char* buttonNames[] = {"m_objSaveReportBtn", "m_objGotoMainBtn"};
    const char* buttonKeys[] = {"T_SAVE_REPORT", "T_GOTO_MAIN"};
    widgets::KestCustomButton* buttons[2] = {};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = named<widgets::KestCustomButton>(QString::fromLatin1(buttonNames[i]), this);
        buttons[i]->setXibLocKey(QString::fromLatin1(buttonKeys[i]));
        buttons[i]->setNormalColor(kButtonFill);
        buttons[i]->setTextColor(kCellText);
        // Centred under the preview: 846 + 100 and 802 + 144 both give 946. The tops are at 570
        // and 620.
        buttons[i]->setGeometry(kTabsWidth + 56, kHeight - 120 + i * 50, 200, 34);
    }
    saveReportButton = buttons[0];
    gotoMainButton = buttons[1];
}

void ValidationResultView::buildStandardPage(QWidget* page) {
    standardCells = buildTable(page, QString(), &gammaCaption, &colorTemperatureCaption);
    // Replaces the names buildTable gave these two captions, so on this page
    // "m_objLblCaptionGamma" and "m_objLblCaptionColorTemperature" no longer find anything.
    gammaCaption->setObjectName(QStringLiteral("m_objLblGamma"));
    colorTemperatureCaption->setObjectName(QStringLiteral("m_objColorTemperatureLbl"));
    headers = buildHeaders(page, QString());
    chart = named<report::KestCIChartView>(QStringLiteral("m_CIEChartView"), page);
    chart->setGeometry(kCellX[2] + kCellWidth[2] + 10, kTableTop, report::axes::kChartViewWidth,
                       report::axes::kChartViewHeight);

    hdrGammaEotfView = named<widgets::KestView>(QStringLiteral("m_objHDRGammaEOTFView"), page);
    hdrGammaEotfView->setGeometry(kCaptionX, kTableTop + 7 * kRowHeight + 10, 660, kGammaEotfHeight);
    // A child of the strip and not of the page, so hiding the strip hides this line as well.
    hdrDeltaItp = textLabel(QStringLiteral("m_ObjHDRGamaEOFT"), hdrGammaEotfView, QRect(0, 0, 660, kGammaEotfHeight));

    gainAxes = axes(QStringLiteral("m_objGainCurveAxes"), page);
    grayBarAxes = axes(QStringLiteral("m_objGrayBarAxes"), page);
    deltaBarAxes = axes(QStringLiteral("m_objDeltaBarAxes"), page);
    // Created before the gain curve, because later siblings are painted on top and the curve has
    // to be drawn over the picture.
    graphBackground = named<QLabel>(QStringLiteral("m_objGraphBackgroundImage"), page);
    graphs.gainCurve = named<widgets::GainCurveView>(QStringLiteral("m_GainCurveView"), page);
    maxCllLabel = textLabel(QStringLiteral("m_objMaxCLL"), page, QRect(), QStringLiteral("T_MAXCLL"));
    maxCllDropDown = named<widgets::KestPopUpButton>(QStringLiteral("m_objMaxCLLDropDown"), page);
    graphs.grayBarGraph = named<widgets::BarGraphView>(QStringLiteral("m_GrayBarGraphView"), page);
    // Has no parent yet; barScroll hands it to the scroll area in the next statement.
    graphs.deltaBarGraph = named<widgets::BarGraphView>(QStringLiteral("m_DeltaBarGraphView"), nullptr);
    deltaBarScroll = barScroll(QStringLiteral("m_DeltaBarScrollView"), page, graphs.deltaBarGraph);
    graphs.grayBarAxes = grayBarAxes;
    graphs.deltaBarAxes = deltaBarAxes;
    showSdrGainAxes();
    // Stays last, since it moves the axes, graphs, background and MaxCLL widgets created above and
    // would otherwise follow null pointers.
    placeStandardGraphs();
}

// Works out every position afresh from m_separatorBottom, so it can be called again at any time
// after construction without the graphs drifting.
void ValidationResultView::placeStandardGraphs() {
    const int top = kGraphsTop + m_separatorBottom;
    placeCurve(gainAxes, graphs.gainCurve, kCaptionX, top);
    // Lines the box up with the bottom of the curve view, leaving the 7 px for values above the
    // top. With no offset the view covers y 322 to 454 and the box 329 to 454.
    const QRect box(kCaptionX + kAxesLeft, top + kAxesTop + kCurveViewHeight - static_cast<int>(kCurveBox.height()),
                    static_cast<int>(kCurveBox.width()), static_cast<int>(kCurveBox.height()));
    graphBackground->setGeometry(box);
    // The column right of the curve for the MaxCLL controls: 20 + 44 + 273 + 40 = 377.
    const int side = kCaptionX + kAxesLeft + static_cast<int>(kCurveBox.width()) + 40;
    maxCllLabel->setGeometry(side, top + kAxesTop, 120, kRowHeight);
    maxCllDropDown->setGeometry(side, top + kAxesTop + kRowHeight + 4, 180, 26);
    const int barsTop = top + kCurveAxesHeight + kGraphGap;
    placeBars(grayBarAxes, graphs.grayBarGraph, kCaptionX, barsTop, kBarBoxHeight);
    placeBars(deltaBarAxes, deltaBarScroll, kCaptionX, barsTop + kBarAxesHeight + kGraphGap,
              barScrollHeight(deltaBarScroll));
}

// Sets both tick lists and the caption, the same three things showSdrGainAxes sets, so switching
// either way leaves nothing of the other curve's axes behind.
void ValidationResultView::showHdrGainAxes(int top) {
    gainAxes->setXTicks(widgets::hdrGainPointTicks(kHdrPoints));
    gainAxes->setYTicks(widgets::hdrGainLuminanceTicks(top, kHdrLuminanceSteps));
    gainAxes->setCaption(kLuminanceUnit);
}

void ValidationResultView::showSdrGainAxes() {
    gainAxes->setXTicks(widgets::sdrGainLevelTicks());
    gainAxes->setYTicks(widgets::sdrGainLuminanceTicks());
    // The empty caption removes the luminance unit that the HDR axes may have set.
    gainAxes->setCaption(QString());
}

// This page has no HDR strip, so its graphs are placed once here and ignore m_separatorBottom. The
// bar axes start at 484 and 678, as on the standard page without an offset.
void ValidationResultView::buildDicomPage(QWidget* page) {
    dicomCells = buildTable(page, QStringLiteral("DICOM"), &dicomGammaCaption, &dicomColorTemperatureCaption);
    dicomHeaders = buildHeaders(page, QStringLiteral("DICOM"));
    dicomChart = named<report::KestCIChartView>(QStringLiteral("m_DicomCIEChartView"), page);
    dicomChart->setGeometry(kCellX[2] + kCellWidth[2] + 10, kTableTop, report::axes::kChartViewWidth,
                            report::axes::kChartViewHeight);
    dicomLogAxes = axes(QStringLiteral("m_objDicomLogCurveAxes"), page);
    dicomGrayBarAxes = axes(QStringLiteral("m_objDicomGrayBarAxes"), page);
    dicomDeltaBarAxes = axes(QStringLiteral("m_objDicomDeltaBarAxes"), page);
    graphs.dicomLogCurve = named<widgets::LogCurveView>(QStringLiteral("m_DicomLogCurveView"), page);
    placeCurve(dicomLogAxes, graphs.dicomLogCurve, kCaptionX, kGraphsTop);
    dicomLogAxes->setXTicks(widgets::logLevelTicks());
    dicomLogAxes->setYTicks(widgets::logLuminanceTicks());
    dicomLogAxes->setCaption(kLuminanceUnit);
    graphs.dicomGrayBarGraph = named<widgets::BarGraphView>(QStringLiteral("m_DicomGrayBarGraphView"), page);
    graphs.dicomDeltaBarGraph = named<widgets::BarGraphView>(QStringLiteral("m_DicomDeltaBarGraphView"), nullptr);
    dicomDeltaBarScroll = barScroll(QStringLiteral("m_DicomDeltaBarScrollView"), page, graphs.dicomDeltaBarGraph);
    graphs.dicomGrayBarAxes = dicomGrayBarAxes;
    graphs.dicomDeltaBarAxes = dicomDeltaBarAxes;
    const int barsTop = kGraphsTop + kCurveAxesHeight + kGraphGap;
    placeBars(dicomGrayBarAxes, graphs.dicomGrayBarGraph, kCaptionX, barsTop, kBarBoxHeight);
    placeBars(dicomDeltaBarAxes, dicomDeltaBarScroll, kCaptionX, barsTop + kBarAxesHeight + kGraphGap,
              barScrollHeight(dicomDeltaBarScroll));
}

void ValidationResultView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt also sends show events when a minimised window is restored, so the signal can come more
    // than once; a receiver that must act once has to check that itself.
    Q_EMIT shown();
}

// `height` applies whether the strip is shown or hidden, so a caller that hides it passes 0 to
// close the gap. It replaces the stored offset and is not added to it: two calls with 28 both put
// the graphs at 328.
void ValidationResultView::hideHDRGammaEOTFView(bool hide, int height) {
    hdrGammaEotfView->setVisible(!hide);
    m_separatorBottom = height;
    placeStandardGraphs();
}

}  // namespace app::validationresult
