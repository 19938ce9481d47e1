/*
 * Shows a finished calibration: a table of target, result and deviation, the chromaticity chart, a
 * preview picture and the buttons that lead on. The constructor builds the empty widgets, then
 * fills them from the ports, and after that registers for calibrator changes and schedules the end
 * of the picture-mode flag. Ports that are read through the ask helper fall back to a default when
 * unset. Delayed tasks and callbacks check a weak pointer to the alive flag, so they do nothing
 * after the screen is gone. The Validation button state is worked out again whenever calibrators
 * change or the view appears.
 */
#include "screens/result/CalibrationResultViewController.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QStackedWidget>

#include "shell/Ports.h"
#include "platform/Logger.h"
#include "report/GraphAxes.h"
#include "report/KestCIChartView.h"
#include "screens/result/PortCalls.h"
#include "screens/result/ResultTextColours.h"
#include "shell/window/ShowWatcher.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestView.h"
#include "widgets/Localiser.h"

namespace app::result {

namespace {

using widgets::KestAttributedTextField;
using widgets::KestCustomButton;

// Must equal the number of page names listed in build().
constexpr int kTabPages = 4;
const QColor kBackground(38, 41, 44);
const QColor kButtonFill(62, 66, 71);
const QColor kButtonDisabledFill(46, 49, 53);

// Table geometry: a caption column and three value columns.
constexpr int kTableX = 40;
constexpr int kTableY = 60;
constexpr int kTableCaptionWidth = 170;
constexpr int kColumnWidth = 150;
constexpr int kTableRowHeight = 34;
constexpr int kBottomButtonsMargin = 58;

// The object name lets a widget be found by name. With a null parent the caller has to hand the
// widget to an owner.
template <class Widget>
Widget* named(const char* name, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

KestAttributedTextField* text(const char* name, QWidget* parent, const QColor& colour) {
    auto* field = named<KestAttributedTextField>(name, parent);
    // A text longer than its field wraps inside it rather than running into the next column.
    field->setWordWrap(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, colour);
    field->setPalette(palette);
    return field;
}

// The raw text and the shown text are the same here, as a value needs no translation.
void showValue(KestAttributedTextField* field, const QString& value) {
    field->updateRawText(value);
    field->setText(value);
}

// The raw text keeps the untranslated key while the field shows its translation.
void showKey(KestAttributedTextField* field, const QString& key) {
    field->updateRawText(key);
    field->setText(widgets::localizedString(key));
}

KestCustomButton* button(const char* name, const char* key, QWidget* parent) {
    auto* result = named<KestCustomButton>(name, parent);
    result->setXibLocKey(QString::fromLatin1(key));
    result->setNormalColor(kButtonFill);
    result->setTextColor(kValueWhite);
    result->setDisableColor(kButtonDisabledFill);
    return result;
}

// Calls the port, or answers the fallback when the port is empty. The result type is deduced from
// the fallback, which is why callers write a typed zero such as std::int32_t{0}.
template <class Result, class Port>
Result ask(const Port& port, Result fallback) {
    return port ? port() : fallback;
}

}  // namespace

// The order matters: setupUI() writes into widgets that build() creates, and the observer and
// timer come after both so that they find a complete screen.
CalibrationResultViewController::CalibrationResultViewController(ResultScreenPorts ports,
                                                                 platform::NotificationCenter* local)
    : m_ports(std::move(ports)), m_local(local) {
    ports::audit("ResultScreenPorts", m_ports);
    build();
    // viewDidLoad
    m_bIsCalibrationresultViewAlreadyOpened = true;
    callIfSet(m_ports.removeMainWindowAnimation);
    setupUI();
    if (m_local) {
        // Without a notification centre the button state is refreshed just by the constructor and
        // viewWillAppear().
        m_observer = m_local->addObserver("CalibratorListUpdated", [this, alive = std::weak_ptr<bool>(m_alive)](
                                                                       const platform::Notification&) {
            if (alive.expired()) return;
            updateValidationButtonState();
            updateCalibratorListPopUp();
        });
    }
    // The callback answers true when a matching instrument has been found or the screen is gone,
    // and false after the missing instrument has been reported.
    if (ask(m_ports.isAutoAppRequest, false)) {
        // The validation follows only with an instrument attached; a screen already gone checks nothing.
        callIfSet(m_ports.automatedResultShown, [this, alive = std::weak_ptr<bool>(m_alive)] {
            return alive.expired() || handleProfileSavedOnValidationClicked();
        });
    }
    // Ends the flag even if the user presses nothing. The leaving buttons and the destructor clear
    // it as well, so clearing it more than once is normal.
    later(kPictureModeFlagLife, [this] { disbaleSetPictureModeChangeOnCalibrationSuccess(); });
    updateValidationButtonState();
}

CalibrationResultViewController::~CalibrationResultViewController() {
    *m_alive = false;
    m_bIsCalibrationresultViewAlreadyOpened = false;
    // Needed here because the screen can go before the timer fires, and the timer's task then
    // finds the alive flag expired and does nothing.
    disbaleSetPictureModeChangeOnCalibrationSuccess();
    if (m_local && m_observer) m_local->removeObserver(m_observer);
}

// Creates, places and connects the widgets without any result values. The root widget owns the
// rest through Qt's parent links, so the raw member pointers are valid as long as the view exists.
void CalibrationResultViewController::build() {
    m_view = std::make_unique<QWidget>();
    QWidget* root = m_view.get();
    root->setObjectName(QStringLiteral("CalibrationResultViewController"));
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, kBackground);
    root->setPalette(palette);
    // The main window's screen area below its title bar.
    root->resize(1100, 690);

