/*
 * Fills one validation result screen from its inputs and wires its controls to ports, callbacks
 * that may be empty. The constructor builds the view and graphs, connects the signals and calls
 * load(), which fixes the result and the graph's top luminance and then runs setUpUI(), at once or
 * after a pause. setUpUI() derives m_layout first, since the curve, table, chart and scroll steps
 * branch on it. Afterwards the MaxCLL pop-up can swap the gain curve, and the two buttons save the
 * report or go back. Missing calibration data is tolerated throughout: targets stay absent or
 * zero.
 */
#include "screens/validation_result/ValidationResultViewController.h"

#include <chrono>

#include <QPixmap>
#include <QScrollBar>

#include "shell/Ports.h"
#include "platform/Logger.h"
#include "screens/validation_graphs/ValidationGraphs.h"
#include "screens/validation_result/ValidationResultBackground.h"
#include "screens/validation_result/ValidationResultView.h"
#include "widgets/Localiser.h"
#include "widgets/PreferredLanguage.h"

namespace app::validationresult {
namespace {

using namespace std::chrono_literals;
using widgets::localizedString;

constexpr auto kLayoutPause = 1s;
// Handed with m_graphTop to the gain curve for PQ and HLG alike, so both HDR kinds are drawn with
// the same limits.
constexpr int kHdrMaxX = 100;
const QColor kTableCaptionColour(215, 221, 222);

void scrollToTop(widgets::KestScrollView* scroll) { scroll->verticalScrollBar()->setValue(0); }

}  // namespace

ValidationResultViewController::ValidationResultViewController(ValidationResultInputs inputs,
                                                               ValidationResultPorts ports)
    : m_inputs(std::move(inputs)), m_ports(std::move(ports)), m_view(std::make_unique<ValidationResultView>()) {
    ports::audit("ValidationResultPorts", m_ports);
    // The graphs work on widgets of the view, so m_view must exist first; being declared after it,
    // m_graphs is also destroyed before it.
    m_graphs = std::make_unique<validation::ValidationGraphs>(m_view->graphs);
    // The view is the context object of these connections, so they end with it and no lambda runs
    // on a controller whose view is gone.
    QObject::connect(m_view->saveReportButton, &widgets::KestCustomButton::actionTriggered, m_view.get(),
                     [this] { saveReportAction(); });
    // Queued: going back destroys this screen, its button included.
    QObject::connect(m_view->gotoMainButton, &widgets::KestCustomButton::actionTriggered, m_view.get(),
                     [this] { gotoMainAction(); }, Qt::QueuedConnection);
    QObject::connect(m_view->maxCllDropDown, &widgets::KestPopUpButton::actionTriggered, m_view.get(),
                     [this] { onMaxCLLDropDownSelected(); });
    // The shown port needs both a finished layout and a visible view, which can come in either
    // order. This handler covers a view shown after the layout; the end of setUpUI() covers the
    // reverse. m_shownOnce keeps it to one report.
    QObject::connect(m_view.get(), &ValidationResultView::shown, m_view.get(), [this] {
        if (m_setUp && !m_shownOnce) {
            m_shownOnce = true;
            if (m_ports.shown) m_ports.shown();
        }
    });
    // Stays last: without a postAfter port the whole layout runs inside this call and uses the
    // graphs and the view.
    load();
}

// gotoMainAction() calls the same port before closing, so one screen may call it twice. Calling it
// here covers a screen that is destroyed without the button.
ValidationResultViewController::~ValidationResultViewController() {
    m_opened = false;
    if (m_ports.disablePictureModeChangeOnValidationSuccess) m_ports.disablePictureModeChangeOnValidationSuccess();
}

// The controller keeps ownership through m_view, so the pointer is good only as long as the
// controller lives.
QWidget* ValidationResultViewController::view() { return m_view.get(); }

void ValidationResultViewController::enableTracking(bool on) {
    m_view->saveReportButton->setHoverTracking(on);
    m_view->gotoMainButton->setHoverTracking(on);
}

void ValidationResultViewController::load() {
    m_opened = true;
    if (m_ports.removeAnimation) m_ports.removeAnimation();
    // A missing result becomes a default one, so m_result is never null after this line and the
    // fillers dereference it without a check.
    m_result = m_inputs.result ? m_inputs.result : std::make_shared<const ValidationResultInfo>();
    if (!m_inputs.lastCalibration) LV_LOG("No last calibration data: the result shows no targets");
    m_maxBrightness = truncatedLuminance(m_result->fResultBrightness);
    // Set before the layout is run or scheduled, because the HDR curve, its axes and the
    // background image must share one top value. Without a last calibration its brightness counts
    // as 0.
    m_graphTop = backgroundLevel(m_inputs.lastCalibration ? m_inputs.lastCalibration->brightness : 0, m_maxBrightness);
    const auto layOut = [this] {
        setUpUI();
        if (m_ports.defaultReportName) m_reportName = m_ports.defaultReportName();
    };
    if (m_ports.postAfter) {
        // The screen may be destroyed during the pause. m_alive has its one owner in this object,
        // so the weak pointer expires with it and the callback then does nothing instead of using
        // a dangling this.
        m_ports.postAfter(kLayoutPause, [layOut, alive = std::weak_ptr<bool>(m_alive)] {
            if (!alive.expired()) layOut();
        });
    } else {
        layOut();
    }
}

// Collects what the table texts compare against. Without a last calibration there is no target at
// all, which differs from a target of zeros; without the gamutPrimaries port only that one field
// keeps its default.
std::optional<TableTargets> ValidationResultViewController::tableTargets() const {
    const MainViewData* last = m_inputs.lastCalibration.get();
    if (!last) return std::nullopt;
    TableTargets targets;
    targets.primaries = last->targetCoords;
    targets.colorGamut = last->colorGamut;
    if (m_ports.gamutPrimaries) targets.gamutPrimaries = m_ports.gamutPrimaries(last->colorGamut);
    targets.manualWhitePoint = last->bManualWhitePoint;
    targets.hdrOption = last->iInputHDROption;
    return targets;
}

// Chooses the page, curve and table, then fills the widgets from them. m_setUp is set at the
// start, so a second call returns at once and the pop-up is not refilled.
void ValidationResultViewController::setUpUI() {
    if (m_setUp) return;
    m_setUp = true;
    const MainViewData* last = m_inputs.lastCalibration.get();
    const ValidationResultInfo& result = *m_result;
    const std::optional<TableTargets> targets = tableTargets();
    // Points into the local optional, so it is valid only during this call; null tells the table
    // functions that there is no target.
    const TableTargets* target = targets ? &*targets : nullptr;
    // A missing calibration passes 0 for both the mode and the HDR option, leaving the target
    // gamma of the result to decide.
    m_layout = resultLayout(result.fTargetGamma, last ? last->calibrationMode : 0, last ? last->iInputHDROption : 0);

    const bool russian = widgets::firstPreferredLanguage().contains(QStringLiteral("ru"));
    m_view->colorTemperatureCaption->setTextFieldFontSize(russian ? 10.0F : 13.0F);
    // Collapsed first and opened again below only when the layout asks for it, so the height does
    // not depend on how the view was built.
    m_view->hideHDRGammaEOTFView(true, 0);
    updatePreview();
    m_view->tabs->setCurrentIndex(static_cast<int>(m_layout.page));
    m_view->maxCllLabel->setVisible(m_layout.showMaxCll);
    m_view->maxCllDropDown->setVisible(m_layout.showMaxCll);
    if (m_layout.showGammaEotf) m_view->hideHDRGammaEOTFView(false, ValidationResultView::kGammaEotfHeight);

    switch (m_layout.curve) {
    case ResultCurve::Dicom: m_graphs->updateDICOMGainCureveUI(result); break;
    case ResultCurve::Bt1886: m_graphs->updateGainCurveUIForBT1886(result); break;
    case ResultCurve::Srgb: m_graphs->updateGainCurveUIForSRGB(result); break;
    case ResultCurve::Power: m_graphs->updateGainCurveUIFor1DLUT(result); break;
    case ResultCurve::HdrPq:
        // The pop-up is filled with its first entry selected, and the first signal table is drawn
        // to go with it.
        fillMaxCll();
        showPqTable(PqTableChoice{false, 0});
        break;
    case ResultCurve::HdrHlg: m_graphs->updateGainCurveUIForHDR(result.HDR_HLG_Result, kHdrMaxX, m_graphTop); break;
    case ResultCurve::None: break;
    }
    // The axes get the same top value as the HDR curve; a different one would label the curve with
    // the wrong scale.
    if (m_layout.curve == ResultCurve::HdrPq || m_layout.curve == ResultCurve::HdrHlg) m_view->showHdrGainAxes(m_graphTop);
    if (last) m_graphs->setTargetBlackLuminance(last->dTargetBlackBrightness);

    // The flag passed to applyTable() picks the cells to fill: true for the DICOM page, false for
    // the standard one, which also carries the HDR texts.
    switch (m_layout.table) {
    case ResultTable::Dicom: applyTable(dicomTableTexts(result, target), true); break;
    case ResultTable::Hdr: applyTable(hdrTableTexts(result, target), false); break;
    case ResultTable::Standard: applyTable(standardTableTexts(result, target), false); break;
    }
    if (m_layout.grayGraph) m_graphs->updateGrayGraph(result);
    if (m_layout.table == ResultTable::Hdr) updateGraphBackgroundImage();
    updateChartViews();
    scrollToTop(m_layout.page == ResultPage::Dicom ? m_view->dicomScroll : m_view->standardScroll);
    m_graphs->setPatchSet(m_inputs.patchSet());
    m_graphs->updateDeltaArea(result);
    // The lists hold pointers, so copying them into the loop still reaches the real headers. Each
    // palette is copied and changed in one role, which leaves its other colours alone.
    for (const auto& set : {m_view->headers, m_view->dicomHeaders}) {
        for (widgets::KestAttributedTextField* header : set) {
            QPalette palette = header->palette();
            palette.setColor(QPalette::WindowText, kTableCaptionColour);
            header->setPalette(palette);
        }
    }
    // With the pause, the view is often visible before the layout: its shown signal found m_setUp
    // false and reported nothing, so the port is called here.
    if (m_view->isVisible() && !m_shownOnce) {
        m_shownOnce = true;
        if (m_ports.shown) m_ports.shown();
    }
}

// Writes the prepared texts into one page's cells. An empty optional leaves the cell's present
// text standing, while an empty string would blank it.
void ValidationResultViewController::applyTable(const TableTexts& texts, bool dicom) {
    const ResultTableCells& cells = dicom ? m_view->dicomCells : m_view->standardCells;
    for (int row = 0; row < kTableRows; ++row) {
        const TableRow& values = texts.rows[row];
        const std::optional<QString>* columns[] = {&values.target, &values.current, &values.deviation};
        for (int column = 0; column < 3; ++column) {
            // The first star follows the pointer to the optional, the second and third reach the
            // string inside it.
            if (*columns[column]) cells.rows[row][column]->setText(**columns[column]);
        }
    }
    cells.deltaAverage->setText(texts.deltaAverage);
    // Both pages' captions take the key, whichever page is being filled.
    m_view->gammaCaption->setLocalizationID(texts.gammaCaptionKey);
    m_view->dicomGammaCaption->setLocalizationID(texts.gammaCaptionKey);
    if (texts.hdrDeltaItp) m_view->hdrDeltaItp->setText(*texts.hdrDeltaItp);
}

// Draws the measured white point and primaries on the chart of the page in use, so m_layout must
// be decided before. Without a last calibration the target white is (0, 0) and the triangle a
// default one; both target values are passed with false beside them.
void ValidationResultViewController::updateChartViews() {
    const ValidationResultInfo& result = *m_result;
    const QPointF white(static_cast<double>(result.fWhitePointX), static_cast<double>(result.fWhitePointY));
    const MainViewData* last = m_inputs.lastCalibration.get();
    const QPointF targetWhite = last ? QPointF(last->whitePoint.x, last->whitePoint.y) : QPointF();
    const ClrSpaceTraiangleCoords targetTriangle = last ? last->targetCoords : ClrSpaceTraiangleCoords{};
    report::KestCIChartView* chart = m_layout.page == ResultPage::Dicom ? m_view->dicomChart : m_view->chart;
    chart->updateCIChart(white, true, result.stPrimaries, true, targetWhite, false, targetTriangle, false);
}

void ValidationResultViewController::updatePreview() {
    if (!m_ports.renderPreview) return;
    const ValidationResultInfo& result = *m_result;
    const _SMOCAParamSet settings{result.fResultBrightness, result.fResultColorTemp, result.fTargetGamma};
    // An exact comparison works because 3.0 has an exact float form: a target gamma of 3.0 picks
    // preview_Image_02.png, while 2.2 picks preview_Image_01.png.
    const QString name = result.fTargetGamma == 3.0F ? QStringLiteral("preview_Image_02.png")
                                                     : QStringLiteral("preview_Image_01.png");
    const QImage image = m_ports.renderPreview(name, settings);
    // A null image clears the label, so no earlier preview stays behind.
    m_view->preview->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

// The image is made for the label's size at this moment. m_graphTop does not change after load(),
// so a later call serves to draw it again at the current size.
void ValidationResultViewController::updateGraphBackgroundImage() {
    m_backgroundName = validationresult::backgroundImageName(m_graphTop);
    QLabel* background = m_view->graphBackground;
    background->setPixmap(QPixmap::fromImage(graphBackgroundImage(m_backgroundName, background->size())));
}

void ValidationResultViewController::fillMaxCll() {
    const MainViewData* last = m_inputs.lastCalibration.get();
    m_maxCllTitles = validationresult::maxCllTitles(last ? last->iInputHDROption : 0, last ? last->brightness : 0,
                                  localizedString(QStringLiteral("Max")),
                                  localizedString(QStringLiteral("T_CLIPPING_POINT")));
    widgets::KestPopUpButton* dropDown = m_view->maxCllDropDown;
    dropDown->removeAllItems();
    // The separator takes index 0, so the titles start at 1. The selection below and the index
    // arithmetic in handleMaxCLLDropDownSelection() both count on this.
    dropDown->insertSeparator(0);
    for (const QString& title : m_maxCllTitles) dropDown->addItemWithTitle(title);
    dropDown->selectItemAtIndex(1);
    dropDown->setTitle(dropDown->itemTitleAtIndex(1));
    // Remembered so that picking the entry already on show is recognised and ignored.
    m_shownMaxCllTitle = dropDown->title();
}

// Draws one of the result's PQ tables and records it for shownPqTable(). choice.index is used as
// it comes, so it must lie within the array that choice.clipping selects.
void ValidationResultViewController::showPqTable(PqTableChoice choice) {
    const ValidationResultInfo& result = *m_result;
    const sHDRValidation& table =
        choice.clipping ? result.HDR_PQ_Clipping_Result[choice.index] : result.HDR_PQ_Signal_Result[choice.index];
    m_graphs->updateGainCurveUIForHDR(table, kHdrMaxX, m_graphTop);
    m_shownPqTable = choice;
}

void ValidationResultViewController::onMaxCLLDropDownSelected() {
    widgets::KestPopUpButton* dropDown = m_view->maxCllDropDown;
    const QString title = dropDown->titleOfSelectedItem();
    // The pop-up's own title cannot serve here, as it already shows the new pick; the comparison
    // needs the title stored at the last change.
    if (title.isEmpty() || title == m_shownMaxCllTitle) return;
    handleMaxCLLDropDownSelection(title);
}

// Selects the entry by its title and shows the PQ table belonging to it. With equal titles the
// first one wins; a title not in the list leaves position at 0, the place of the first entry.
void ValidationResultViewController::handleMaxCLLDropDownSelection(const QString& title) {
    widgets::KestPopUpButton* dropDown = m_view->maxCllDropDown;
    int position = 0;
    for (int index = 0; index < dropDown->numberOfItems(); ++index) {
        if (dropDown->itemTitleAtIndex(index) == title) {
            dropDown->selectItemAtIndex(index);
            dropDown->setTitle(title);
            // Takes off the separator: the entry at index 3 is the third title, position 2.
            position = index - 1;
            break;
        }
    }
    m_shownMaxCllTitle = title;
    updateGraphBackgroundImage();
    const std::int32_t option = m_inputs.lastCalibration ? m_inputs.lastCalibration->iInputHDROption : 0;
    // When no table belongs to this option and position, the curve and m_shownPqTable stay as they
    // were.
    if (const auto choice = pqTableFor(option, position)) showPqTable(*choice);
}

// Saves through the port and tells the user the outcome. Without saveReport nothing happens;
// without the notice or error port the outcome goes to the log alone.
void ValidationResultViewController::saveReportAction() {
    if (!m_ports.saveReport) return;
    // Named at the save, so that the name's time is the report's.
    if (m_ports.defaultReportName) m_reportName = m_ports.defaultReportName();
    // The report's patch pages show the set the colour bars show.
    const report::ReportWriteResult written = m_ports.saveReport(*m_result, m_reportName, m_inputs.patchSet());
    if (written.ok) {
        LV_LOG("The report was written to %s", written.path.toUtf8().constData());
        if (!m_ports.showNotice) return;
        QString notice = localizedString(QStringLiteral("T_REPORT_SAVED_AT")).arg(written.path);
        // A report that was written but could not be shown still counts as saved; the notice just
        // gains a second line.
        if (!written.shown) notice += QLatin1Char('\n') + localizedString(QStringLiteral("T_REPORT_NO_VIEWER"));
        m_ports.showNotice(notice);
        return;
    }
    LV_LOG("The report was not written: %s", written.error.toUtf8().constData());
    if (m_ports.showError) {
        m_ports.showError(localizedString(QStringLiteral("T_REPORT_NOT_SAVED")) + QLatin1Char('\n') + written.error);
    }
}

void ValidationResultViewController::gotoMainAction() {
    if (m_ports.disablePictureModeChangeOnValidationSuccess) m_ports.disablePictureModeChangeOnValidationSuccess();
    // Closing comes last because it destroys this screen: no member may be touched after it.
    if (m_ports.closeResultUI) m_ports.closeResultUI();
}

}  // namespace app::validationresult
