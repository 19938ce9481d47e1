/*
 * Lays out the set-up page that two tabs share and keeps it in step with a tab state. The
 * constructor makes the children at fixed positions. From then on data runs in two directions:
 * connectTargetMenus sends the user's choices and clicks to the state, and showState copies the
 * state's values back onto the children. The view makes no decisions about the values. Show and
 * hide events reach the owner through two optional callbacks, and the pointer helpers put hover
 * looks right around those moments.
 */
#include "screens/lut3d_hdr/SetupTabView.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include "report/KestCIChartView.h"
#include "screens/lut3d_hdr/SetupTabState.h"
#include "screens/setup/SetupImages.h"
#include "screens/setup/SetupLayoutKit.h"
#include "screens/setup/SetupTabCommon.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"
#include "widgets/Localiser.h"
#include "widgets/Theme.h"

namespace app::lut3d_hdr {

using widgets::localizedString;

namespace {

constexpr int kRightColumn = 600;
constexpr int kSetupRowHeight = 30;
constexpr int kPopUpWidth = 260;
constexpr int kSummaryTop = 40;
constexpr int kSummaryCaptionWidth = 130;
constexpr int kSummaryValueWidth = 200;
constexpr int kChartTop = 250;
constexpr int kChartSize = 170;
// The preview starts at 600 + 170 + 10 = 780 and is 170 wide, so it ends at 950, just inside the
// view's 960.
constexpr int kPreviewLeft = kRightColumn + kChartSize + 10;
constexpr int kCalibratorTop = 590;

}  // namespace

SetupTabView::SetupTabView(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    resize(kWidth, kHeight);
    QPalette colours = palette();
    // Qt hands a palette down to child widgets, so labels made below take this text colour unless
    // they set their own.
    colours.setColor(QPalette::WindowText, widgets::theme().primaryText);
    colours.setColor(QPalette::Window, widgets::theme().windowBackground);
    setPalette(colours);

    pictureModeLabel = setup::caption(this, "m_PictureModeLabel", QStringLiteral("T_PICTURE_MODE"),
                                      {kLeftColumn, 10, kPopUpWidth, kSetupRowHeight});
    pictureModePopUp = setup::named<widgets::KestPopUpButton>(this, "m_PictureModeComboBox",
                                                              {kLeftColumn, 40, kPopUpWidth, kSetupRowHeight});
    // This starts at 24 + 260 + 16 = 300, beside the picture-mode column. It is only a starting
    // place, since showState moves the label and its pop-up on each refresh.
    colorGamutLabel = addLabel(QStringLiteral("m_ColorGamutTextField"),
                               {kLeftColumn + kPopUpWidth + 16, 10, kPopUpWidth, kSetupRowHeight},
                               localizedString(QStringLiteral("T_COLOR_GAMUT")));
    colorGamutPopUp = setup::named<widgets::KestPopUpButton>(
        this, "m_ColorGamutComboBox", {kLeftColumn + kPopUpWidth + 16, 40, kPopUpWidth, kSetupRowHeight});
    setup::caption(this, "m_CalibratorLabel", QStringLiteral("T_CALIBRATOR"),
                   {kLeftColumn, kCalibratorTop, kPopUpWidth, kSetupRowHeight});
    calibratorPopUp = setup::named<widgets::KestPopUpButton>(
        this, "m_CalibratorListPopUp", {kLeftColumn, kCalibratorTop + kSetupRowHeight, kPopUpWidth, kSetupRowHeight});
    const setup::BottomButtons buttons = setup::layBottomButtons(*this);
    calibrateButton = buttons.start;
    resetButton = buttons.reset;
    reservationButton = buttons.reservation;

    // The values start at 600 + 130 + 10 = 740 and end at 940. The order of the labels must match
    // the array of lines in showState, which fills them by index.
    summary = setup::laySummaryRows(*this, {kRightColumn, kSummaryTop, kSummaryCaptionWidth, kSetupRowHeight},
                                    kRightColumn + kSummaryCaptionWidth + 10, kSummaryValueWidth, kSetupRowHeight);
    chart = setup::named<report::KestCIChartView>(this, "m_CIEChartView",
                                                  {kRightColumn, kChartTop, kChartSize, kChartSize});
    preview = setup::named<QLabel>(this, "m_previewImage", {kPreviewLeft, kChartTop, 170, kChartSize});
    // The pixmap is stretched to fill the square label, so a picture that is not square loses its
    // proportions.
    preview->setScaledContents(true);

    brightnessCaption = setup::caption(this, "m_BrightnessLabel", QStringLiteral("T_BRIGHTNESS"),
                                       {kLeftColumn, 74, kPopUpWidth, 18});
    brightnessView = setup::named<QWidget>(this, "m_BrightnessView", {kLeftColumn, 90, 460, 75});
    brightnessField = setup::named<widgets::KestTextField>(this, "m_BrightnessTextField",
                                                           {kLeftColumn + 470, 110, 60, kSetupRowHeight});

    // The switch and both coordinate entries are children of this widget. Their positions count
    // from its corner, and showState hides or shows all three by this one widget.
    whitePointBase = setup::named<QWidget>(this, "m_objViewWhitePointXYBase", {kLeftColumn, 520, 560, 30});
    manualWhitePointButton = new QPushButton(whitePointBase);
    manualWhitePointButton->setObjectName(QStringLiteral("m_objManualWhitePointRadioButton"));
    manualWhitePointButton->setGeometry(0, 0, 240, 24);
    // Being checkable makes the clicked signal carry the new on or off value, which
    // connectTargetMenus passes to the state.
    manualWhitePointButton->setCheckable(true);
    manualWhitePointButton->setFlat(true);
    manualWhitePointButton->setIconSize(QSize(18, 18));
    manualWhitePointButton->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: rgb(153, 153, 155); border: none; }"));
    manualWhitePointButton->setText(localizedString(QStringLiteral("T_USE_MANUAL_WHITE_POINT")));
    setup::showManualWhitePointSwitchState(*manualWhitePointButton, false);
    // QLineEdit::setText also clears the selection and the undo history, so the comparison keeps
    // those too when a refresh brings the same text. The rule is a replaceable function, and
    // showState goes through it for both white-point entries.
    showEntryText = [](QLineEdit& field, const QString& text) {
        if (field.text() != text) field.setText(text);
    };
    whitePointX = setup::named<widgets::KestTextField>(whitePointBase, "m_objTextFieldWhitePointX", {260, 0, 80, 24});
    whitePointY = setup::named<widgets::KestTextField>(whitePointBase, "m_objTextFieldWhitePointY", {350, 0, 80, 24});