    // Column 0 is the wider caption column and row 0 the header row. For example column 2, row 1
    // lands at x = 40 + 170 + 150 = 360 and y = 60 + 34 = 94, 150 wide and 34 high.
    const auto place = [](QWidget* widget, int column, int row) {
        const int x = column == 0 ? kTableX : kTableX + kTableCaptionWidth + (column - 1) * kColumnWidth;
        widget->setGeometry(x, kTableY + row * kTableRowHeight, column == 0 ? kTableCaptionWidth : kColumnWidth,
                            kTableRowHeight);
    };
    const char* headers[] = {"T_TARGET", "T_RESULT", "T_DEVIATION"};
    for (int column = 1; column <= 3; ++column) {
        // The three headers share one object name, so the name alone does not tell them apart.
        auto* header = text("m_objLblHeader", root, kCaptionGrey);
        showKey(header, QString::fromLatin1(headers[column - 1]));
        place(header, column, 0);
    }
    auto* brightnessCaption = text("m_objLblBrightnessCaption", root, kCaptionGrey);
    showKey(brightnessCaption, QStringLiteral("T_BRIGHTNESS"));
    place(brightnessCaption, 0, 1);
    auto* temperatureCaption = text("m_objLblColorTemperatureCaption", root, kCaptionGrey);
    showKey(temperatureCaption, QStringLiteral("T_COLOR_TEMPERATURE"));
    place(temperatureCaption, 0, 2);
    m_objLblGamma = text("m_objLblGamma", root, kCaptionGrey);
    place(m_objLblGamma, 0, 3);

    // Holds the addresses of the member pointers, so the loop below can assign the members
    // themselves. The table of names must keep the same row and column order.
    KestAttributedTextField** rows[3][3] = {
        {&m_objLblTargetBrightness, &m_objLblCurrentBrightness, &m_objLblDeviationBrightness},
        {&m_objLblTargetColorTemperature, &m_objLblCurrentColorTemperature, &m_objLblDeviationColorTemperature},
        {&m_objLblTargetGamma, &m_objLblCurrentGamma, &m_objLblDeviationGamma}};
    const char* names[3][3] = {
        {"m_objLblTargetBrightness", "m_objLblCurrentBrightness", "m_objLblDeviationBrightness"},
        {"m_objLblTargetColorTemperature", "m_objLblCurrentColorTemperature", "m_objLblDeviationColorTemperature"},
        {"m_objLblTargetGamma", "m_objLblCurrentGamma", "m_objLblDeviationGamma"}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            *rows[row][column] = text(names[row][column], root, kValueWhite);
            place(*rows[row][column], column + 1, row + 1);
        }
    }
    m_objHDRGammaEOTFView = named<widgets::KestView>("m_objHDRGammaEOTFView", root);
    // Takes the row under the three value rows, at y = 60 + 4 * 34 = 196, across the full table
    // width of 170 + 3 * 150 = 620.
    m_objHDRGammaEOTFView->setGeometry(kTableX, kTableY + 4 * kTableRowHeight, kTableCaptionWidth + 3 * kColumnWidth,
                                       kTableRowHeight);
    m_ObjHDRGamaEOFT = text("m_ObjHDRGamaEOFT", m_objHDRGammaEOTFView, kValueWhite);
    m_ObjHDRGamaEOFT->setGeometry(0, 0, kTableCaptionWidth + 3 * kColumnWidth, kTableRowHeight);
    // Hidden from the start and not kept in a member; it can be reached by its object name alone.
    named<KestAttributedTextField>("m_objLblGamutMappingText", root)->hide();

