/*
 * Builds the fixed layout of the settings screen: a vertical stack of rows, each with a label on
 * the left and its controls beside it. The constructor first creates the controls as children of
 * the view. It then fills the period list, and at the end hands the controls to row(), which moves
 * them into their line. Choices, states and most of the changing texts are set from outside
 * through the public members. Row heights are fixed, so spare height goes into the gap above the
 * bottom row with the version text and the two buttons.
 */
#include "screen/SettingsView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/ImageStore.h"
#include "schedule/SchedulePeriods.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestMenuItem.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/Localiser.h"
#include "widgets/UIHelper.h"

namespace app::settings::screen {
namespace {

// The controller sets the reservation row to its own constant of 50 when it shows it. The two
// values must stay equal, or that row would differ from its neighbours.
constexpr int kRowHeight = 50;

// The minimum width of 220 makes the controls of captioned rows start at the same x: 24 margin +
// 220 caption + 16 spacing = 260. A translation wider than 220 pushes its own row's controls to
// the right.
QLabel* caption(QWidget* parent, const char* key) {
    auto* label = new QLabel(widgets::localizedString(QString::fromLatin1(key)), parent);
    label->setFont(widgets::UIHelper::getDesiredTypeFace(14, 2));
    label->setStyleSheet(QStringLiteral("color: #D7DDDE;"));
    label->setMinimumWidth(220);
    return label;
}

// Creates an empty label in the smaller, dimmer style; the text comes later, from the constructor
// or the controller.
QLabel* note(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(widgets::UIHelper::getDesiredTypeFace(12, 0));
    label->setStyleSheet(QStringLiteral("color: #AEB5B7;"));
    return label;
}

// Moves a label and its controls, so far children of the view, into a new line widget, which owns
// them from then on. The pointers held as members of the view stay valid, as only the parent
// changes.
QWidget* row(QWidget* parent, QWidget* label, std::initializer_list<QWidget*> controls, int height = kRowHeight) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(height);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(16);
    label->setParent(line);
    layout->addWidget(label);
    for (QWidget* control : controls) {
        control->setParent(line);
        layout->addWidget(control);
    }
    // The stretch takes the spare width, so the controls stay packed to the left instead of
    // spreading over the line.
    layout->addStretch(1);
    return line;
}

QPushButton* plainButton(QWidget* parent, const QString& name, const char* key) {
    auto* button = new QPushButton(widgets::localizedString(QString::fromLatin1(key)), parent);
    button->setObjectName(name);
    button->setFont(widgets::UIHelper::getDesiredTypeFace(13, 0));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: #D7DDDE; background: #3A4246; border: 1px solid #5A6367; padding: 4px 14px; }"));
    return button;
}

}  // namespace

