/*
 * Shows the user calibrations stored in the CR-100 as three radio rows, two of them with a pop-up,
 * and keeps what was read apart from what the user clicks. retrieveDataFromCR100 fills the mode,
 * the current numbers and the lists; updateUIForUserCalibration reads nothing itself, so it has to
 * run after it. The radio and pop-up handlers work on the lists already in memory and change the
 * widgets and the shown items, not the mode or numbers that were read. Each change the user makes
 * also switches Next on through a port.
 */
#include "screens/instrument_prep/UserCalibrationPanel.h"

#include <QColor>

#include <QMenu>

#include "platform/Logger.h"
#include "widgets/CustomImageCheckButton.h"
#include "widgets/KestMenuItem.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/Localiser.h"
#include "shell/Ports.h"

namespace app::prep {
namespace {

constexpr int kSuccess = 30;
constexpr int kRowHeight = 30;
constexpr int kRadioWidth = 150;
constexpr int kPopUpWidth = 250;

void showPopUp(widgets::KestPopUpButton& popUp, bool on) {
    popUp.setVisible(on);
    popUp.setEnabled(on);
}

}  // namespace

// Without a choice of numbers, only the current number that belongs to the mode is read.
UserCalibrationPanel::UserCalibrationPanel(UserCalibrationPorts ports, QWidget* parent)
    : UserCalibrationPanel(std::move(ports), CurrentNumbers::OfTheMode, parent) {}

UserCalibrationPanel::UserCalibrationPanel(UserCalibrationPorts ports, CurrentNumbers numbers, QWidget* parent)
    : QWidget(parent),
      m_ports(std::move(ports)),
      m_numbers(numbers),
      m_matrixPopUp(new widgets::KestPopUpButton(this)),
      m_matchPopUp(new widgets::KestPopUpButton(this)) {
    // The audit looks at the member because the parameter has already been moved from.
    app::ports::audit("UserCalibrationPorts", m_ports);
    setObjectName(QStringLiteral("m_objViewUserCalibration"));
    // The three arrays run parallel in the order of Mode: index 0 is kNone, 1 kUserMatrix, 2
    // kUserMatch. turnOn and radio() index m_radios by that value, so a reordering has to cover
    // the enum too.
    const char* names[3] = {"m_objButtonUserCalibrationNone", "m_objButtonUserCalibrationMatrix",
                            "m_objButtonUserCalibrationMatch"};
    const char* keys[3] = {"T_USER_CALIBRATION_NONE", "T_USER_CALIBRATION_MATRIX", "T_USER_CALIBRATION_MATCH"};
    void (UserCalibrationPanel::*handlers[3])() = {&UserCalibrationPanel::handleNoneRadioButtonClickEvent,
                                                   &UserCalibrationPanel::handleMatrixRadioButtonClickEvent,
                                                   &UserCalibrationPanel::handleMatchRadioButtonClickEvent};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new widgets::CustomImageCheckButton(this);
        radio->setObjectName(QString::fromLatin1(names[i]));
        radio->setText(widgets::localizedString(QString::fromLatin1(keys[i])));
        radio->setNormalOnImage(QStringLiteral("Radio_on"));
        radio->setNormalOffImage(QStringLiteral("Radio_off"));
        // Rows are 40 apart (30 high plus a gap of 10), which puts the radios at 0, 40 and 80; the
        // pop-ups below use 40 and 80 to line up with the second and third.
        radio->setGeometry(0, i * (kRowHeight + 10), kRadioWidth, kRowHeight);
        // The handler is captured by value because the array is gone once the constructor returns.
        QObject::connect(radio, &widgets::PaintedButton::actionTriggered, this,
                         [this, handler = handlers[i]] { (this->*handler)(); });
        m_radios[i] = radio;
    }
    m_matrixPopUp->setObjectName(QStringLiteral("m_objPopupButtonUserCalibration"));
    m_matchPopUp->setObjectName(QStringLiteral("m_objPopupButtonMatchMode"));
    m_matrixPopUp->setGeometry(kRadioWidth + 10, kRowHeight + 10, kPopUpWidth, kRowHeight);
    m_matchPopUp->setGeometry(kRadioWidth + 10, 2 * (kRowHeight + 10), kPopUpWidth, kRowHeight);
    QObject::connect(m_matrixPopUp, &widgets::PaintedButton::actionTriggered, this,
                     [this] { btnMatrixDropdownClicked(); });
    QObject::connect(m_matchPopUp, &widgets::PaintedButton::actionTriggered, this,
                     [this] { btnMatchDropdownClicked(); });
    // 410 wide (150 + 10 + 250) and 110 high, as the third row starts at 80 and is 30 high.
    setFixedSize(kRadioWidth + 10 + kPopUpWidth, 3 * kRowHeight + 20);
    hide();
}