    m_objCalibrationTabs = named<QStackedWidget>("m_objCalibrationTabs", root);
    m_objCalibrationTabs->setGeometry(kTableX, 250, 944, 300);
    // The order here is the page index that setupUI() selects, so it must agree with what
    // resultTabPage() answers.
    const char* pages[kTabPages] = {"m_objCalibrationTabDICOM", "m_objCalibrationTab1DLUT", "m_objCalibrationTab3DLUT",
                                    "m_objCalibrationTabHDR"};
    // Made without a parent because addWidget() gives the page to the stacked widget.
    for (const char* page : pages) m_objCalibrationTabs->addWidget(named<QWidget>(page, nullptr));
    // The chart and the preview belong to the root and not to a tab page, so they stay visible
    // whichever page is chosen. Being created after the tabs, they are stacked above them.
    m_CIEChartView = named<report::KestCIChartView>("m_CIEChartView", root);
    // The chart's overlays match its picture at its natural size.
    m_CIEChartView->setGeometry(kTableX, 270, report::axes::kChartViewWidth, report::axes::kChartViewHeight);
    m_previewImage = named<QLabel>("m_previewImage", root);
    m_previewImage->setGeometry(kTableX + report::axes::kChartViewWidth + 40, 270, 300, 200);
    m_previewImage->setScaledContents(true);

    m_BeforeBtn = button("m_BeforeBtn", "T_BEFORE", root);
    m_BeforeBtn->setGeometry(kTableX + report::axes::kChartViewWidth + 40, 490, 130, 30);
    m_AfterBtn = button("m_AfterBtn", "T_AFTER", root);
    m_AfterBtn->setGeometry(kTableX + report::axes::kChartViewWidth + 180, 490, 130, 30);
    m_ValidationBtn = button("m_ValidationBtn", "T_VALIDATION", root);
    m_GotoMainBtn = button("m_GotoMainBtn", "T_MAIN", root);
    // Kept at the bottom of whatever area the window gives the screen.
    const auto placeBottomButtons = [this, root] {
        // At the starting height of 690 this gives y = 690 - 58 = 632.
        const int y = root->height() - kBottomButtonsMargin;
        m_ValidationBtn->setGeometry(704, y, 140, 30);
        m_GotoMainBtn->setGeometry(854, y, 140, 30);
    };
    // Called once by hand, since the root got its first size before the resize hook below exists.
    placeBottomButtons();
    app::window::onEachResize(root, placeBottomButtons);

    QObject::connect(m_BeforeBtn, &widgets::PaintedButton::actionTriggered, root, [this] { btnBeforeClicked(); });
    QObject::connect(m_AfterBtn, &widgets::PaintedButton::actionTriggered, root, [this] { btnAfterClicked(); });
    QObject::connect(m_ValidationBtn, &widgets::PaintedButton::actionTriggered, root,
                     [this] { btnValidationClicked(); });
    QObject::connect(m_GotoMainBtn, &widgets::PaintedButton::actionTriggered, root, [this] { btnGoToMainClicked(); });
}