// Members are initialised in the order the header declares them, whatever order is written here,
// so keep both lists alike. The QWidget base is complete by then, which is why this can already
// serve as parent. The reservationRow pointer stays null until its row is built further down.
SettingsView::SettingsView()
    : m_schedulerAmPmListBox(new widgets::KestPopUpButton(this)),
      m_schedulerListBox(new widgets::KestPopUpButton(this)),
      scheduler(this, QStringLiteral("m_SchedulerRadioBtn")),
      autoUpdate(this, QStringLiteral("m_autoUpdateRadioBtn")),
      autoStart(this, QStringLiteral("m_autoStartRadioBtn")),
      configureReservation(this, QStringLiteral("m_configureReservationRadioBtn")),
      profileVersion(this, QStringLiteral("m_profileVersionRadioBtn")),
      profileFormat(this, QStringLiteral("m_profileFormatRadioBtn")),
      colorPatch(this, QStringLiteral("m_colorPatchRadioBtn")),
      autoUpdateState(note(this, QStringLiteral("autoUpdateState"))),
      m_versionInfo(note(this, QStringLiteral("m_versionInfo"))),
      m_swUpdateBtn(plainButton(this, QStringLiteral("m_swUpdateBtn"), "T_SETTINGS_SOFTWARE_UPGRADE")),
      m_helpBtn(plainButton(this, QStringLiteral("m_helpBtn"), "T_SETTINGS_HELP")),
      m_ValidationTextField(note(this, QStringLiteral("m_ValidationTextField"))),
      m_profileFormatMsgField(note(this, QStringLiteral("m_profileFormatMsgField"))),
      m_cValidationPatchLabel(note(this, QStringLiteral("m_cValidationPatchLabel"))),
      m_cvalidationGrayLabel(note(this, QStringLiteral("m_cvalidationGrayLabel"))),
      m_cValidationColorLabel(note(this, QStringLiteral("m_cValidationColorLabel"))),
      reservationRow(nullptr),
      m_ConfigureReservationLbl(new widgets::KestAttributedTextField(this)) {
    setObjectName(QStringLiteral("SettingsViewController"));
    m_schedulerListBox->setObjectName(QStringLiteral("m_schedulerListBox"));
    m_schedulerAmPmListBox->setObjectName(QStringLiteral("m_schedulerAmPmListBox"));
    // The period entries as the layout defines them, each with its code as its tag.
    for (const auto& period : schedule::kPeriodEntries) {
        // The title is passed with its length, so the layout text needs no terminating null. The
        // item is created as a child of the list's menu.
        auto* item = widgets::KestMenuItem::fromLayout(
            QString::fromLatin1(period.layoutTitle.data(), static_cast<qsizetype>(period.layoutTitle.size())),
            m_schedulerListBox->menu());
        // The settings controller finds the stored period by this code and reads the user's choice
        // back from it, so matching never depends on the translated title.
        item->setData(period.code);
        m_schedulerListBox->addItem(item);
    }
    m_ConfigureReservationLbl->setObjectName(QStringLiteral("m_ConfigureReservationLbl"));
    m_ConfigureReservationLbl->setText(widgets::localizedString(QStringLiteral("T_SETTINGS_RESERVATION")));
    // Font, colour and minimum width repeat those of caption(), so this row lines up with the
    // others. It is a member, not a caption() label, because the controller hides it together with
    // its radio pair.
    m_ConfigureReservationLbl->setFont(widgets::UIHelper::getDesiredTypeFace(14, 2));
    m_ConfigureReservationLbl->setStyleSheet(QStringLiteral("color: #D7DDDE;"));
    m_ConfigureReservationLbl->setMinimumWidth(220);
    m_ValidationTextField->setText(widgets::localizedString(QStringLiteral("T_SETTINGS_VALIDATION_PATCHES")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(0);
    layout->addWidget(row(this, caption(this, "T_SETTINGS_AUTO_START"), {autoStart.first(), autoStart.second()}));
    layout->addWidget(row(this, caption(this, "T_SETTINGS_AUTO_UPDATE"), {autoUpdate.first(), autoUpdate.second(), autoUpdateState}));
    layout->addWidget(row(this, caption(this, "T_SETTINGS_REMINDER"),
                          {scheduler.first(), scheduler.second(), m_schedulerListBox, m_schedulerAmPmListBox}));
    // The row is kept in a member because its height changes later, depending on whether the
    // monitor supports the reservation.
    reservationRow = row(this, m_ConfigureReservationLbl, {configureReservation.first(), configureReservation.second()});
    layout->addWidget(reservationRow);
    layout->addWidget(row(this, caption(this, "T_SETTINGS_ICC_VERSION"), {profileVersion.first(), profileVersion.second()}));
    layout->addWidget(row(this, caption(this, "T_SETTINGS_ICC_FORMAT"),
                          {profileFormat.first(), profileFormat.second(), m_profileFormatMsgField}));
    layout->addWidget(row(this, caption(this, "T_SETTINGS_VALIDATION"), {colorPatch.first(), colorPatch.second()}));
    // The patch counts take a lower row of 30, which reads as a continuation of the validation row
    // above.
    layout->addWidget(row(this, m_ValidationTextField,
                          {m_cValidationPatchLabel, m_cvalidationGrayLabel, m_cValidationColorLabel}, 30));
    layout->addStretch(1);
    layout->addWidget(row(this, m_versionInfo, {m_swUpdateBtn, m_helpBtn}));
}

// A brush made from a pixmap repeats it as tiles from the widget's top left corner, so the texture
// covers a view of any size. Child widgets are drawn on top afterwards.
void SettingsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(widgets::ImageStore::shared().pixmap(QStringLiteral("result_body_bg"))));
}

}  // namespace app::settings::screen
