/*
 * Builds the widgets of the reservation pop-up in code and hands back pointers to the ones that
 * change later. buildReservationView lays out the root from top to bottom: the title, the target
 * and previous panels side by side, the result panel and the schedule row. Each builder creates
 * its widgets under a Qt parent, which owns them, and stores the pointers in the shared
 * ReservationOutlets, so the outlets are good only while the root's widgets live. Cells start as
 * "--" or empty and wait for data. Panel sizes are fixed from their layouts once the contents are
 * in, so the order within a builder matters.
 */
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "schedule/SchedulePeriods.h"
#include "settings/reservation/ReservationOutlets.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestMenuItem.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestView.h"
#include "widgets/Localiser.h"
#include "widgets/Theme.h"
#include "widgets/UIHelper.h"

namespace app::reservation {

namespace {

using widgets::KestAttributedTextField;
using widgets::KestView;

constexpr double kCaptionPoints = 12;
constexpr double kValuePoints = 12;
constexpr double kHeaderPoints = 13;
constexpr double kTitlePoints = 15;
constexpr int kMargin = 16;
constexpr QSize kMinimumSize(900, 560);
constexpr QSize kReserveButtonSize(120, 30);
constexpr QSize kListSize(180, 30);

// Red, green and blue go in on a scale of 0 to 255 but alpha on 0 to 1, so an opaque mid grey
// passes 128, 128, 128 and 1. setBackgroundColor takes no colour itself and so comes after the
// four parts are set.
void colourView(KestView& view, const QColor& colour) {
    view.setRed(static_cast<float>(colour.red()));
    view.setGreen(static_cast<float>(colour.green()));
    view.setBlue(static_cast<float>(colour.blue()));
    view.setAlpha(static_cast<float>(colour.alphaF()));
    view.setBackgroundColor();
}

void setTextColour(QWidget& widget, const QColor& colour) {
    // Works on a copy of the palette and sets it back, so the widget's other colour roles stay as
    // they were.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

// A label of the layout: a caption from a localisation key, or a cell with its layout text.
KestAttributedTextField* makeField(QWidget* parent, const QString& text, double points, const QColor& colour) {
    // The parent owns the field and deletes it; the pointers handed on from here must not be
    // deleted while it does.
    auto* field = new KestAttributedTextField(parent);
    field->setFont(widgets::UIHelper::getDesiredTypeFace(points, field->fontType()));
    field->setText(text);
    setTextColour(*field, colour);
    return field;
}

// The key is looked up once, when the caption is made, so a later change of language does not
// reach the text by this path.
KestAttributedTextField* makeCaption(QWidget* parent, const char* key, double points = kCaptionPoints) {
    return makeField(parent, widgets::localizedString(QString::fromLatin1(key)), points, widgets::theme().secondaryText);
}

// The "--" stands until a value is written, so a cell that is left alone shows as having no data.
KestAttributedTextField* makeCell(QWidget* parent) {
    return makeField(parent, QStringLiteral("--"), kValuePoints, widgets::theme().primaryText);
}

// A painted view reports no minimum size of its own: it takes its layout's,
// so that the layouts around it never squeeze its rows.
void keepLayoutSize(QWidget& view) {
    // The view must already have its layout and its contents: the hint is taken once, here, and
    // rows added afterwards would not raise the minimum.
    view.setMinimumSize(view.layout()->sizeHint());
}

KestView* makePanel(QWidget* parent) {
    auto* panel = new KestView(parent);
    colourView(*panel, widgets::theme().panelBackground);
    return panel;
}

// The eight rows of a target table; answers the cells in row order.
struct TargetRows {
    KestAttributedTextField* pictureModeCaption;
    KestAttributedTextField* colorTempCaption;
    KestAttributedTextField* gammaCaption;
    // Same order as kCaptions in addTargetRows: 0 is the picture mode, 7 is blue.
    KestAttributedTextField* cells[8];
};

TargetRows addTargetRows(QWidget& table) {
    auto* grid = new QGridLayout(&table);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(16);
    // The order is shared by three places: the caption indices 0, 3 and 4 below and the cell lists
    // in buildTargetPanel and buildPreviousPanel. Moving an entry without changing them would put
    // values beside the wrong captions.
    constexpr const char* kCaptions[] = {"T_PICTURE_MODE", "T_COLOR_GAMUT", "T_BRIGHTNESS", "T_COLOR_TEMPERATURE",
                                         "T_GAMMA",        "T_RED",         "T_GREEN",      "T_BLUE"};
    TargetRows rows{};
    KestAttributedTextField* captions[8];
    for (int row = 0; row < 8; ++row) {
        captions[row] = makeCaption(&table, kCaptions[row]);
        rows.cells[row] = makeCell(&table);
        grid->addWidget(captions[row], row, 0);
        grid->addWidget(rows.cells[row], row, 1);
    }
    // The value column takes the spare width, so the captions keep to their own size on the left.
    grid->setColumnStretch(1, 1);
    rows.pictureModeCaption = captions[0];
    rows.colorTempCaption = captions[3];
    rows.gammaCaption = captions[4];
    return rows;
}

QHBoxLayout* headerRow(KestAttributedTextField* caption, KestAttributedTextField* mode) {
    // The row has no parent yet; the caller has to add it to a panel's layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(mode);
    // The stretch holds the caption and the mode to the left. A widget added to the row after it
    // ends up at the right edge, which buildResultPanel uses for the completion time.
    row->addStretch();
    return row;
}

void buildTargetPanel(KestView& panel, ReservationOutlets& ui) {
    auto* layout = new QVBoxLayout(&panel);
    ui.m_goalCalibrationMode = makeCell(&panel);
    // The mode stands beside the heading, where an empty text suits better than the "--" of a
    // table cell.
    ui.m_goalCalibrationMode->setText(QString());
    layout->addLayout(headerRow(makeCaption(&panel, "T_RESERVATION_TARGET", kHeaderPoints), ui.m_goalCalibrationMode));
    auto* table = new QWidget(&panel);
    const TargetRows rows = addTargetRows(*table);
    ui.m_targetPictureModeLbl = rows.pictureModeCaption;
    ui.m_targetColorTempLbl = rows.colorTempCaption;
    ui.m_goalGammaLbl = rows.gammaCaption;
    // Addresses of the outlet pointers, so that the loop can fill the members themselves; the
    // order is that of the table's rows.
    KestAttributedTextField** cells[] = {&ui.m_goalPictureMode, &ui.m_goalColorGamut, &ui.m_goalBrightness,
                                         &ui.m_goalColorTemp,   &ui.m_goalGamma,      &ui.m_goalRed,
                                         &ui.m_goalGreen,       &ui.m_goalBlue};
    for (int row = 0; row < 8; ++row) *cells[row] = rows.cells[row];
    layout->addWidget(table);
    layout->addStretch();
    // Comes last, because the size is taken from what the layout holds at this point.
    keepLayoutSize(panel);
}

// Holds two alternatives in one column, the table of the previous target and a notice that there
// is none; the table is the one left showing here.
void buildPreviousPanel(KestView& panel, ReservationOutlets& ui) {
    auto* layout = new QVBoxLayout(&panel);
    ui.m_previousReservationTargetLabel = makeCaption(&panel, "T_PREVIOUS_RESERVATION", kHeaderPoints);
    ui.m_previousSavedCalibrationMode = makeCell(&panel);
    ui.m_previousSavedCalibrationMode->setText(QString());
    layout->addLayout(headerRow(ui.m_previousReservationTargetLabel, ui.m_previousSavedCalibrationMode));

    ui.m_previousReservationDataTable = new KestView(&panel);
    const TargetRows rows = addTargetRows(*ui.m_previousReservationDataTable);
    ui.m_previouslySavedPictureModeLbl = rows.pictureModeCaption;
    ui.m_previouslySavedColorTempLbl = rows.colorTempCaption;
    ui.m_previouslySavedGammaLbl = rows.gammaCaption;
    KestAttributedTextField** cells[] = {&ui.m_previouslySavedPictureMode, &ui.m_previouslySavedColorGamut,
                                         &ui.m_previouslySavedBrightness,  &ui.m_previouslySavedColorTemp,
                                         &ui.m_previouslySavedGamma,       &ui.m_previouslySavedRed,
                                         &ui.m_previouslySavedGreen,       &ui.m_previouslySavedBlue};
    for (int row = 0; row < 8; ++row) *cells[row] = rows.cells[row];
    // The table is a painted view as well, so its own minimum has to be set before the panel's,
    // whose hint is worked out from it.
    keepLayoutSize(*ui.m_previousReservationDataTable);
    layout->addWidget(ui.m_previousReservationDataTable);

    ui.m_noReservationCustomView = new KestView(&panel);
    auto* noneLayout = new QVBoxLayout(ui.m_noReservationCustomView);
    auto* none = makeCaption(ui.m_noReservationCustomView, "T_NO_PREVIOUS_RESERVATION", kHeaderPoints);
    none->setAlignment(Qt::AlignCenter);
    noneLayout->addWidget(none);
    keepLayoutSize(*ui.m_noReservationCustomView);
    // A hidden widget takes no room in a layout, so the panel's minimum size below counts the
    // table but not this notice.
    ui.m_noReservationCustomView->hide();
    // With a stretch of 1 against the 0 of the other items, the notice takes the panel's spare
    // height when it is shown, and its text sits in the middle of it.
    layout->addWidget(ui.m_noReservationCustomView, 1);

    ui.m_lastCalibrationSavedDataMsg = makeCell(&panel);
    ui.m_lastCalibrationSavedDataMsg->setText(QString());
    layout->addWidget(ui.m_lastCalibrationSavedDataMsg);
    layout->addStretch();
    keepLayoutSize(panel);
}

void buildResultPanel(KestView& panel, ReservationOutlets& ui) {
    auto* layout = new QVBoxLayout(&panel);
    ui.m_resultCalibrationMode = makeCell(&panel);
    ui.m_resultCalibrationMode->setText(QString());
    ui.m_lastReservationTime = makeCell(&panel);
    ui.m_lastReservationTime->setText(QString());
    auto* header = headerRow(makeCaption(&panel, "T_LAST_AUTO_CALIBRATION", kHeaderPoints), ui.m_resultCalibrationMode);
    // Added after the row's stretch, so the time sits at the right edge.
    header->addWidget(ui.m_lastReservationTime);
    layout->addLayout(header);

    auto* table = new QWidget(&panel);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(16);
    // Column 0 is for the row captions and column 1 for the separator, so the three value columns
    // start at 2; row 0 holds their headings.
    grid->addWidget(makeCaption(table, "T_TARGET"), 0, 2);
    grid->addWidget(makeCaption(table, "T_RESULT"), 0, 3);
    grid->addWidget(makeCaption(table, "T_DEVIATION"), 0, 4);
    // Made ahead of the list because the outlets keep this caption too, unlike the other two of
    // the table.
    ui.m_objLblGamma = makeCaption(table, "T_GAMMA");
    KestAttributedTextField* captions[] = {makeCaption(table, "T_BRIGHTNESS"), makeCaption(table, "T_COLOR_TEMPERATURE"),
                                           ui.m_objLblGamma};
    // One row per quantity, with target, result and deviation across. The loop shifts each cell
    // past the headings and the separator: the colour temperature's result, at [1][1], lands in
    // grid row 2, column 3.
    KestAttributedTextField** cells[3][3] = {
        {&ui.m_resultTargetBrightness, &ui.m_resultCurrentBrightness, &ui.m_resultDeviationBrightness},
        {&ui.m_resultTargetColorTemp, &ui.m_resultCurrentColorTemp, &ui.m_resultDeviationColorTemp},
        {&ui.m_resultTargetGamma, &ui.m_resultCurrentGamma, &ui.m_resultDeviationGamma}};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(captions[row], row + 1, 0);
        for (int column = 0; column < 3; ++column) {
            *cells[row][column] = makeCell(table);
            grid->addWidget(*cells[row][column], row + 1, column + 2);
        }
    }
    auto* separator = new QFrame(table);
    separator->setFrameShape(QFrame::VLine);
    // A plain QFrame line is drawn in the WindowText colour, so the text colour helper colours the
    // separator too.
    setTextColour(*separator, widgets::theme().faceBorder);
    // Spans the heading row and the three value rows, one column wide; a further row in the table
    // needs a larger span.
    grid->addWidget(separator, 0, 1, 4, 1);
    ui.m_VSeparator = separator;
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(4, 1);
    layout->addWidget(table);

    ui.m_HDRContentView = new QWidget(&panel);
    auto* hdrLine = new QHBoxLayout(ui.m_HDRContentView);
    hdrLine->setContentsMargins(10, 0, 10, 0);
    ui.m_gammaDEITPAvg = makeCell(ui.m_HDRContentView);
    ui.m_gammaDEITPAvg->setText(QString());
    hdrLine->addWidget(ui.m_gammaDEITPAvg);
    hdrLine->addStretch();
    // A fixed height of 0 keeps the line closed while it stays in the layout. Showing it takes a
    // new fixed height, since show() alone would leave it at 0.
    ui.m_HDRContentView->setFixedHeight(0);
    layout->addWidget(ui.m_HDRContentView);

    ui.m_lastCalibrationErrorMsg = makeField(&panel, QString(), kValuePoints, reservationErrorTextColor());
    ui.m_lastCalibrationErrorMsg->setObjectName(QStringLiteral("lastCalibrationErrorMsg"));
    ui.m_lastCalibrationErrorMsg->setWordWrap(true);
    // Room for two lines of text is kept even while the message is empty, so a message that wraps
    // once does not push the layout about.
    ui.m_lastCalibrationErrorMsg->setMinimumHeight(2 * ui.m_lastCalibrationErrorMsg->fontMetrics().height());
    layout->addWidget(ui.m_lastCalibrationErrorMsg);
    // Room for the HDR line, which opens after the layout is made.
    panel.setMinimumSize(layout->sizeHint() + QSize(0, 28));
}

// The row is a bare layout without a widget of its own, so the widgets are given the root as their
// parent.
void buildScheduleRow(QWidget& root, QHBoxLayout& row, ReservationOutlets& ui) {
    ui.m_nextScheduledTime = makeCell(&root);
    ui.m_nextScheduledTime->setText(QString());
    row.addWidget(makeCaption(&root, "T_NEXT_RESERVATION"));
    row.addWidget(ui.m_nextScheduledTime);
    row.addSpacing(20);

    ui.m_SchedulerPeriodList = new widgets::KestPopUpButton(&root);
    ui.m_SchedulerPeriodList->setFixedSize(kListSize);
    // The period entries as a layout declares them, each with its code as the tag.
    for (const settings::schedule::PeriodEntry& entry : settings::schedule::kPeriodEntries) {
        // The length is passed along with the data, so the title need not end in a null character.
        const QString title = QString::fromUtf8(entry.layoutTitle.data(), static_cast<qsizetype>(entry.layoutTitle.size()));
        QAction* item = widgets::KestMenuItem::fromLayout(title, ui.m_SchedulerPeriodList->menu());
        // The code travels with the item, so the choice can be read back without comparing titles,
        // which may be translated.
        item->setData(entry.code);
        ui.m_SchedulerPeriodList->addItem(item);
    }
    // The time list gets its size here but no entries.
    ui.m_SchedulerTimeList = new widgets::KestPopUpButton(&root);
    ui.m_SchedulerTimeList->setFixedSize(kListSize);
    row.addWidget(ui.m_SchedulerPeriodList);
    row.addWidget(ui.m_SchedulerTimeList);
    row.addStretch();

    ui.m_reserveButton = new widgets::KestCustomButton(&root);
    ui.m_reserveButton->setXibLocKey(QStringLiteral("T_RESERVE"));
    widgets::applyPushButtonLook(*ui.m_reserveButton, true);
    ui.m_reserveButton->setMbIsEnabled(true);
    ui.m_reserveButton->setFixedSize(kReserveButtonSize);
    row.addWidget(ui.m_reserveButton);
}

}  // namespace

// One source for the error colour, shared by the result panel's message line and
// showResultMessage.
QColor reservationErrorTextColor() { return QColor(255, 69, 58); }

void showResultMessage(KestAttributedTextField& line, const QString& text, bool isError) {
    // The colour is set on each call, also for a plain message; otherwise the line would stay red
    // after an error.
    setTextColour(line, isError ? reservationErrorTextColor() : widgets::theme().secondaryText);
    line.setText(text);
}

// Expects a root without a layout: Qt does not replace a layout that is already installed. The
// outlets are returned by value, but they are plain pointers to widgets that the root owns.
ReservationOutlets buildReservationView(QWidget& root) {
    ReservationOutlets ui;
    root.setMinimumSize(kMinimumSize);
    // A child widget does not paint its Window colour by itself; without this the background set
    // below might not show.
    root.setAutoFillBackground(true);
    QPalette background = root.palette();
    background.setColor(QPalette::Window, widgets::theme().windowBackground);
    root.setPalette(background);

    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(12);
    ui.m_configureReservationTitleLbl = makeCaption(&root, "T_CONFIGURE_RESERVATION", kTitlePoints);
    // makeCaption gives the secondary colour, so the title is recoloured after it is made.
    setTextColour(*ui.m_configureReservationTitleLbl, widgets::theme().primaryText);
    layout->addWidget(ui.m_configureReservationTitleLbl);

    auto* targets = new QHBoxLayout;
    targets->setSpacing(12);
    auto* targetPanel = makePanel(&root);
    buildTargetPanel(*targetPanel, ui);
    auto* previousPanel = makePanel(&root);
    buildPreviousPanel(*previousPanel, ui);
    // Equal stretch factors share the spare width evenly between the two panels.
    targets->addWidget(targetPanel, 1);
    targets->addWidget(previousPanel, 1);
    layout->addLayout(targets);

    auto* resultPanel = makePanel(&root);
    buildResultPanel(*resultPanel, ui);
    layout->addWidget(resultPanel);

    auto* schedule = new QHBoxLayout;
    buildScheduleRow(root, *schedule, ui);
    layout->addLayout(schedule);
    // Spare height gathers below the schedule row instead of spreading the panels apart.
    layout->addStretch();
    return ui;
}

}  // namespace app::reservation