// Reads the ports, works out the texts once and spreads them over the fields. The result and the
// texts are kept in members because the chart and the preview use them afterwards.
void CalibrationResultViewController::setupUI() {
    hideHDRGammaEOTFView(true, 0);
    // While the picture-mode flag is set, the result kept aside is shown instead of the current
    // one. If the chosen port is missing, the record is all zero.
    m_result = ask(m_ports.isPictureModeChangeOnCalibrationSuccess, false)
                   ? ask(m_ports.keptResult, CalibrationResultInfo{})
                   : ask(m_ports.currentResult, CalibrationResultInfo{});
    const auto target = m_ports.currentTarget ? m_ports.currentTarget() : nullptr;
    // A default target replaces a missing one, so the text code needs no null check.
    const MainViewData none{};
    const std::int32_t mode = ask(m_ports.currentCalibrationMode, std::int32_t{0});
    m_texts = resultScreenTexts(m_result, target ? *target : none, mode, ask(m_ports.showTargetBrightnessHDR, false));

    showValue(m_objLblTargetBrightness, m_texts.targetBrightness);
    showValue(m_objLblCurrentBrightness, m_texts.currentBrightness);
    showValue(m_objLblDeviationBrightness, m_texts.brightnessDeviation);
    showValue(m_objLblTargetColorTemperature, m_texts.targetColorTemp);
    showValue(m_objLblCurrentColorTemperature, m_texts.currentColorTemp);
    showValue(m_objLblDeviationColorTemperature, m_texts.colorTempDeviation);
    showKey(m_objLblGamma, m_texts.gammaCaptionKey);
    showValue(m_objLblTargetGamma, m_texts.targetGamma);
    showValue(m_objLblCurrentGamma, m_texts.currentGamma);
    showValue(m_objLblDeviationGamma, m_texts.gammaDeviation);
    // An empty text leaves the field as it is; whether the row is visible is decided separately on
    // the next line.
    if (!m_texts.averageDeltaITP.isEmpty()) showValue(m_ObjHDRGamaEOFT, m_texts.averageDeltaITP);
    hideHDRGammaEOTFView(!m_texts.deltaITPRowShown, m_texts.separatorConstant);

    m_objCalibrationTabs->setCurrentIndex(resultTabPage(mode, ask(m_ports.isGamutMappingSRGBMonitor, false)));
    // Both updates come last: the chart needs m_result, and the preview needs m_result and the
    // picture name in m_texts.
    updateChartView();
    updatePreview();
}

int CalibrationResultViewController::tabPage() const { return m_objCalibrationTabs->currentIndex(); }

// The height is just remembered here; no widget is resized.
void CalibrationResultViewController::hideHDRGammaEOTFView(bool hide, int separatorHeight) {
    m_objHDRGammaEOTFView->setHidden(hide);
    m_separatorConstant = separatorHeight;
}

// Asks for the target again instead of taking it from setupUI(), and uses a default one when there
// is none.
void CalibrationResultViewController::updateChartView() {
    const auto target = m_ports.currentTarget ? m_ports.currentTarget() : nullptr;
    const MainViewData none{};
    const MainViewData& data = target ? *target : none;
    m_CIEChartView->updateCIChart(QPointF(m_result.fWhitePointX, m_result.fWhitePointY), true, m_result.stPrimaries,
                                  true, QPointF(data.whitePoint.x, data.whitePoint.y), false, data.targetCoords,
                                  false);
}

void CalibrationResultViewController::updatePreview() {
    // Without the port the preview label stays empty.
    if (!m_ports.preview) return;
    // Brace initialisation refuses an implicit integer-to-float narrowing, hence the cast of the
    // colour temperature.
    const _SMOCAParamSet parameters{m_result.fResultBrightness, static_cast<float>(m_result.iResultColorTemp),
                                    m_result.fTargetGamma};
    const auto image = m_ports.preview(m_texts.previewImage.toStdString(), parameters);
    // When no picture comes back, the label keeps what it had.
    if (image) m_previewImage->setPixmap(QPixmap::fromImage(*image));
}

// Calibrators may have come or gone while the view was not showing.
void CalibrationResultViewController::viewWillAppear() { updateValidationButtonState(); }

// Hover tracking is more than a visual effect for Before and After: beforeAfter() ignores a click
// on a button whose tracking is off, so turning it off here also blocks those two.
void CalibrationResultViewController::enableTracking(bool on) {
    for (KestCustomButton* each : {m_ValidationBtn, m_GotoMainBtn, m_BeforeBtn, m_AfterBtn}) {
        each->setHoverTracking(on);
    }
}