void UserCalibrationPanel::retrieveDataFromCR100() {
    // -1 is no mode: if the port is not set and the numbers go by the mode, neither number is
    // asked for, and m_iUserCalibMode keeps its earlier value.
    int mode = -1;
    if (m_ports.getUserCalibModeInfo && m_ports.getUserCalibModeInfo(mode) == kSuccess) {
        m_iUserCalibMode = mode;
    } else {
        LV_LOG("ERROR: the user calibration mode could not be read");
    }
    const bool both = m_numbers == CurrentNumbers::Both;
    // Both reads share this variable, but a member takes it only after a success, so a failed read
    // leaves the earlier number in place.
    int number = 0;
    if ((both || mode == kUserMatrix) && m_ports.getCurrentMatrixInfo &&
        m_ports.getCurrentMatrixInfo(number) == kSuccess) {
        m_iCurrentMatrixID = number;
    }
    if ((both || mode == kUserMatch) && m_ports.getCurrentMatchInfo &&
        m_ports.getCurrentMatchInfo(number) == kSuccess) {
        m_iCurrentMatchID = number;
    }
    // A port that is not set leaves its list as it was and logs nothing; the log line is for a
    // call that returned another code than success.
    if (m_ports.getUserMatrixInfo && m_ports.getUserMatrixInfo(m_objMatrixVector) != kSuccess) {
        LV_LOG("ERROR: the user matrices could not be read");
    }
    if (m_ports.getUserMatchInfo && m_ports.getUserMatchInfo(m_objMatchVector) != kSuccess) {
        LV_LOG("ERROR: the user matches could not be read");
    }
}

// Rebuilds a pop-up from its records. The separator takes item 0, so record i becomes item i + 1:
// with indices 5, 7, 7 and current 7, last ends at 2 and item 3 is shown. If no record has the
// current number, last stays 0 and the first record is shown; an empty list shows nothing.
template <class Record>
void UserCalibrationPanel::refill(widgets::KestPopUpButton& popUp, ShownPopUpItem& shown,
                                  const std::vector<Record>& records, int current) {
    popUp.removeAllItems();
    popUp.insertSeparator(0);
    int last = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        popUp.addItem(new widgets::KestMenuItem(QString::fromStdString(records[i].strName), popUp.menu()));
        if (records[i].nIndex == current) last = static_cast<int>(i);  // the last match counts
    }
    shown.show(popUp, records.empty() ? -1 : last + 1);
}

// The first record of the chosen name.
template <class Record>
void UserCalibrationPanel::choose(widgets::KestPopUpButton& popUp, ShownPopUpItem& shown,
                                  const std::vector<Record>& records, const QString& title) {
    // A title that no record bears falls through the loop and leaves the pop-up, the shown item
    // and Next alone.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (QString::fromStdString(records[i].strName) != title) continue;
        shown.show(popUp, static_cast<int>(i) + 1);
        nextOn();
        return;
    }
}

// Every radio is set from the comparison, not toggled, so exactly one is on afterwards.
void UserCalibrationPanel::turnOn(Mode mode) {
    for (int i = 0; i < 3; ++i) m_radios[i]->setMbIsSelected(i == mode);
}

void UserCalibrationPanel::nextOn() {
    if (m_ports.enableNext) m_ports.enableNext(true);
}

void UserCalibrationPanel::updateUIForUserCalibration() {
    show();
    nextOn();
    for (auto* radio : m_radios) radio->setTextColor(QColor(188, 188, 189));
    // Any value other than 1 or 2 counts as none, so turnOn gets one of the three enum values.
    const Mode mode = m_iUserCalibMode == kUserMatrix  ? kUserMatrix
                      : m_iUserCalibMode == kUserMatch ? kUserMatch
                                                       : kNone;
    turnOn(mode);
    showPopUp(*m_matrixPopUp, !m_objMatrixVector.empty() && mode == kUserMatrix);
    showPopUp(*m_matchPopUp, !m_objMatchVector.empty() && mode == kUserMatch);
    // Both pop-ups are filled whatever the mode, so a later click on a radio only has to show its
    // pop-up.
    refill(*m_matrixPopUp, m_matrixShown, m_objMatrixVector, m_iCurrentMatrixID);
    refill(*m_matchPopUp, m_matchShown, m_objMatchVector, m_iCurrentMatchID);
}

void UserCalibrationPanel::handleNoneRadioButtonClickEvent() {
    turnOn(kNone);
    showPopUp(*m_matrixPopUp, false);
    showPopUp(*m_matchPopUp, false);
    nextOn();
}

// With no stored matrices the radio still goes on and Next is enabled, but the pop-up stays
// hidden. The mode that was read is not touched, so another updateUIForUserCalibration returns to
// it.
void UserCalibrationPanel::handleMatrixRadioButtonClickEvent() {
    turnOn(kUserMatrix);
    showPopUp(*m_matchPopUp, false);
    showPopUp(*m_matrixPopUp, !m_objMatrixVector.empty());
    nextOn();
}

void UserCalibrationPanel::handleMatchRadioButtonClickEvent() {
    turnOn(kUserMatch);
    showPopUp(*m_matrixPopUp, false);
    showPopUp(*m_matchPopUp, !m_objMatchVector.empty());
    nextOn();
}

// A pick of the shown record changes nothing.
void UserCalibrationPanel::btnMatrixDropdownClicked() {
    // When newPick gives nothing it has already put the shown item back, so nothing is left to do.
    if (const auto chosen = m_matrixShown.newPick(*m_matrixPopUp)) handleMatrixDropdownClickEvent(*chosen);
}

void UserCalibrationPanel::btnMatchDropdownClicked() {
    if (const auto chosen = m_matchShown.newPick(*m_matchPopUp)) handleMatchDropdownClickEvent(*chosen);
}

void UserCalibrationPanel::handleMatrixDropdownClickEvent(const QString& title) {
    choose(*m_matrixPopUp, m_matrixShown, m_objMatrixVector, title);
}

void UserCalibrationPanel::handleMatchDropdownClickEvent(const QString& title) {
    choose(*m_matchPopUp, m_matchShown, m_objMatchVector, title);
}

}  // namespace app::prep
