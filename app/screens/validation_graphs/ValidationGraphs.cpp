/*
 * Hands the computed bar lists and curves to the views of the result screen. Each update method
 * computes its data once and passes it to a show method, which skips a missing view, sets the new
 * values and then asks for a redraw. Bars go to the standard and the DICOM page alike, so the
 * caller need not know which page exists. The target black and the patch set are read during an
 * update, so they must be set before it; setting them redraws nothing.
 */
#include "screens/validation_graphs/ValidationGraphs.h"

#include <string>

#include "platform/Logger.h"
#include "screens/validation_graphs/ValidationBarLists.h"
#include "screens/validation_graphs/ValidationGainCurves.h"

namespace app::validation {
namespace {

// Cuts each value to a whole number. The normalised tone curves hold whole numbers already, so
// their log lines lose nothing; an empty list gives "()".
std::string listText(const std::vector<double>& values) {
    std::string text = "(";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) text += ", ";
        text += std::to_string(static_cast<long long>(values[i]));
    }
    return text + ")";
}

}  // namespace

void ValidationGraphs::showBars(widgets::BarGraphView* view, widgets::GraphAxesView* axes, const BarList& bars) {
    if (view == nullptr) return;
    // One top serves both the bars and the axis marks, so the two keep the same scale. A tallest
    // bar of 12 gives 15.
    const double top = barGraphTop(bars);
    view->setColorKeys(bars.colorKeys);
    view->setColorValues(bars.colorValues);
    view->setValueTop(top);
    view->update();
    if (axes != nullptr) axes->setYTicks(widgets::barDifferenceTicks(top));
}

void ValidationGraphs::showGainCurve(const GainCurve& curve) {
    widgets::GainCurveView* view = m_views.gainCurve;
    if (view == nullptr) return;
    view->setIsHDRCurve(curve.isHDRCurve);
    view->setMaxXValue(curve.maxXValue);
    view->setMaxYValue(curve.maxYValue);
    // Empty lists are set as well, otherwise the curve of an earlier result would stay on the
    // view.
    view->setMonitorValues(curve.monitorValues);
    view->setTargetValues(curve.targetValues);
    view->update();
}

void ValidationGraphs::showLogCurve(const LogCurve& curve) {
    widgets::LogCurveView* view = m_views.dicomLogCurve;
    if (view == nullptr) return;
    view->setMonitorValues(curve.monitorValues);
    view->setTargetValues(curve.targetValues);
    view->update();
}

void ValidationGraphs::updateGrayGraph(const ValidationResultInfo& result) {
    const BarList bars = greyBalanceBars(result);
    showBars(m_views.grayBarGraph, m_views.grayBarAxes, bars);
    showBars(m_views.dicomGrayBarGraph, m_views.dicomGrayBarAxes, bars);
}

void ValidationGraphs::updateDeltaArea(const ValidationResultInfo& result) {
    // Type 2 gives 120 bars and any other type 24, so the initial 0 shows the basic set.
    const BarList bars = colourDifferenceBars(result, m_patchSet);
    showBars(m_views.deltaBarGraph, m_views.deltaBarAxes, bars);
    showBars(m_views.dicomDeltaBarGraph, m_views.dicomDeltaBarAxes, bars);
}

void ValidationGraphs::updateGrayGraphForHDR(const sHDRValidation& table) {
    const BarList bars = hdrGreyBalanceBars(table);
    showBars(m_views.grayBarGraph, m_views.grayBarAxes, bars);
    showBars(m_views.dicomGrayBarGraph, m_views.dicomGrayBarAxes, bars);
}

void ValidationGraphs::updateGainCurveUIFor1DLUT(const ValidationResultInfo& result) {
    // Kept in a local so that the log shows the very lists that were drawn.
    const GainCurve curve = toneGainCurve(ToneGainCurve::PowerGamma, result, m_targetBlack);
    showGainCurve(curve);
    platform::log::plain("m_GainCurveView.monitorValues - %s", listText(curve.monitorValues).c_str());
    platform::log::plain("m_GainCurveView.targetValues - %s", listText(curve.targetValues).c_str());
}

void ValidationGraphs::updateGainCurveUIForBT1886(const ValidationResultInfo& result) {
    showGainCurve(toneGainCurve(ToneGainCurve::Bt1886, result, m_targetBlack));
}

void ValidationGraphs::updateGainCurveUIForSRGB(const ValidationResultInfo& result) {
    showGainCurve(toneGainCurve(ToneGainCurve::Srgb, result, m_targetBlack));
}

void ValidationGraphs::updateGainCurveUIForHDR(const sHDRValidation& table, int maxX, int maxY) {
    showGainCurve(hdrGainCurve(table, maxX, maxY));
    // Drawn from the same table as the curve, so that a change of table cannot leave the two
    // graphs showing different ones.
    updateGrayGraphForHDR(table);
}

void ValidationGraphs::updateDICOMGainCureveUI(const ValidationResultInfo& result) {
    // The target black plays no part here: the dark end of this curve comes from the minimum
    // luminance in the record.
    showLogCurve(dicomGainCurve(result));
}

}  // namespace app::validation
