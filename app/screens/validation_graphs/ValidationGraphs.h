#pragma once

#include <QPointer>

#include "tintor/ResultRecords.h"
#include "widgets/BarGraphView.h"
#include "widgets/GainCurveView.h"
#include "widgets/GraphAxesView.h"
#include "widgets/LogCurveView.h"

namespace app::validation {

struct BarList;
struct GainCurve;
struct LogCurve;

// The result screen's graph views, held weakly: a view the screen has not made
// (or has destroyed) is skipped. Standard page first, then the DICOM page.
struct ValidationGraphViews {
    QPointer<widgets::BarGraphView> grayBarGraph;
    QPointer<widgets::BarGraphView> deltaBarGraph;
    QPointer<widgets::GainCurveView> gainCurve;
    QPointer<widgets::BarGraphView> dicomGrayBarGraph;
    QPointer<widgets::BarGraphView> dicomDeltaBarGraph;
    QPointer<widgets::LogCurveView> dicomLogCurve;
    // The axes behind each bar graph, whose marks follow the graph's value top.
    QPointer<widgets::GraphAxesView> grayBarAxes;
    QPointer<widgets::GraphAxesView> deltaBarAxes;
    QPointer<widgets::GraphAxesView> dicomGrayBarAxes;
    QPointer<widgets::GraphAxesView> dicomDeltaBarAxes;
};

// Fills the result screen's bar graphs and gain curves from a validation
// result. Each call replaces what the views showed and asks them to redraw.
class ValidationGraphs {
public:
    explicit ValidationGraphs(ValidationGraphViews views) : m_views(std::move(views)) {}

    // The last calibration's target black in cd/m2, which lifts the tone
    // targets; 0 until the screen sets it (no last calibration).
    void setTargetBlackLuminance(double luminance) { m_targetBlack = luminance; }
    // The patch set (validation type) whose colour bars the graphs show
    // (colourBarCount); 0 until the screen sets it.
    void setPatchSet(std::int32_t validationType) { m_patchSet = validationType; }

    // The 21 grey bars on both pages' grey graphs.
    void updateGrayGraph(const ValidationResultInfo& result);
    // The 24 or 120 colour bars of the preference on both pages' difference graphs.
    void updateDeltaArea(const ValidationResultInfo& result);
    // The 33 HDR levels on both pages' grey graphs, replacing their earlier bars.
    void updateGrayGraphForHDR(const sHDRValidation& table);

    // The tone gain curves. The power-gamma curve also logs both lists.
    void updateGainCurveUIFor1DLUT(const ValidationResultInfo& result);
    void updateGainCurveUIForBT1886(const ValidationResultInfo& result);
    void updateGainCurveUIForSRGB(const ValidationResultInfo& result);
    // The HDR curve of one table, then its grey graph. Also the redraw of a
    // MaxCLL choice, with the chosen table.
    void updateGainCurveUIForHDR(const sHDRValidation& table, int maxX, int maxY);
    // The DICOM target and measured luminances on the logarithmic view.
    void updateDICOMGainCureveUI(const ValidationResultInfo& result);

    const ValidationGraphViews& views() const { return m_views; }

private:
    // The bars on `view`, its value top high enough for the tallest, and its axes' marks up to that top.
    static void showBars(widgets::BarGraphView* view, widgets::GraphAxesView* axes, const BarList& bars);
    void showGainCurve(const GainCurve& curve);
    void showLogCurve(const LogCurve& curve);

    ValidationGraphViews m_views;
    double m_targetBlack = 0.0;
    std::int32_t m_patchSet = 0;
};

}  // namespace app::validation