    contrastView = setup::named<QWidget>(this, "m_ContrastRatioCustomView", {kLeftColumn, 560, 560, 40});
    modeDescription = addLabel(QStringLiteral("m_CalibrationModeDescription"), {kLeftColumn, 470, 560, 24});
}

// The view becomes the label's Qt parent and deletes it, so callers must not. Without a text the
// label starts empty, as the mode description does until the tab's controller fills it.
QLabel* SetupTabView::addLabel(const QString& name, const QRect& geometry, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

void SetupTabView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // An image used as a brush repeats across the filled area, so a small picture covers the whole
    // view without being stretched.
    painter.fillRect(rect(), QBrush(setup::setupImage(QStringLiteral("body_bg.png"))));
}

// Events the window system sends (a minimised or restored window) are not the tab's.
void SetupTabView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The base class handles the event before the callback runs. An empty callback is skipped,
    // which lets an owner detach itself by setting it to nullptr.
    if (!event->spontaneous() && willAppear) willAppear();
}

void SetupTabView::hideEvent(QHideEvent* event) {
    // Here the callback comes before the base class, the reverse of showEvent, so the owner acts
    // before the hiding is handled.
    if (!event->spontaneous() && willDisappear) willDisappear();
    QWidget::hideEvent(event);
}

// Works out hover from the cursor's present position instead of waiting for the pointer to enter.
// This matters when the view appears beneath a pointer that is not moving.
void SetupTabView::renewButtonHoverAreas() {
    for (widgets::KestCustomButton* button : {calibrateButton, resetButton}) {
        // The cursor position is global, so it is first mapped into the button's own coordinates.
        // A button that is not visible never counts as under the pointer, even if its rectangle
        // would contain the point.
        const bool under = button->isVisible() && button->rect().contains(button->mapFromGlobal(QCursor::pos()));
        // As on entering: a disabled button or one not tracking is not hovered.
        button->hover().setPointerInView(under && button->isEnabled() && button->hoverTracking());
    }
}

