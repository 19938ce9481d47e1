#include "screens/validation_result/ValidationResultView.h"

#include <QPalette>

#include "report/GraphAxes.h"

namespace app::validationresult {
namespace {

const QColor kBackground(38, 42, 50);
const QColor kCellText(215, 221, 222);
const QColor kButtonFill(74, 80, 92);
constexpr int kTabsWidth = 790;
constexpr int kTabsHeight = 738;
constexpr int kPageHeight = 900;

constexpr int kCaptionX = 20;
constexpr int kCellX[3] = {170, 330, 490};
constexpr int kCellWidth[3] = {150, 150, 90};
constexpr int kTableTop = 40;
constexpr int kRowHeight = 30;
constexpr int kGraphsTop = 300;

template <class Widget>
Widget* named(const QString& name, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

widgets::KestAttributedTextField* textLabel(const QString& name, QWidget* parent, QRect geometry,
                                            const QString& key = {}) {
    auto* label = named<widgets::KestAttributedTextField>(name, parent);
    label->setGeometry(geometry);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kCellText);
    label->setPalette(palette);
    if (!key.isEmpty()) label->setLocalizationID(key);
    return label;
}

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
    const char* rowNames[] = {"Brightness", "ColorTemperature", "Gamma", "Red", "Green", "Blue"};
    const char* rowKeys[] = {"T_BRIGHTNESS", "T_COLOR_TEMPERATURE", "T_GAMMA", "T_RED", "T_GREEN", "T_BLUE"};
    const char* columns[] = {"Target", "Current", "Deviation"};
    ResultTableCells cells;
    for (int row = 0; row < 6; ++row) {
        const int y = kTableTop + row * kRowHeight;
        const QRect captionRect(kCaptionX, y, kCellX[0] - kCaptionX - 10, kRowHeight);
        const QString captionName = QStringLiteral("m_objLblCaption%1%2").arg(prefix, QLatin1String(rowNames[row]));
        auto* caption = textLabel(captionName, page, captionRect, QString::fromLatin1(rowKeys[row]));
        if (row == 1) *temperatureCaption = caption;
        if (row == 2) *gammaCaption = caption;
        for (int column = 0; column < 3; ++column) {
            const QString name =
                QStringLiteral("m_%1%2%3").arg(prefix, QLatin1String(rowNames[row]), QLatin1String(columns[column]));
            cells.rows[row][column] =
                textLabel(name, page, QRect(kCellX[column], y, kCellWidth[column], kRowHeight));
        }
    }
    const int y = kTableTop + 6 * kRowHeight;
    textLabel(QStringLiteral("m_objLblCaption%1DeltaAverage").arg(prefix), page,
              QRect(kCaptionX, y, kCellX[0] - kCaptionX - 10, kRowHeight), QStringLiteral("T_AVERAGE_DELTA_E"));
    cells.deltaAverage = textLabel(QStringLiteral("m_%1DeltaAverage").arg(prefix), page,
                                   QRect(kCellX[2], y, kCellWidth[2], kRowHeight));
    return cells;
}

// The three column headers (target, measurement, result).
std::array<widgets::KestAttributedTextField*, 3> buildHeaders(QWidget* page, const QString& suffix) {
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

widgets::KestScrollView* scrollPage(const QString& name, QStackedWidget* tabs, QWidget** content) {
    auto* scroll = named<widgets::KestScrollView>(name, tabs);
    scroll->setWidgetResizable(false);
    scroll->setFrameShape(QFrame::NoFrame);
    *content = new QWidget;
    (*content)->resize(kTabsWidth - 20, kPageHeight);
    darken(*content);
    scroll->setWidget(*content);
    darken(scroll->viewport());
    tabs->addWidget(scroll);
    return scroll;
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
    dicomScroll = scrollPage(QStringLiteral("m_DICOMScrollView"), tabs, &dicomPage);
    standardScroll = scrollPage(QStringLiteral("m_1DScrollView"), tabs, &standardPage);
    buildDicomPage(dicomPage);
    buildStandardPage(standardPage);

    preview = named<QLabel>(QStringLiteral("m_previewImage"), this);
    preview->setGeometry(kTabsWidth + 12, 40, 210, 140);
    preview->setScaledContents(true);

    const char* buttonNames[] = {"m_objSaveReportBtn", "m_objGotoMainBtn"};
    const char* buttonKeys[] = {"T_SAVE_REPORT", "T_GOTO_MAIN"};
    widgets::KestCustomButton* buttons[2] = {};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = named<widgets::KestCustomButton>(QString::fromLatin1(buttonNames[i]), this);
        buttons[i]->setXibLocKey(QString::fromLatin1(buttonKeys[i]));
        buttons[i]->setNormalColor(kButtonFill);
        buttons[i]->setTextColor(kCellText);
        buttons[i]->setGeometry(kTabsWidth + 17, 620 + i * 50, 200, 34);
    }
    saveReportButton = buttons[0];
    gotoMainButton = buttons[1];
}

void ValidationResultView::buildStandardPage(QWidget* page) {
    standardCells = buildTable(page, QString(), &gammaCaption, &colorTemperatureCaption);
    gammaCaption->setObjectName(QStringLiteral("m_objLblGamma"));
    colorTemperatureCaption->setObjectName(QStringLiteral("m_objColorTemperatureLbl"));
    headers = buildHeaders(page, QString());
    chart = named<report::KestCIChartView>(QStringLiteral("m_CIEChartView"), page);
    chart->setGeometry(kCellX[2] + kCellWidth[2] + 10, kTableTop, report::axes::kChartViewWidth,
                       report::axes::kChartViewHeight);

    hdrGammaEotfView = named<widgets::KestView>(QStringLiteral("m_objHDRGammaEOTFView"), page);
    hdrGammaEotfView->setGeometry(kCaptionX, kTableTop + 7 * kRowHeight + 10, 660, kGammaEotfHeight);
    hdrDeltaItp = textLabel(QStringLiteral("m_ObjHDRGamaEOFT"), hdrGammaEotfView, QRect(0, 0, 660, kGammaEotfHeight));

    graphBackground = named<QLabel>(QStringLiteral("m_objGraphBackgroundImage"), page);
    graphs.gainCurve = named<widgets::GainCurveView>(QStringLiteral("m_GainCurveView"), page);
    maxCllLabel = textLabel(QStringLiteral("m_objMaxCLL"), page, QRect(), QStringLiteral("T_MAXCLL"));
    maxCllDropDown = named<widgets::KestPopUpButton>(QStringLiteral("m_objMaxCLLDropDown"), page);
    graphs.grayBarGraph = named<widgets::BarGraphView>(QStringLiteral("m_GrayBarGraphView"), page);
    graphs.deltaBarGraph = named<widgets::BarGraphView>(QStringLiteral("m_DeltaBarGraphView"), page);
    placeStandardGraphs();
}

void ValidationResultView::placeStandardGraphs() {
    const int top = kGraphsTop + m_separatorBottom;
    graphBackground->setGeometry(kCaptionX, top, 300, 180);
    graphs.gainCurve->setGeometry(kCaptionX, top, 300, 180);
    maxCllLabel->setGeometry(340, top, 120, kRowHeight);
    maxCllDropDown->setGeometry(340, top + kRowHeight + 4, 180, 26);
    graphs.grayBarGraph->setGeometry(kCaptionX, top + 200, 680, 160);
    graphs.deltaBarGraph->setGeometry(kCaptionX, top + 380, 680, 160);
}

void ValidationResultView::buildDicomPage(QWidget* page) {
    dicomCells = buildTable(page, QStringLiteral("DICOM"), &dicomGammaCaption, &dicomColorTemperatureCaption);
    dicomHeaders = buildHeaders(page, QStringLiteral("DICOM"));
    dicomChart = named<report::KestCIChartView>(QStringLiteral("m_DicomCIEChartView"), page);
    dicomChart->setGeometry(kCellX[2] + kCellWidth[2] + 10, kTableTop, report::axes::kChartViewWidth,
                            report::axes::kChartViewHeight);
    graphs.dicomLogCurve = named<widgets::LogCurveView>(QStringLiteral("m_DicomLogCurveView"), page);
    graphs.dicomLogCurve->setGeometry(kCaptionX, kGraphsTop, 300, 180);
    graphs.dicomGrayBarGraph = named<widgets::BarGraphView>(QStringLiteral("m_DicomGrayBarGraphView"), page);
    graphs.dicomGrayBarGraph->setGeometry(kCaptionX, kGraphsTop + 200, 680, 160);
    graphs.dicomDeltaBarGraph = named<widgets::BarGraphView>(QStringLiteral("m_DicomDeltaBarGraphView"), page);
    graphs.dicomDeltaBarGraph->setGeometry(kCaptionX, kGraphsTop + 380, 680, 160);
}

void ValidationResultView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Q_EMIT shown();
}

void ValidationResultView::hideHDRGammaEOTFView(bool hide, int height) {
    hdrGammaEotfView->setVisible(!hide);
    m_separatorBottom = height;
    placeStandardGraphs();
}

}  // namespace app::validationresult
