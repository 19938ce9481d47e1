#pragma once

#include <array>

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QWidget>

#include "report/KestCIChartView.h"
#include "screens/validation_graphs/ValidationGraphs.h"
#include "widgets/BarGraphView.h"
#include "widgets/GainCurveView.h"
#include "widgets/GraphAxesView.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestScrollView.h"
#include "widgets/KestView.h"
#include "widgets/LogCurveView.h"

namespace app::validationresult {

// The cells of one result table: target, current and deviation per row
// (brightness, colour temperature, gamma, red, green, blue) and the average.
struct ResultTableCells {
    std::array<std::array<widgets::KestAttributedTextField*, 3>, 6> rows{};
    widgets::KestAttributedTextField* deltaAverage = nullptr;
};

// The result screen's views, built in code: page 0 of the tabs is the DICOM
// page, page 1 the standard page (also HDR's); the preview and the two buttons
// sit beside the tabs. Every outlet is a child named as the screen names it.
class ValidationResultView final : public QWidget {
    Q_OBJECT
public:
    // The main window's screen area below its title bar.
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 690;
    static constexpr int kGammaEotfHeight = 28;

    explicit ValidationResultView(QWidget* parent = nullptr);

    // Shows or hides the HDR gamma/EOTF strip; the graphs below it move by `height`.
    void hideHDRGammaEOTFView(bool hide, int height);
    // The gain curve's axes for an HDR curve of 33 points up to `top` cd/m2, or for the SDR curve.
    void showHdrGainAxes(int top);
    void showSdrGainAxes();
    int separatorBottom() const { return m_separatorBottom; }

Q_SIGNALS:
    // Each time the view is shown.
    void shown();

protected:
    void showEvent(QShowEvent* event) override;

public:

    QStackedWidget* tabs = nullptr;
    widgets::KestScrollView* dicomScroll = nullptr;
    widgets::KestScrollView* standardScroll = nullptr;
    report::KestCIChartView* dicomChart = nullptr;
    report::KestCIChartView* chart = nullptr;
    QLabel* preview = nullptr;
    QLabel* graphBackground = nullptr;
    widgets::KestAttributedTextField* colorTemperatureCaption = nullptr;
    widgets::KestAttributedTextField* dicomColorTemperatureCaption = nullptr;
    std::array<widgets::KestAttributedTextField*, 3> headers{};  // check meter, measurement, result
    std::array<widgets::KestAttributedTextField*, 3> dicomHeaders{};
    widgets::KestAttributedTextField* maxCllLabel = nullptr;
    widgets::KestPopUpButton* maxCllDropDown = nullptr;
    widgets::KestView* hdrGammaEotfView = nullptr;
    widgets::KestAttributedTextField* hdrDeltaItp = nullptr;
    widgets::KestAttributedTextField* gammaCaption = nullptr;
    widgets::KestAttributedTextField* dicomGammaCaption = nullptr;
    ResultTableCells standardCells;
    ResultTableCells dicomCells;
    validation::ValidationGraphViews graphs;
    // The axes behind each graph, and the sideways scrolling of the colour-difference bars.
    widgets::GraphAxesView* gainAxes = nullptr;
    widgets::GraphAxesView* grayBarAxes = nullptr;
    widgets::GraphAxesView* deltaBarAxes = nullptr;
    widgets::GraphAxesView* dicomLogAxes = nullptr;
    widgets::GraphAxesView* dicomGrayBarAxes = nullptr;
    widgets::GraphAxesView* dicomDeltaBarAxes = nullptr;
    QScrollArea* deltaBarScroll = nullptr;
    QScrollArea* dicomDeltaBarScroll = nullptr;
    widgets::KestCustomButton* saveReportButton = nullptr;
    widgets::KestCustomButton* gotoMainButton = nullptr;

private:
    void buildStandardPage(QWidget* page);
    void buildDicomPage(QWidget* page);
    void placeStandardGraphs();

    int m_separatorBottom = 0;
};

}  // namespace app::validationresult