void SetupTabView::clearPointerLooks() {
    colorGamutPopUp->unHighlightPopUpButtonUI();
    calibrateButton->resetButtonState();
    resetButton->resetButtonState();
}

// The white-point entries are left out here because showState switches their hover tracking
// together with their enabled state.
void SetupTabView::setTracking(bool on) {
    pictureModePopUp->setTracking(on);
    colorGamutPopUp->setTracking(on);
    calibrateButton->setHoverTracking(on);
    calibratorPopUp->setTracking(on);
    resetButton->setHoverTracking(on);
}

// Keeps "no choice" apart from an empty title: a chosen item without text still gives a value,
// holding an empty string.
std::optional<QString> SetupTabView::chosenInstrument() const {
    const QAction* chosen = calibratorPopUp->selectedItem();
    return chosen != nullptr ? std::optional<QString>(chosen->text()) : std::nullopt;
}

// The view is the context of each connection, so they end when it is deleted. The lambdas hold the
// state by reference, so it must stay alive for as long as these controls can still send signals.
void connectTargetMenus(SetupTabView& view, SetupTabState& state) {
    widgets::KestPopUpButton* pictureModes = view.pictureModePopUp;
    QObject::connect(pictureModes, &widgets::KestPopUpButton::actionTriggered, &view, [pictureModes, &state] {
        // The picture mode is sent by its title, and nothing is sent when no item is selected.
        if (const QAction* chosen = pictureModes->selectedItem()) state.onPictureModeSelection(chosen->text());
    });
    widgets::KestPopUpButton* gamuts = view.colorGamutPopUp;
    // The gamut is sent as a row index, not a title, so the number has meaning only against the
    // rows that showState last filled in.
    QObject::connect(gamuts, &widgets::KestPopUpButton::actionTriggered, &view,
                     [gamuts, &state] { state.chooseGamutEntry(gamuts->indexOfSelectedItem()); });
    QObject::connect(view.resetButton, &widgets::KestCustomButton::actionTriggered, &view,
                     [&state] { state.onResetBtnClicked(); });
    // Qt sends clicked for a click but not for setChecked, so changing the check mark from code
    // does not come back as a user's choice. The toggled signal would.
    QObject::connect(view.manualWhitePointButton, &QPushButton::clicked, &view,
                     [&state](bool on) { state.onManualWhitePointSelected(on); });
    QObject::connect(view.calibrateButton, &widgets::KestCustomButton::actionTriggered, &view,
                     [&state] { state.onCalibrationBtnClicked(); });
    widgets::KestCustomButton* reserve = view.reservationButton;
    QObject::connect(reserve, &widgets::KestCustomButton::actionTriggered, &view, [reserve, &state] {
        // The hover flag is cleared before the state acts, so the button no longer counts as
        // hovered however long that call runs or whatever it opens.
        reserve->setMousePointerInView(false);
        state.onReserveButtonClicked();
    });
}

// The title is set after the rows, so the state's title has the last word over whatever filling
// the menu leaves there.
void showPopUp(widgets::KestPopUpButton& popUp, const QStringList& titles, const QString& title, bool enabled) {
    popUp.fillWithChoices(titles, title);
    popUp.setTitle(title);
    popUp.setEnabled(enabled);
}