void CalibrationResultViewController::updateValidationButtonState() {
    // Validation needs both a connected calibrator and data of a last calibration. A missing port
    // counts as none, which disables the button.
    const bool enabled = ask(m_ports.numberOfConnectedCalibrators, std::int32_t{0}) >= 1 && m_ValidationBtn &&
                         ask(m_ports.isLastCalibratedDataAvailable, false);
    if (m_ValidationBtn) m_ValidationBtn->setMbIsEnabled(enabled);
}

void CalibrationResultViewController::updateCalibratorListPopUp() {
    // A match is remembered: once one has been found, later calls return without an error even if
    // the port then answers false.
    if (ask(m_ports.findsMatchingCalibrator, false)) m_isCalibratorConnected = true;
    if (m_isCalibratorConnected) return;
    const std::string message =
        widgets::localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_METER")).toStdString();
    // An automated request ends with the error as its reply, as the run screens' errors do.
    if (m_ports.reportAutomatedRunError && m_ports.reportAutomatedRunError(message)) return;
    callIfSet(m_ports.showErrorDialog, message);
}

// More than a query: when no matching calibrator has been found, it also reports the error before
// answering false. Both the Validation button and the automated run depend on that.
bool CalibrationResultViewController::handleProfileSavedOnValidationClicked() {
    updateCalibratorListPopUp();
    return m_isCalibratorConnected;
}

// Switches the monitor state and locks both buttons for a while, so that quick clicks cannot pile
// up state changes. Hover tracking serves as the lock: it is off while locked, and a click in that
// time is dropped.
void CalibrationResultViewController::beforeAfter(KestCustomButton* clicked, const std::function<int()>& change) {
    if (!clicked->hoverTracking()) return;
    m_BeforeBtn->setHoverTracking(false);
    m_AfterBtn->setHoverTracking(false);
    // The unlock relies on the postAfter port; without it tracking stays off until
    // enableTracking(true) is called.
    later(kBeforeAfterLock, [this] {
        m_BeforeBtn->setHoverTracking(true);
        m_AfterBtn->setHoverTracking(true);
    });
    if (change) {
        const int code = change();
        // A non-zero code is logged and nothing else: the lock runs its time and the user sees no
        // error.
        if (code != 0) LV_LOG("Monitor state change answered %d", code);
    }
}

void CalibrationResultViewController::btnBeforeClicked() {
    beforeAfter(m_BeforeBtn, m_ports.setMonitorInPreCalibrationMode);
}

void CalibrationResultViewController::btnAfterClicked() {
    beforeAfter(m_AfterBtn, m_ports.setMonitorInPostCalibrationMode);
}

void CalibrationResultViewController::btnValidationClicked() {
    // Cleared before the instrument check, so the flag is off even when the validation does not
    // start.
    disbaleSetPictureModeChangeOnCalibrationSuccess();
    if (handleProfileSavedOnValidationClicked()) {
        callIfSet(m_ports.launchValidationProcessViewController, kValidationFromCalibrationResult);
    }
}

void CalibrationResultViewController::btnGoToMainClicked() {
    // Done before the close request, which may destroy this screen.
    disbaleSetPictureModeChangeOnCalibrationSuccess();
    callIfSet(m_ports.closeCalibrationResultUI);
}

// Despite its long name it does one thing: it sets the flag to false through the port. Calling it
// again has no further effect here.
void CalibrationResultViewController::disbaleSetPictureModeChangeOnCalibrationSuccess() {
    callIfSet(m_ports.setPictureModeChangeOnCalibrationSuccess, false);
}

void CalibrationResultViewController::later(platform::Clock::Duration delay, std::function<void()> task) {
    // Without a timer port the task is dropped, not run at once.
    if (!m_ports.postAfter) return;
    // The task itself may hold a plain pointer to this screen, because the alive check comes
    // before it runs. The weak pointer also keeps a waiting task from prolonging the life of the
    // flag.
    m_ports.postAfter(delay, [alive = std::weak_ptr<bool>(m_alive), task = std::move(task)] {
        if (!alive.expired()) task();
    });
}

}  // namespace app::result