// Writes the whole shared part of the state on each call instead of tracking what changed, so
// callers may run it after any change. The state is const here: nothing is written back to it.
void SetupTabView::showState(const SetupTabState& state) {
    // The instrument list lost its last entry since the last showing: an open menu of it closes first.
    if (state.calibratorPopUp.menuTrackingCancelled != m_calibratorMenuCancels) {
        // The state holds a running count and the view remembers the last one it showed. If the
        // state says 3 and the view holds 2, the open menu closes once and 3 is kept, so the next
        // refresh with 3 leaves a reopened menu alone.
        m_calibratorMenuCancels = state.calibratorPopUp.menuTrackingCancelled;
        if (calibratorPopUp->menu()->isVisible()) calibratorPopUp->menu()->hide();
    }
    showPopUp(*calibratorPopUp, state.calibratorPopUp.titles, state.calibratorPopUp.title, state.calibratorPopUp.enabled);
    showPopUp(*pictureModePopUp, state.pictureModePopUp.titles, state.pictureModePopUp.title, state.pictureModePopUp.enabled);
    pictureModePopUp->setVisible(state.pictureModeShown);
    pictureModeLabel->setVisible(state.pictureModeShown);
    // The picture-mode column collapses with its width; the gamut column follows it.
    const int gamutLeft = kLeftColumn + (state.pictureModeLabelWidth > 0.0 ? kPopUpWidth : 0) +
                          static_cast<int>(state.colorGamutLeadingSpacing);
    // With a positive label width and a spacing of 16 this gives 24 + 260 + 16 = 300, the
    // constructor's position. With width and spacing both 0 it gives 24, the left edge. The width
    // only decides whether the column counts, and a fractional spacing is cut to whole pixels.
    colorGamutLabel->move(gamutLeft, colorGamutLabel->y());
    colorGamutPopUp->move(gamutLeft, colorGamutPopUp->y());
    showPopUp(*colorGamutPopUp, state.colorGamutPopUp.titles, state.colorGamutPopUp.title, state.colorGamutPopUp.enabled);
    colorGamutPopUp->setVisible(state.colorGamutShown);
    colorGamutLabel->setVisible(state.colorGamutShown);
    colorGamutLabel->setEnabled(state.colorGamutPopUp.enabled);
    calibrateButton->setMbIsEnabled(state.calibrateEnabled);
    reservationButton->setMbIsEnabled(state.reservationEnabled);
    reservationButton->setHidden(!state.reservationShown);
    const QString lines[6] = {state.summary.brightness, state.summary.colorTemp, state.summary.gamma,
                              state.summary.red,        state.summary.green,     state.summary.blue};
    // Both arrays have six entries in the same order, so a line added to one must be added to the
    // other at the same index.
    for (std::size_t i = 0; i < summary.size(); ++i) summary[i]->setText(lines[i]);
    // The same white point and triangle are passed for the result and for the target. Only the
    // drawResult and drawTarget flags tell the two apart.
    chart->updateCIChart(QPointF(state.chart.whitePoint.x, state.chart.whitePoint.y), state.chart.drawResult,
                         state.chart.triangle, state.chart.drawResult,
                         QPointF(state.chart.whitePoint.x, state.chart.whitePoint.y), state.chart.drawTarget,
                         state.chart.triangle, state.chart.drawTarget);
    // Without a picture in the state the label keeps the one it showed before; it is not cleared.
    if (state.preview) preview->setPixmap(QPixmap::fromImage(*state.preview));
    whitePointBase->setVisible(state.whitePointAreaShown);
    setup::showManualWhitePointSwitchState(*manualWhitePointButton, state.manualWhitePointOn);
    // Calling an empty std::function throws, so an owner that clears it simply leaves the entries'
    // texts untouched.
    if (showEntryText) {
        showEntryText(*whitePointX, state.whitePointXText);
        showEntryText(*whitePointY, state.whitePointYText);
    }
    for (widgets::KestTextField* field : {whitePointX, whitePointY}) {
        field->setEnabled(state.whitePointFieldsEnabled);
        field->setHoverTracking(state.whitePointFieldsEnabled);
    }
    contrastView->setVisible(state.contrastAreaShown);
}

}  // namespace app::lut3d_hdr
